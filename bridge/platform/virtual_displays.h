// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"
#include "runtime/queue.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace hb {

// The single mode a virtual display is given: its size in points and refresh rate.
struct VirtualMode {
    double width = 0;
    double height = 0;
    double refresh = 60;
    bool operator==(const VirtualMode&) const = default;
};

using VirtualValue = std::variant<int64_t, Size, std::string, Queue*, std::vector<VirtualMode>>;

// A descriptor or settings object: named properties that the platform's object may or
// may not have a setter for.
class VirtualProperties {
public:
    explicit VirtualProperties(std::set<std::string> settable) : settable_(std::move(settable)) {}

    // False, and nothing set, when the object has no setter for `key`.
    bool set(const std::string& key, VirtualValue value) {
        if (!settable_.count(key)) return false;
        values_[key] = std::move(value);
        return true;
    }
    template <typename T>
    std::optional<T> get(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<T>(it->second)) return std::nullopt;
        return std::get<T>(it->second);
    }
    const std::map<std::string, VirtualValue>& values() const { return values_; }

private:
    std::set<std::string> settable_;
    std::map<std::string, VirtualValue> values_;
};

// A virtual display made by this process. It exists while this object lives;
// destroying it takes the display away. Main thread only.
class VirtualDisplay {
public:
    virtual ~VirtualDisplay() = default;
    // The display identifier it reports, 0 while it has none.
    virtual DisplayID displayID() = 0;
    // Gives it the settings' "hiDPI" flag and "modes" list; false when refused.
    virtual bool applySettings(const VirtualProperties& settings) = 0;
};

// The platform's virtual-display facility: which of its parts exist, and objects made
// from them. Main thread only.
class VirtualDisplays {
public:
    enum class Feature {
        descriptorClass,
        displayClass,
        settingsClass,
        modeClass,
        displayID,          // displays report their identifier
        initWithDescriptor, // displays can be made from a descriptor
        applySettings,      // displays accept settings
        initMode,           // modes can be made from a size and a rate
        backingScale,       // a display's point can be several pixels (not so on X11)
        settlesLater,       // new settings take the system a while to settle (X11's RandR: at once)
        largeOnly,          // a scaled display is at least 640 x 400 points (wlroots: any size)
    };

    virtual ~VirtualDisplays() = default;
    virtual bool has(Feature feature) = 0;
    // nullptr when the class is missing.
    virtual std::unique_ptr<VirtualProperties> makeDescriptor() = 0;
    virtual std::unique_ptr<VirtualProperties> makeSettings() = 0;
    // nullptr when the platform cannot make a display from this descriptor.
    virtual std::unique_ptr<VirtualDisplay> makeDisplay(const VirtualProperties& descriptor) = 0;
};

} // namespace hb
