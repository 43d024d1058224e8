// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_workspace.h"

namespace hb {

void SimWorkspace::finishOpens() {
    // The list is moved out and cleared first. A completion that calls open() then queues for the
    // next finishOpens instead of running in this one.
    auto launching = std::move(launching_);
    launching_.clear();
    for (auto& done : launching) done();
}

void SimWorkspace::keep(const std::string& id, const std::string& label, const std::string& url) {
    // A Dock item in the preference shape, with the label present only when non-empty.
    nlohmann::json tile = {{"bundle-identifier", id}, {"file-data", {{"_CFURLString", url}}}};
    if (!label.empty()) tile["file-label"] = label;
    kept.push_back({{"tile-data", tile}});
}

std::optional<std::string> SimWorkspace::applicationPath(const std::string& id) {
    auto it = installed.find(id);
    if (it == installed.end()) return std::nullopt;
    return it->second;
}

void SimWorkspace::open(const std::string& path, std::function<void()> done) {
    opened.push_back(path);
    launching_.push_back(std::move(done));
}

std::optional<IconImage> SimWorkspace::icon(const std::string& path, int size) {
    iconSizes.push_back(size);
    auto it = iconColours.find(path);
    // The size is recorded even when no image is made, that is, for an unknown path or a size of 0
    // or less.
    if (it == iconColours.end() || size <= 0) return std::nullopt;
    IconImage image{size, size, {}};
    image.rgba.reserve(size_t(size) * size * 4);
    for (int i = 0; i < size * size; ++i)
        for (int shift : {24, 16, 8, 0}) image.rgba.push_back(uint8_t(it->second >> shift));
    return image;
}

} // namespace hb
