// SPDX-License-Identifier: GPL-3.0-or-later
#include "notify/notifier.h"
#include "notify/host_words.h"

#include "notify/text.h"
#include "platform/notification_center.h"

#include <sys/random.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace halvek {

std::string makeUuid() {
    unsigned char b[16] = {};
    // On failure or a short read, the first sizeof t bytes are overwritten with the steady-clock
    // count.
    if (getrandom(b, sizeof b, 0) != ssize_t(sizeof b)) {
        // An identifier, not a secret: the time is unique enough when the source fails.
        auto t = std::chrono::steady_clock::now().time_since_epoch().count();
        std::memcpy(b, &t, sizeof t);
    }
    // Byte 6's high nibble becomes 4, the version. Byte 8's top two bits become 10, the variant.
    b[6] = (b[6] & 0x0F) | 0x40;
    b[8] = (b[8] & 0x3F) | 0x80;
    // 32 hex digits, 4 hyphens and the terminator make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

namespace Notifier {

void ask(NotificationCenter& center, std::function<void(bool)> answer) { center.ask(std::move(answer)); }

void tabletConnected(NotificationCenter& center, const HostClient& client) {
    Notification n;
    // A random identifier gives each connection its own notification. Updates use "update-" plus
    // the version, and the PIN notice uses a fixed one.
    n.identifier = makeUuid();
    n.title = L("Device connected");
    // Only the source "internet" picks the internet wording; any other value reads as this Wi-Fi.
    n.body = client.from == "internet" ? L("%@, over the internet", client.name) : L("%@, on this Wi-Fi", client.name);
    center.post(n);
}

void updateAvailable(NotificationCenter& center, const HostUpdate& update) {
    Notification n;
    n.identifier = "update-" + update.version;
    n.title = L("Halvek %@ is available", update.version);
    // The body comes from the host word table, so its wording fits the platform.
    n.body = H(HostWord::updateBody);
    n.url = update.url;
    center.post(n);
}

void pinLinkingPaused(NotificationCenter& center) {
    Notification n;
    n.identifier = "pin-paused";
    n.title = L("Linking with the PIN is paused");
    n.body =
        L("Wrong PINs were tried on this computer. Linking with a link code or the QR code still works. Renew the PIN to link with the PIN again.");
    center.post(n);
}

} // namespace Notifier
} // namespace halvek
