// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;

namespace hb {

// One picture as the stream hands it over: 32-bit pixels, blue first. Valid only
// during the callback.
struct StreamFrame {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool opaque = true; // the fourth byte is padding
};

// The pointer as a stream's metadata describes it.
struct StreamCursor {
    bool visible = false;
    Point position; // in the stream's pixels
    Point hotSpot;
    // Set only when the shape changed: straight RGBA rows.
    std::optional<std::vector<uint8_t>> rgba;
    int width = 0;
    int height = 0;
};

// A consumer of one PipeWire video node (a screen-cast stream of the compositor), on a
// PipeWire thread of its own. Asks for BGRx or BGRA in memory, the damage and the
// pointer's metadata. Callbacks run on that thread.
class GnomePipeWireStream {
public:
    struct Handlers {
        // A new picture; `changed` is false when the damage metadata says nothing changed.
        std::function<void(const StreamFrame& frame, bool changed)> frame;
        std::function<void(const StreamCursor& cursor)> cursor;
        std::function<void(const std::string& error)> failed;
    };

    // Connects to node `node` of the PipeWire daemon of this session, or through the
    // remote `remoteFd` (a copy is taken) where it is not negative; `preferred` is the
    // size asked for (0 lets the producer choose). Nothing and a reason on failure.
    static std::unique_ptr<GnomePipeWireStream> connect(uint32_t node, Size preferred, Handlers handlers,
                                                        std::string& error, int remoteFd = -1);
    ~GnomePipeWireStream();
    GnomePipeWireStream(const GnomePipeWireStream&) = delete;
    GnomePipeWireStream& operator=(const GnomePipeWireStream&) = delete;

    // Waits until the format is agreed; its size, nothing on a time-out or error.
    std::optional<Size> negotiated(double seconds);

    struct Private;

private:
    GnomePipeWireStream() = default;
    std::unique_ptr<Private> p_;
};

} // namespace hb
