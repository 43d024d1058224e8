// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/http_client.h"

namespace halvek {

bool validHttpUrl(const std::string& url) {
    std::string rest;
    if (url.rfind("http://", 0) == 0) rest = url.substr(7);
    else if (url.rfind("https://", 0) == 0) rest = url.substr(8);
    else return false;
    size_t end = rest.find_first_of("/?#");
    std::string host = rest.substr(0, end);
    if (host.empty() || host.front() == ':') return false;
    for (unsigned char c : host)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\') return false;
    // After the host checks, the whole rest, path and query included, may not hold spaces or
    // control characters.
    for (unsigned char c : rest)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

} // namespace halvek
