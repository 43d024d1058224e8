// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_virtual_displays.h"

#include "platform/gnome/gnome_cast_session.h"
#include "platform/gnome/gnome_pipewire_stream.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

namespace hb {

namespace {

// One virtual monitor, kept alive by a cast session that records it and a PipeWire stream whose
// pictures are ignored. The monitor is found again by the connector it appears under.
class GnomeVirtualDisplay final : public VirtualDisplay {
public:
    GnomeVirtualDisplay(GnomeBus& bus, GnomeDisplays& displays, int64_t maxWidth, int64_t maxHeight)
        : bus_(bus), displays_(displays), maxWidth_(maxWidth), maxHeight_(maxHeight) {}

    ~GnomeVirtualDisplay() override { drop(); }

    DisplayID displayID() override {
        // Zero until a connector has been found, and also zero once the compositor no longer lists
        // that connector.
        if (connector_.empty()) return 0;
        auto m = displays_.monitorByConnector(connector_);
        return m ? m->id : 0;
    }

    bool applySettings(const VirtualProperties& settings) override {
        auto modes = settings.get<std::vector<VirtualMode>>("modes");
        auto hiDPI = settings.get<int64_t>("hiDPI");
        // Both settings are required; a hiDPI of zero means normal density.
        if (!modes || modes->empty() || !hiDPI) return false;
        int scale = *hiDPI ? 2 : 1;
        int width = int(modes->front().width) * scale;
        // The first mode is the one used. For example 1440×900 with hiDPI set becomes 2880×1800.
        int height = int(modes->front().height) * scale;
        // The limits come from the descriptor, 7680×4800 unless it sets others.
        if (width <= 0 || height <= 0 || width > maxWidth_ || height > maxHeight_) return false;
        if (stream_ && width == width_ && height == height_) return true;
        // A new size is a new virtual monitor: the compositor sizes it once, from its consumer.
        drop();
        // Connectors present before the cast, so the new monitor is the one that is not among
        // them.
        std::set<std::string> before;
        for (auto& m : displays_.monitors()) before.insert(m.connector);
        std::string error;
        cast_ = GnomeCastSession::recordVirtual(bus_, GnomeCastSession::CursorMode::hidden, error);
        if (cast_) {
            GnomePipeWireStream::Handlers handlers; // the pictures are not needed here
            stream_ = GnomePipeWireStream::connect(cast_->node(), Size{double(width), double(height)},
                                                   std::move(handlers), error);
        }
        auto size = stream_ ? stream_->negotiated(10) : std::nullopt;
        // If the stream did not settle on exactly the requested size, the monitor is discarded and
        // the call fails.
        if (!size || int(size->width) != width || int(size->height) != height) {
            // The reason is printed only when that environment variable is set.
            if (std::getenv("OSTRANE_DEBUG"))
                std::fprintf(stderr, "hostbridge: no virtual monitor of %dx%d: %s\n", width, height,
                             error.empty() ? "the compositor chose another size" : error.c_str());
            drop();
            return false;
        }
        // The monitor appears in the configuration once its first picture is laid out.
        for (int i = 0; i < 100 && connector_.empty(); ++i) {
            displays_.invalidate();
            for (auto& m : displays_.monitors())
                if (!before.count(m.connector) && m.active) connector_ = m.connector;
            if (connector_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (connector_.empty()) {
            drop();
            return false;
        }
        // Marked only on success; drop unmarks it.
        displays_.markVirtual(connector_, true);
        width_ = width;
        height_ = height;
        return true;
    }

private:
    // The stream is released before the session. The zeroed size makes the next applySettings
    // build afresh instead of returning early.
    void drop() {
        stream_.reset();
        cast_.reset();
        if (!connector_.empty()) displays_.markVirtual(connector_, false);
        connector_.clear();
        width_ = height_ = 0;
    }

    GnomeBus& bus_;
    GnomeDisplays& displays_;
    int64_t maxWidth_, maxHeight_;
    std::unique_ptr<GnomeCastSession> cast_;
    std::unique_ptr<GnomePipeWireStream> stream_;
    std::string connector_;
    int width_ = 0, height_ = 0;
};

} // namespace

// The descriptor keys accepted; makeDisplay reads only the two pixel limits.
std::unique_ptr<VirtualProperties> GnomeVirtualDisplays::makeDescriptor() {
    return std::make_unique<VirtualProperties>(std::set<std::string>{
        "maxPixelsWide", "maxPixelsHigh", "sizeInMillimeters", "vendorID", "queue", "name", "productID", "serialNum"});
}

std::unique_ptr<VirtualProperties> GnomeVirtualDisplays::makeSettings() {
    return std::make_unique<VirtualProperties>(std::set<std::string>{"hiDPI", "modes"});
}

std::unique_ptr<VirtualDisplay> GnomeVirtualDisplays::makeDisplay(const VirtualProperties& descriptor) {
    // Without limits in the descriptor, 7680×4800 applies.
    return std::make_unique<GnomeVirtualDisplay>(bus_, displays_,
                                                 descriptor.get<int64_t>("maxPixelsWide").value_or(7680),
                                                 descriptor.get<int64_t>("maxPixelsHigh").value_or(4800));
}

} // namespace hb
