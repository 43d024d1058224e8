// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"
#include "platform/gnome/gnome_bus.h"
#include "platform/gnome/gnome_displays.h"
#include "platform/gnome/gnome_input.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// One remote-desktop session of mutter with a screen-cast session tied to it: one
// stream per monitor, which absolute pointer motion needs as its frame of reference.
// Remade when the monitors change. Also carries the session's clipboard. Main thread,
// except where noted.
class GnomeRemoteDesktop final : public GnomeInput {
public:
    GnomeRemoteDesktop(GnomeBus& bus, GnomeDisplays& displays) : bus_(bus), displays_(displays) {}
    ~GnomeRemoteDesktop() override;

    // Starts the session now; false with the compositor's reason.
    bool start(std::string& error);

    bool moveTo(Point p) override;
    bool button(int evdevButton, bool down) override;
    bool scrollSteps(bool vertical, int steps) override;
    bool keycode(uint32_t evdevKey, bool down) override;
    bool keysym(uint32_t sym, bool down) override;

    // Clipboard. The handler runs on the bus thread when the owner changes, with the
    // types the new contents are offered as.
    using OwnerHandler = std::function<void(bool ours, const std::vector<std::string>& types)>;
    void onSelectionOwnerChanged(OwnerHandler handler);
    std::optional<std::string> readSelection(std::string& error);
    bool hasClipboard() override { return true; }
    bool writeSelection(const std::string& text, std::string& error) override;
    // Ours when this session owns the clipboard.
    std::optional<std::string> currentText() override;
    uint64_t transfers() override;

private:
    struct Stream {
        std::string path;
        std::string connector;
        Rect bounds;
        double pixelsPerPoint = 1; // the stream's coordinates are its monitor's pixels
    };
    bool ensureStarted();
    bool notify(const char* method, GVariant* params);
    void stop();

    GnomeBus& bus_;
    GnomeDisplays& displays_;
    std::string session_;
    std::string castSession_;
    std::vector<Stream> streams_;
    bool monitorsChanged_ = false;
    unsigned monitorsWatch_ = 0;
    unsigned ownerWatch_ = 0;
    unsigned transferWatch_ = 0;
    unsigned closedWatch_ = 0;
    std::mutex mutex_; // guards what the bus thread reads: the offered text, the session
    std::string offered_;
    bool closed_ = false;
    bool owner_ = false;
    uint64_t transfers_ = 0;
    OwnerHandler ownerHandler_;
};

} // namespace hb
