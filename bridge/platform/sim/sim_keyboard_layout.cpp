// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_keyboard_layout.h"

namespace hb {

SimKeyboardLayout::Keys SimKeyboardLayout::usKeys() {
    struct Key {
        uint16_t code;
        char16_t plain;
        char16_t shifted;
    };
    // Key codes follow the physical key positions, so the characters are not in code order, and
    // code 10 is absent.
    static const Key us[] = {
        {0, u'a', u'A'},  {1, u's', u'S'},  {2, u'd', u'D'},  {3, u'f', u'F'},  {4, u'h', u'H'},
        {5, u'g', u'G'},  {6, u'z', u'Z'},  {7, u'x', u'X'},  {8, u'c', u'C'},  {9, u'v', u'V'},
        {11, u'b', u'B'}, {12, u'q', u'Q'}, {13, u'w', u'W'}, {14, u'e', u'E'}, {15, u'r', u'R'},
        {16, u'y', u'Y'}, {17, u't', u'T'}, {18, u'1', u'!'}, {19, u'2', u'@'}, {20, u'3', u'#'},
        {21, u'4', u'$'}, {22, u'6', u'^'}, {23, u'5', u'%'}, {24, u'=', u'+'}, {25, u'9', u'('},
        {26, u'7', u'&'}, {27, u'-', u'_'}, {28, u'8', u'*'}, {29, u'0', u')'}, {30, u']', u'}'},
        {31, u'o', u'O'}, {32, u'u', u'U'}, {33, u'[', u'{'}, {34, u'i', u'I'}, {35, u'p', u'P'},
        {36, u'\r', u'\r'}, {37, u'l', u'L'}, {38, u'j', u'J'}, {39, u'\'', u'"'}, {40, u'k', u'K'},
        {41, u';', u':'}, {42, u'\\', u'|'}, {43, u',', u'<'}, {44, u'/', u'?'}, {45, u'n', u'N'},
        {46, u'm', u'M'}, {47, u'.', u'>'}, {48, u'\t', u'\t'}, {49, u' ', u' '}, {50, u'`', u'~'},
    };
    Keys keys;
    // Each key gets four entries. Modifier states 0 and 1 type the plain character, and states 2
    // and 3 type the shifted one. For example, code 18 types "1" under 0 or 1 and "!" under 2 or
    // 3.
    for (const Key& k : us) {
        keys[{k.code, 0}] = std::u16string(1, k.plain);
        keys[{k.code, 2}] = std::u16string(1, k.shifted);
        keys[{k.code, 1}] = std::u16string(1, k.plain);
        keys[{k.code, 3}] = std::u16string(1, k.shifted);
    }
    return keys;
}

void SimKeyboardLayout::useUS() { use("us", usKeys()); }

// Switching layouts always sets hasLayoutData back to true, undoing an earlier false.
void SimKeyboardLayout::use(std::string sourceId, Keys layoutKeys) {
    id = std::move(sourceId);
    hasLayoutData = true;
    keys = std::move(layoutKeys);
}

std::optional<std::u16string> SimKeyboardLayout::translate(uint16_t code, int modifiers) {
    // The count rises on every call, including calls that fail for lack of layout data.
    ++translations;
    // Missing layout data is a failure (nullopt), which is distinct from a key that types nothing.
    if (!hasLayoutData) return std::nullopt;
    auto it = keys.find({code, modifiers});
    // An unmapped pair, such as code 10 or a modifier state above 3, yields an empty string rather
    // than a failure.
    if (it == keys.end()) return std::u16string(); // a key that types nothing
    return it->second;
}

} // namespace hb
