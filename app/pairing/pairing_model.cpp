// SPDX-License-Identifier: GPL-3.0-or-later
#include "pairing/pairing_model.h"

#include <algorithm>
#include <cctype>

namespace halvek {

namespace {

// Matched by the "100." prefix alone.
bool carrierGrade(const std::string& address) { return address.rfind("100.", 0) == 0; }

bool carrierGradePage(const std::string& page) {
    const std::string scheme = "http://";
    return page.rfind(scheme, 0) == 0 && carrierGrade(page.substr(scheme.size()));
}

// Characters a link code may carry into a fragment as they are (RFC 3986 unreserved).
std::string fragmentValue(const std::string& text) {
    // Every other byte becomes "%" and two uppercase hex digits, so a space gives "%20". A
    // multi-byte character is encoded byte by byte.
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

PairingModel::PairingModel(std::string fallbackPort) : fallbackPort_(std::move(fallbackPort)) {}

// Each setter calls willChange before assigning, even when the value is unchanged.
#define HALVEK_SETTER(Name, field, Type) \
    void PairingModel::Name(Type v) {    \
        willChange();                    \
        field = v;                       \
    }
HALVEK_SETTER(setMacName, macName_, const std::string&)
HALVEK_SETTER(setRunning, running_, bool)
HALVEK_SETTER(setProblem, problem_, const std::string&)
HALVEK_SETTER(setPin, pin_, const std::string&)
HALVEK_SETTER(setAddresses, addresses_, const std::vector<std::string>&)
HALVEK_SETTER(setTablets, tablets_, const std::vector<std::string>&)
HALVEK_SETTER(setPages, pages_, const std::vector<std::string>&)
HALVEK_SETTER(setRemotePage, remotePage_, const std::string&)
HALVEK_SETTER(setCode, code_, const std::string&)
HALVEK_SETTER(setCodeUntil, codeUntil_, double)
HALVEK_SETTER(setCodeError, codeError_, const std::string&)
HALVEK_SETTER(setLinked, linked_, const std::string&)
#undef HALVEK_SETTER

std::string PairingModel::port() const {
    if (!addresses_.empty()) {
        const std::string& first = addresses_.front();
        std::string last;
        size_t start = 0;
        while (start <= first.size()) {
            size_t colon = first.find(':', start);
            if (colon == std::string::npos) colon = first.size();
            if (colon > start) last = first.substr(start, colon - start);
            start = colon + 1;
        }
        if (!last.empty()) return last;
    }
    return fallbackPort_;
}

std::string PairingModel::qrText() const {
    std::vector<std::string> ordered = addresses_;
    std::stable_partition(ordered.begin(), ordered.end(), [](auto& a) { return !carrierGrade(a); });
    std::string text = "OSTRANE:" + code_;
    for (auto& address : ordered) text += "/" + address;
    return text;
}

std::optional<std::string> androidLink(const std::vector<std::string>& addresses) {
    if (addresses.empty()) return std::nullopt;
    // Prefers the first address not starting with "100.", else the first one.
    auto it = std::find_if(addresses.begin(), addresses.end(), [](auto& a) { return !carrierGrade(a); });
    const std::string& address = it != addresses.end() ? *it : addresses.front();
    return "http://" + address + "/Ostrane.apk";
}

std::optional<std::string> PairingModel::browserPage() const {
    // A remote page wins over the local pages. Among local pages the same "100." preference
    // applies.
    if (!remotePage_.empty()) return remotePage_;
    if (pages_.empty()) return std::nullopt;
    auto it = std::find_if(pages_.begin(), pages_.end(), [](auto& p) { return !carrierGradePage(p); });
    return it != pages_.end() ? *it : pages_.front();
}

std::optional<std::string> PairingModel::browserLink() const {
    auto page = browserPage();
    // There is no link without both a page and a code.
    if (!page || code_.empty()) return std::nullopt;
    return *page + "#code=" + fragmentValue(code_);
}

} // namespace halvek
