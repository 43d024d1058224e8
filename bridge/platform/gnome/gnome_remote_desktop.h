#pragma once

#include "platform/geometry.h"
#include "platform/gnome/gnome_bus.h"
#include "platform/gnome/gnome_displays.h"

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
class GnomeRemoteDesktop {
public:
    GnomeRemoteDesktop(GnomeBus& bus, GnomeDisplays& displays) : bus_(bus), displays_(displays) {}
    ~GnomeRemoteDesktop();

    // Starts the session now; false with the compositor's reason.
    bool start(std::string& error);

    // Global points; false when the compositor refused it.
    bool moveTo(Point p);
    bool button(int evdevButton, bool down);
    // Discrete wheel steps (positive: down/right).
    bool scrollSteps(bool vertical, int steps);
    bool keycode(uint32_t evdevKey, bool down);
    bool keysym(uint32_t sym, bool down);

    // Clipboard. The handler runs on the bus thread when the owner changes, with the
    // types the new contents are offered as.
    using OwnerHandler = std::function<void(bool ours, const std::vector<std::string>& types)>;
    void onSelectionOwnerChanged(OwnerHandler handler);
    std::optional<std::string> readSelection(std::string& error);
    bool writeSelection(const std::string& text, std::string& error);
    // What the clipboard holds now as text: ours when this session owns it.
    std::optional<std::string> currentText();
    // How many times the compositor fetched what this session offered (any thread).
    uint64_t transfers();

private:
    struct Stream {
        std::string path;
        std::string connector;
        Rect bounds;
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
