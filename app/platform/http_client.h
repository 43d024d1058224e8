// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvek {

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    double timeout = 4;
};

struct HttpResponse {
    // True when no HTTP answer came (refused, reset, timed out).
    bool transportError = false;
    int status = 0;
    std::optional<std::string> body;
};

// The shared HTTP client. send() returns at once; `done` runs later on the main thread,
// exactly once, also for failures. Requests still running when the client is destroyed
// never call back.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) = 0;
};

// True for an absolute http(s) address with a host, the only kind the app sends or opens.
bool validHttpUrl(const std::string& url);

} // namespace halvek
