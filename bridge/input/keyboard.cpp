// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/keyboard.h"

#include "input/modifiers.h"
#include "input/unicode_text.h"

#include <algorithm>

namespace hb {

namespace {
constexpr double characterPause = 0.0015;
constexpr double continuation = 0.001;
constexpr int mostPresses = 200;
// Media keys go out as system-defined events of this subtype.
constexpr int auxControlButtons = 8;
} // namespace

void Keyboard::press(uint16_t code, uint64_t flags) {
    InputEvent down;
    down.type = eventtype::keyDown;
    down.keyCode = code;
    down.flags = flags;
    sink_.post(down);
    InputEvent up;
    up.type = eventtype::keyUp;
    up.keyCode = code;
    up.flags = 0;
    sink_.post(up);
}

void Keyboard::key(const std::string& name, const std::vector<std::string>& mods, int count) {
    uint64_t mask = modifierFlags(mods);
    std::string lower = lowerCase(name);
    std::optional<uint16_t> code;
    if (lower != " " && graphemeCount(lower) == 1) code = layout_.code(lower, mask & eventflag::command);
    if (!code) code = table_.keyCode(lower);
    int n = std::clamp(count, 1, mostPresses);
    if (code) {
        uint64_t flags = mask;
        if (KeyTable::isArrow(*code)) flags |= eventflag::numericPad | eventflag::function;
        for (int i = 0; i < n; ++i) press(*code, flags);
        return;
    }
    if (!mods.empty() || name.empty()) return;
    // Not a key: type the name itself, at most about 200 characters of it, before anything queued.
    int c = int(graphemeCount(name));
    int times = std::min(std::max(mostPresses / c, 1), n);
    std::string text;
    text.reserve(name.size() * size_t(times));
    for (int i = 0; i < times; ++i) text += name;
    toType_.push_front(Typing::text(std::move(text)));
}

void Keyboard::typeText(const std::string& text) {
    for (const std::string& c : graphemeClusters(text)) {
        if (c == "\n" || c == "\r") {
            press(keycode::returnKey, 0);
        } else if (c == "\t") {
            press(keycode::tab, 0);
        } else {
            InputEvent e;
            e.type = eventtype::keyDown;
            e.keyCode = 0;
            e.text = toUtf16(c);
            sink_.post(e);
            e.type = eventtype::keyUp;
            sink_.post(e);
            sink_.pause(characterPause);
        }
    }
}

void Keyboard::typeInTurn(Typing typing) {
    toType_.push_back(std::move(typing));
    if (!typingLater_) typeNext();
}

void Keyboard::typeNext() {
    typingLater_ = false;
    int budget = typingTurn;
    while (budget > 0 && !toType_.empty()) {
        Typing item = std::move(toType_.front());
        toType_.pop_front();
        if (item.kind == Typing::Kind::key) {
            key(item.value, item.mods, item.count);
            budget -= 1;
        } else {
            size_t taken = 0;
            size_t bytes = graphemePrefix(item.value, size_t(budget), taken);
            typeText(item.value.substr(0, bytes));
            budget -= int(taken);
            if (bytes < item.value.size()) toType_.push_front(Typing::text(item.value.substr(bytes)));
        }
    }
    if (!toType_.empty()) {
        typingLater_ = true;
        main_.after(continuation, [this] { typeNext(); });
    }
}

void Keyboard::media(const std::string& name) {
    auto code = table_.mediaKey(name);
    if (!code) return;
    for (int64_t state : {0xA00, 0xB00}) {
        InputEvent e;
        e.type = eventtype::systemDefined;
        e.subtype = auxControlButtons;
        e.location = {0, 0};
        e.withSource = false;
        e.flags = uint64_t(state);
        e.data1 = (int64_t(*code) << 16) | state;
        e.data2 = -1;
        sink_.post(e);
    }
}

} // namespace hb
