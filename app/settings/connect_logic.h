// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace halvek {

// The line under the link code: its remaining validity, "Making a code…" while one is on
// its way, or a blank line that keeps its height. Times are seconds on one clock.
std::string countdownText(const std::string& code, double codeUntil, double now, bool running,
                          const std::string& codeError);

// A six-character PIN as "123 456"; any other PIN unchanged.
std::string groupedPin(const std::string& pin);
// The Connect pane's PIN: grouped, or "––– –––" while there is none.
std::string connectPinText(const std::string& pin);
// The code under the QR box, or "––––-––––" while there is none.
std::string codeText(const std::string& code);
// "Pick %@ in the app and enter this PIN." with the Mac's name, or "this Mac".
std::string pinSubtitle(const std::string& macName);

// A QR code as modules (true is dark), `width` by `width`, without a quiet zone; empty when
// the text cannot be encoded. Error correction level M.
struct QrModules {
    int width = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[size_t(y) * size_t(width) + size_t(x)]; }
};
QrModules qrModules(const std::string& text);

// The white margin around a QR of `width` modules drawn into a square of `size`: four
// module widths on every side.
double qrMargin(double size, int width);

}  // namespace halvek

namespace halvek {
// A step text with **bold** words as HTML: the marked words bold, the asterisks gone,
// everything else escaped.
std::string emphasisHtml(const std::string& text);
}  // namespace halvek
