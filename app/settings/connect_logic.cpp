// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/connect_logic.h"
#include "notify/host_words.h"

#include "notify/text.h"

#include <qrencode.h>

#include <cmath>

namespace halvek {

namespace {

// Length in characters, not bytes, so that a PIN of other digits is counted right.
size_t characters(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

std::string countdownText(const std::string& code, double codeUntil, double now, bool running,
                          const std::string& codeError) {
    if (!code.empty()) {
        double left = codeUntil - now;
        int64_t seconds = std::isfinite(left) && left > 0 ? int64_t(std::floor(left)) : 0;
        return L("Valid for %d:%02d", seconds / 60, seconds % 60);
    }
    if (running && codeError.empty()) return L("Making a code…");
    return " ";
}

std::string groupedPin(const std::string& pin) {
    if (characters(pin) != 6) return pin;
    size_t split = 0;
    for (int seen = 0; split < pin.size(); ++split) {
        if ((static_cast<unsigned char>(pin[split]) & 0xC0) != 0x80 && seen++ == 3) break;
    }
    return pin.substr(0, split) + " " + pin.substr(split);
}

std::string connectPinText(const std::string& pin) {
    return pin.empty() ? "––– –––" : groupedPin(pin);
}

std::string codeText(const std::string& code) { return code.empty() ? "––––-––––" : code; }

std::string pinSubtitle(const std::string& macName) {
    return L("Pick %@ in the app and enter this PIN.", macName.empty() ? H(HostWord::thisHost) : macName);
}

QrModules qrModules(const std::string& text) {
    QrModules out;
    QRcode* code = QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                                     QR_ECLEVEL_M);
    if (!code) return out;
    out.width = code->width;
    out.dark.resize(size_t(code->width) * size_t(code->width));
    for (size_t i = 0; i < out.dark.size(); ++i) out.dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return out;
}

double qrMargin(double size, int width) { return size * 4 / (width + 8); }

}  // namespace halvek

namespace halvek {

std::string emphasisHtml(const std::string& text) {
    std::string out;
    bool bold = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "**") == 0) {
            // Only a pair counts: a lone "**" stays as written.
            if (!bold && text.find("**", i + 2) == std::string::npos) {
                out += "**";
                ++i;
                continue;
            }
            out += bold ? "</b>" : "<b>";
            bold = !bold;
            ++i;
            continue;
        }
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += text[i];
        }
    }
    return out;
}

}  // namespace halvek
