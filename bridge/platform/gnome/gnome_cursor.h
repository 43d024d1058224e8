// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cursor.h"
#include "platform/gnome/gnome_bus.h"
#include "platform/gnome/gnome_displays.h"

#include <memory>
#include <mutex>
#include <string>

namespace hb {

class GnomeCastSession;
class GnomePipeWireStream;

// The pointer from a screen-cast stream's cursor metadata: a stream of the main
// monitor that carries the pointer's position, hot spot and bitmap beside the
// pictures. Started at the first question, followed while the monitor stays.
class GnomeCursor final : public Cursor {
public:
    GnomeCursor(GnomeBus& bus, GnomeDisplays& displays);
    ~GnomeCursor() override;

    std::optional<Point> position() override;
    std::optional<CursorImage> image() override;
    // The last position seen, without starting to follow the pointer; nothing before.
    std::optional<Point> lastSeen();

private:
    void follow();

    GnomeBus& bus_;
    GnomeDisplays& displays_;
    std::string connector_;
    Rect bounds_;
    double pixelsPerPoint_ = 1;
    bool failed_ = false;
    std::unique_ptr<GnomeCastSession> cast_;
    std::unique_ptr<GnomePipeWireStream> stream_;
    std::mutex mutex_; // guards what the stream's thread writes
    std::optional<Point> position_;
    std::optional<CursorImage> image_;
};

} // namespace hb
