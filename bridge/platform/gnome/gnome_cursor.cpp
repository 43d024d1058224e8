// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_cursor.h"

#include "platform/gnome/gnome_cast_session.h"
#include "platform/gnome/gnome_pipewire_stream.h"

#include <cstdio>
#include <cstdlib>

namespace hb {

GnomeCursor::GnomeCursor(GnomeBus& bus, GnomeDisplays& displays) : bus_(bus), displays_(displays) {}

GnomeCursor::~GnomeCursor() {
    stream_.reset();
    cast_.reset();
}

void GnomeCursor::follow() {
    DisplayID main = displays_.mainDisplay();
    auto m = displays_.monitor(main);
    if (!m) return;
    if (stream_ && m->connector == connector_) {
        bounds_ = m->bounds;
        pixelsPerPoint_ = m->pixelsPerPoint;
        return;
    }
    if (failed_ && m->connector == connector_) return;
    stream_.reset();
    cast_.reset();
    connector_ = m->connector;
    bounds_ = m->bounds;
    pixelsPerPoint_ = m->pixelsPerPoint;
    std::string error;
    cast_ = GnomeCastSession::recordMonitor(bus_, connector_, GnomeCastSession::CursorMode::metadata, error);
    if (cast_) {
        GnomePipeWireStream::Handlers handlers;
        handlers.cursor = [this](const StreamCursor& c) {
            std::lock_guard lock(mutex_);
            if (c.visible) position_ = c.position;
            if (c.rgba) {
                CursorImage image;
                image.pixelWidth = c.width;
                image.pixelHeight = c.height;
                image.hotSpot = c.hotSpot;
                image.rgba = std::move(*c.rgba);
                image_ = std::move(image);
            }
        };
        stream_ = GnomePipeWireStream::connect(cast_->node(), {}, std::move(handlers), error);
    }
    failed_ = !stream_;
    if (failed_ && std::getenv("OSTRANE_DEBUG"))
        std::fprintf(stderr, "hostbridge: the pointer cannot be followed: %s\n", error.c_str());
}

std::optional<Point> GnomeCursor::position() {
    follow();
    return lastSeen();
}

std::optional<Point> GnomeCursor::lastSeen() {
    std::lock_guard lock(mutex_);
    if (!position_) return std::nullopt;
    return Point{bounds_.x + position_->x / pixelsPerPoint_, bounds_.y + position_->y / pixelsPerPoint_};
}

std::optional<CursorImage> GnomeCursor::image() {
    follow();
    std::lock_guard lock(mutex_);
    if (!image_) return std::nullopt;
    CursorImage image = *image_;
    image.points = Size{image.pixelWidth / pixelsPerPoint_, image.pixelHeight / pixelsPerPoint_};
    image.hotSpot = Point{image.hotSpot.x / pixelsPerPoint_, image.hotSpot.y / pixelsPerPoint_};
    return image;
}

} // namespace hb
