// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/emitter.h"
#include "runtime/queue.h"

#include <functional>

namespace hb {

// Writes frames (type byte, 4-byte big-endian length, payload) to a file descriptor,
// all on one serial queue so frames never interleave and leave in emit order.
// A failed write calls `onWriteFailed` (hostbridge then ends with status 0).
class FrameWriter final : public Emitter {
public:
    FrameWriter(Queue& out, int fd, std::function<void()> onWriteFailed);

    void emit(uint8_t type, Bytes payload) override;

    // Called on the out queue with the duration of each write; set before the first
    // frame (debug timing).
    void timeWrites(std::function<void(uint8_t type, double seconds)> timed) { timed_ = std::move(timed); }

    // Encodes the 5-byte header of a frame.
    static void header(uint8_t type, size_t length, uint8_t out[5]);

private:
    void write(uint8_t type, const Bytes& payload);

    Queue& out_;
    int fd_;
    std::function<void()> onWriteFailed_;
    bool failed_ = false; // touched only on the out queue
    std::function<void(uint8_t, double)> timed_;
};

} // namespace hb
