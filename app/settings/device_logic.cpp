// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/device_logic.h"
#include "notify/host_words.h"

#include "notify/text.h"
#include "settings/dates.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace halvek {

std::string deviceSymbol(const std::optional<std::string>& kind, const std::string& name,
                         const std::string& locale) {
    if (kind) return *kind == "phone" ? "iphone" : "ipad.landscape";
    const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    icu::UnicodeString folded = icu::UnicodeString::fromUTF8(name);
    folded.toLower(where);
    return folded.indexOf(icu::UnicodeString("phone")) >= 0 ? "iphone" : "ipad.landscape";
}

std::string sideWords(const std::optional<std::string>& side) {
    if (side == "left") return H(HostWord::sideLeft);
    if (side == "above") return H(HostWord::sideAbove);
    if (side == "below") return H(HostWord::sideBelow);
    return H(HostWord::sideRight);
}

std::vector<Fact> clientFacts(const HostClient& client, const std::string& locale) {
    std::vector<Fact> facts;
    if (client.from == "internet")
        facts.push_back({"globe", client.relay ? L("Internet, through a relay") : L("Internet")});
    else
        facts.push_back({"wifi", L("This Wi-Fi")});
    if (client.w >= 1) facts.push_back({"rectangle.dashed", std::to_string(client.w) + " × " + std::to_string(client.h)});
    if (client.rtt) facts.push_back({"timer", std::to_string(*client.rtt) + " ms"});
    if (client.since)
        if (auto since = parseInternetDate(*client.since))
            facts.push_back({"clock", L("Since %@", shortTime(*since, locale))});
    return facts;
}

std::string clientActivity(const HostClient& client) {
    return client.idle ? L("In the background") : L("In use");
}

std::string clientRole(const HostClient& client) {
    if (client.extend) return L("Extra screen, %@", sideWords(client.side));
    return client.screen ? H(HostWord::controlsScreen) : L("Trackpad and keyboard");
}

std::string deviceDetail(const HostDevice& device, double nowMillis, const std::string& locale) {
    std::vector<std::string> parts;
    if (device.paired)
        if (auto paired = parseInternetDate(*device.paired))
            parts.push_back(L("Linked %@", abbreviatedDate(*paired, locale)));
    if (device.connected) {
        parts.push_back(L("connected now"));
    } else if (device.seen) {
        if (auto seen = parseInternetDate(*device.seen))
            parts.push_back(L("last seen %@", relativeTime(*seen, nowMillis, locale)));
    }
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : " · ") + part;
    return out;
}

}  // namespace halvek
