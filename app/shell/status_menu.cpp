// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/status_menu.h"

namespace halvek {

namespace {
// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). "café" is five bytes but
// four characters.
size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

std::vector<std::string> wrapHeader(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    // The <= lets the final word, which has no space after it, still be read. find gives npos,
    // space becomes size, and start then passes size and ends the loop.
    while (start <= text.size()) {
        size_t space = text.find(' ', start);
        if (space == std::string::npos) space = text.size();
        std::string word = text.substr(start, space - start);
        start = space + 1;
        if (word.empty()) continue;
        // A word joins the line only while the joined length stays under 47. A 40-character line
        // plus a space plus a 6-character word makes 47, so that word starts a new line.
        if (line.empty()) line = word;
        else if (characters(line) + 1 + characters(word) < 47) line += " " + word;
        else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace halvek
