// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_display_configurator.h"

#include <algorithm>

namespace hb {

namespace {

class SimConfiguration final : public DisplayConfiguration {
public:
    SimConfiguration(SimDisplayConfigurator& owner, SimDisplays& displays) : owner_(owner), displays_(displays) {}
    ~SimConfiguration() override {
        if (open_) cancel();
    }

    bool setMode(DisplayID id, const DisplayMode& mode) override {
        if (!open_ || !known(id)) return false;
        changes_.push_back({SimDisplayConfigurator::Change::Kind::mode, id, mode, 0, 0, 0});
        return true;
    }
    bool setMirror(DisplayID id, DisplayID master) override {
        if (!open_ || !known(id) || owner_.refuseMirror.count(id) || (master && !known(master))) return false;
        changes_.push_back({SimDisplayConfigurator::Change::Kind::mirror, id, {}, master, 0, 0});
        return true;
    }
    bool setOrigin(DisplayID id, int32_t x, int32_t y) override {
        if (!open_ || !known(id)) return false;
        changes_.push_back({SimDisplayConfigurator::Change::Kind::origin, id, {}, 0, x, y});
        return true;
    }
    bool complete() override {
        if (!open_) return false;
        open_ = false;
        if (owner_.failComplete) return false;
        return owner_.apply(changes_);
    }
    void cancel() override {
        if (!open_) return;
        open_ = false;
        ++owner_.cancelled;
    }

private:
    bool known(DisplayID id) {
        auto* d = displays_.find(id);
        return d && d->online;
    }

    SimDisplayConfigurator& owner_;
    SimDisplays& displays_;
    std::vector<SimDisplayConfigurator::Change> changes_;
    bool open_ = true;
};

} // namespace

std::unique_ptr<DisplayConfiguration> SimDisplayConfigurator::begin() {
    if (failBegin) return nullptr;
    return std::make_unique<SimConfiguration>(*this, displays_);
}

bool SimDisplayConfigurator::apply(const std::vector<Change>& changes) {
    for (const auto& c : changes)
        if (!displays_.find(c.id)) return false;
    std::set<DisplayID> changed;
    // Modes and origins first; mirrors then take their master's final origin.
    for (const auto& c : changes) {
        auto* d = displays_.find(c.id);
        if (c.kind == Change::Kind::mode) {
            d->bounds.width = c.mode.width;
            d->bounds.height = c.mode.height;
            d->scale = c.mode.width > 0 ? c.mode.pixelWidth / c.mode.width : 1;
            d->refresh = c.mode.refresh;
        } else if (c.kind == Change::Kind::origin) {
            d->bounds.x = c.x;
            d->bounds.y = c.y;
        } else {
            continue;
        }
        changed.insert(c.id);
    }
    for (const auto& c : changes) {
        if (c.kind != Change::Kind::mirror) continue;
        auto* d = displays_.find(c.id);
        d->mirrors = c.master == c.id ? 0 : c.master;
        d->active = d->mirrors == 0;
        changed.insert(c.id);
    }
    for (auto& d : displays_.displays)
        if (d.mirrors)
            if (auto* m = displays_.find(d.mirrors)) {
                d.bounds.x = m->bounds.x;
                d.bounds.y = m->bounds.y;
            }
    // The main display is the master of its mirror set.
    if (auto* m = displays_.find(displays_.main); m && m->mirrors) displays_.main = m->mirrors;
    ++completed;
    for (DisplayID id : changed) displays_.notify(id, 0);
    return true;
}

void SimDisplayConfigurator::undoMirror(DisplayID id) {
    auto* d = displays_.find(id);
    if (!d || !d->mirrors) return;
    d->mirrors = 0;
    d->active = true;
    displays_.notify(id, displayflag::beginConfiguration);
    displays_.notify(id, 0);
}

} // namespace hb
