// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_virtual_displays.h"

#include "platform/wlroots/output_configuration.h"
#include "platform/wlroots/sway_workspaces.h"

#include "wlr-output-management-unstable-v1-client.h"

#include <nlohmann/json.hpp>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>


namespace hb {

namespace {

const WlrHead* headNamed(WaylandConnection& connection, const std::string& name) {
    for (auto& h : connection.heads())
        if (h->name == name) return h.get();
    return nullptr;
}

class WlrootsVirtualDisplay final : public VirtualDisplay {
public:
    WlrootsVirtualDisplay(WaylandConnection& connection, WlrootsDisplays& displays, std::optional<SwayIpc> sway,
                          std::string name, int64_t maxWidth, int64_t maxHeight)
        : connection_(connection), displays_(displays), sway_(std::move(sway)), name_(std::move(name)),
          maxWidth_(maxWidth), maxHeight_(maxHeight) {
        displays_.markVirtual(name_);
    }

    ~WlrootsVirtualDisplay() override {
        if (!headNamed(connection_, name_)) return;
        // sway 1.8 and later take a headless output away ("unplug"), its workspaces
        // going to the other outputs; 1.7 answers that it knows no such command.
        if (sway_ && swayAccepted(sway_->command("output " + name_ + " unplug"))) return;
        // Else kept, switched off, where the compositor can do that.
        bool off = applyOutputConfiguration(connection_, [this](const WlrHead& head) -> std::optional<HeadPlan> {
            if (head.name != name_) return std::nullopt;
            return HeadPlan{true, nullptr};
        });
        if (off) return;
        // sway 1.7 cannot switch a headless output off at all ("Failed to commit"). It is
        // parked instead: tiny, slow and apart from the others, where the pointer cannot
        // walk in, and known again by that mode in this process and the next.
        double right = rightOfOthers();
        bool parked = applyOutputConfiguration(connection_, [&](const WlrHead& head) -> std::optional<HeadPlan> {
            if (head.name != name_) return std::nullopt;
            return HeadPlan{false, [&](zwlr_output_configuration_head_v1* h) {
                                zwlr_output_configuration_head_v1_set_custom_mode(h, parkedSize, parkedSize,
                                                                                  parkedRefresh);
                                zwlr_output_configuration_head_v1_set_scale(h, wl_fixed_from_int(1));
                                zwlr_output_configuration_head_v1_set_position(h, int32_t(right) + parkedGap, 0);
                            }};
        });
        if (!parked && std::getenv("OSTRANE_DEBUG"))
            std::fprintf(stderr, "hostbridge: the compositor kept the virtual output %s as it was\n", name_.c_str());
        std::string home = homeOutput();
        if (parked && sway_ && !home.empty() && !evacuateOutput(*sway_, name_, home) && std::getenv("OSTRANE_DEBUG"))
            std::fprintf(stderr, "hostbridge: sway kept a workspace of %s on it\n", name_.c_str());
    }

    DisplayID displayID() override { return headNamed(connection_, name_) ? displayIdOf(name_) : 0; }

    bool applySettings(const VirtualProperties& settings) override {
        auto modes = settings.get<std::vector<VirtualMode>>("modes");
        auto hiDPI = settings.get<int64_t>("hiDPI");
        if (!modes || modes->empty() || !hiDPI) return false;
        const VirtualMode& wanted = modes->front();
        int scale = *hiDPI ? int(std::clamp<int64_t>(settings.get<int64_t>("scale").value_or(2), 2, 4)) : 1;
        int width = int(wanted.width) * scale, height = int(wanted.height) * scale;
        if (width <= 0 || height <= 0 || width > maxWidth_ || height > maxHeight_) return false;
        // Right of everything else until the caller places it.
        double right = rightOfOthers();
        int refresh = int(std::lround((wanted.refresh > 0 ? wanted.refresh : 60) * 1000));
        bool done = applyOutputConfiguration(connection_, [&](const WlrHead& head) -> std::optional<HeadPlan> {
            if (head.name != name_) return std::nullopt;
            return HeadPlan{false, [&](zwlr_output_configuration_head_v1* h) {
                                zwlr_output_configuration_head_v1_set_custom_mode(h, width, height, refresh);
                                zwlr_output_configuration_head_v1_set_scale(h, wl_fixed_from_int(scale));
                                zwlr_output_configuration_head_v1_set_position(h, int32_t(right), 0);
                            }};
        });
        if (!done) return false;
        if (sway_) reviveOutput(*sway_, name_);
        // The output's own announcement of its new size follows the answer.
        for (int i = 0; i < 50; ++i) {
            const WlrHead* head = headNamed(connection_, name_);
            if (head && head->current && head->current->width == width && head->current->height == height)
                return true;
            connection_.dispatchFor(0.02);
        }
        return false;
    }

private:
    // Where a parked output's workspaces go: the output at the origin, else another that shows something.
    std::string homeOutput() const {
        std::string other;
        for (auto& h : connection_.heads()) {
            if (h->name == name_ || !h->enabled || !h->current || isParked(*h)) continue;
            if (h->x == 0 && h->y == 0) return h->name;
            if (other.empty()) other = h->name;
        }
        return other;
    }

    // The right edge of the other outputs that show something.
    double rightOfOthers() const {
        double right = 0;
        for (auto& h : connection_.heads())
            if (h->enabled && h->current && h->name != name_) right = std::max(right, h->x + h->logicalWidth());
        return right;
    }

    WaylandConnection& connection_;
    WlrootsDisplays& displays_;
    std::optional<SwayIpc> sway_;
    std::string name_;
    int64_t maxWidth_, maxHeight_;
};

} // namespace

std::unique_ptr<VirtualProperties> WlrootsVirtualDisplays::makeDescriptor() {
    return std::make_unique<VirtualProperties>(std::set<std::string>{
        "maxPixelsWide", "maxPixelsHigh", "sizeInMillimeters", "vendorID", "queue", "name", "productID", "serialNum"});
}

std::unique_ptr<VirtualProperties> WlrootsVirtualDisplays::makeSettings() {
    return std::make_unique<VirtualProperties>(std::set<std::string>{"hiDPI", "scale", "modes"});
}

std::string WlrootsVirtualDisplays::headlessOutput() {
    // One made earlier, switched off or parked, is used again: sway keeps them all.
    for (auto& h : connection_.heads())
        if (h->name.rfind("HEADLESS-", 0) == 0 && (!h->enabled || isParked(*h))) return h->name;
    std::set<std::string> before;
    for (auto& h : connection_.heads()) before.insert(h->name);
    auto reply = sway_->command("create_output");
    if (!reply) return {};
    auto answer = nlohmann::json::parse(*reply, nullptr, false);
    if (!answer.is_array() || answer.empty() || !answer[0].value("success", false)) return {};
    // The new output's head comes through output management shortly after.
    for (int i = 0; i < 100; ++i) {
        for (auto& h : connection_.heads())
            if (!before.count(h->name) && !h->name.empty()) return h->name;
        connection_.dispatchFor(0.02);
    }
    return {};
}

std::unique_ptr<VirtualDisplay> WlrootsVirtualDisplays::makeDisplay(const VirtualProperties& descriptor) {
    if (!sway_) return nullptr;
    std::string name = headlessOutput();
    if (name.empty()) return nullptr;
    return std::make_unique<WlrootsVirtualDisplay>(connection_, displays_, sway_, name,
                                                   descriptor.get<int64_t>("maxPixelsWide").value_or(7680),
                                                   descriptor.get<int64_t>("maxPixelsHigh").value_or(4800));
}

} // namespace hb
