// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "input/key_table.h"
#include "input/layout.h"
#include "platform/event_sink.h"
#include "runtime/operations.h"
#include "runtime/queue.h"

#include <deque>
#include <string>
#include <vector>

namespace hb {

// Keys, text and media keys. Keys and text share one queue worked off in turns of
// at most 20 characters or keys, 1 ms apart, so a long text neither blocks the main
// thread for long nor overtakes the keys around it. Main thread only.
class Keyboard final : public KeyboardControl {
public:
    static constexpr int typingTurn = 20;

    Keyboard(EventSink& sink, Layout& layout, Queue& main) : sink_(sink), layout_(layout), main_(main) {}

    void typeInTurn(Typing typing) override;
    void dropTyping() override { toType_.clear(); }
    void media(const std::string& name) override;

    // Presses the key called `name` `count` times with `mods`; a name that is no key
    // and has no modifiers is typed as text next.
    void key(const std::string& name, const std::vector<std::string>& mods, int count);
    // Types every character of `text`.
    void typeText(const std::string& text);
    // Works off one turn of the queue.
    void typeNext();

    const std::deque<Typing>& queued() const { return toType_; }
    bool typingLater() const { return typingLater_; }
    const KeyTable& keyTable() const { return table_; }

private:
    void press(uint16_t code, uint64_t flags);

    EventSink& sink_;
    Layout& layout_;
    Queue& main_;
    KeyTable table_;
    std::deque<Typing> toType_;
    bool typingLater_ = false;
};

} // namespace hb
