// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pasteboard.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"
#include "runtime/queue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

// Carries plain text between the clipboard and the device: polls for new copies
// while watching and sends them as "clip", writes the device's texts, and never
// sends concealed items or echoes its own writes. Main thread only.
class Clipboard final : public ClipboardControl {
public:
    Clipboard(Pasteboard& pasteboard, Emitter& out, Queue& main);
    ~Clipboard() override { timer_.cancel(); }
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    void watch(bool on) override;
    void write(const std::string& text) override;
    // One poll of the clipboard.
    void tick();

    bool watching() const { return timer_.pending(); }

    static constexpr double pollInterval = 0.4;
    static constexpr size_t maxBytes = 200000;
    // Types that password managers and similar tools offer to keep an item private.
    static const std::vector<std::string> secret;

private:
    Pasteboard& pasteboard_;
    Emitter& out_;
    Queue& main_;
    Timer timer_;
    int64_t lastCount_;
    std::string lastText_;
};

} // namespace hb
