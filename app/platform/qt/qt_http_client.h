// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/http_client.h"

#include <QNetworkAccessManager>

namespace halvek {

// HTTP through one QNetworkAccessManager, never through a proxy: the requests go to the
// loopback address and carry the control key.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    void send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) override;

private:
    QNetworkAccessManager manager_;
};

} // namespace halvek
