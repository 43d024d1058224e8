// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_display_configurator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace hb {

namespace {

class GnomeDisplayConfiguration final : public DisplayConfiguration {
public:
    GnomeDisplayConfiguration(GnomeBus& bus, GnomeDisplays& displays) : bus_(bus), displays_(displays) {
        serial_ = displays_.serial();
        for (auto& m : displays_.monitors()) {
            Planned p;
            p.monitor = m;
            p.on = m.active;
            p.x = int32_t(m.bounds.x);
            p.y = int32_t(m.bounds.y);
            p.modeId = m.currentModeId;
            plan_[m.id] = p;
        }
        for (auto& [id, p] : plan_) p.master = displays_.mirrorOf(id);
    }

    bool setMode(DisplayID id, const DisplayMode& mode) override {
        auto it = plan_.find(id);
        if (it == plan_.end() || mode.handle >= it->second.monitor.modeIds.size()) return false;
        it->second.modeId = it->second.monitor.modeIds[mode.handle];
        it->second.on = true;
        return true;
    }

    bool setMirror(DisplayID id, DisplayID master) override {
        auto it = plan_.find(id);
        if (it == plan_.end() || (master != 0 && !plan_.count(master)) || master == id) return false;
        it->second.master = master;
        return true;
    }

    bool setOrigin(DisplayID id, int32_t x, int32_t y) override {
        auto it = plan_.find(id);
        if (it == plan_.end()) return false;
        it->second.x = x;
        it->second.y = y;
        return true;
    }

    bool complete() override {
        if (done_) return false;
        done_ = true;
        // One logical monitor per display that mirrors none; mirrors join their master's.
        struct Logical {
            const Planned* lead;
            std::vector<const Planned*> members;
            bool primary = false;
        };
        std::vector<Logical> layout;
        DisplayID primary = displays_.mainDisplay();
        for (auto& [id, p] : plan_) {
            if (!p.on || p.modeId.empty() || (p.master != 0 && plan_[p.master].on)) continue;
            Logical l{&p, {}, false};
            for (auto& [other, q] : plan_) {
                if (!(other == id || (q.on && q.master == id)) || q.modeId.empty()) continue;
                l.members.push_back(&q);
                l.primary = l.primary || other == primary;
            }
            layout.push_back(std::move(l));
        }
        if (layout.empty()) return false;
        bool anyPrimary = false;
        for (auto& l : layout) anyPrimary = anyPrimary || l.primary;
        if (!anyPrimary) layout.front().primary = true; // the desktop always has one
        // The compositor wants the layout to start at (0, 0).
        int32_t left = layout.front().lead->x, top = layout.front().lead->y;
        for (auto& l : layout) {
            left = std::min(left, l.lead->x);
            top = std::min(top, l.lead->y);
        }
        GVariantBuilder logical;
        g_variant_builder_init(&logical, G_VARIANT_TYPE("a(iiduba(ssa{sv}))"));
        for (auto& l : layout) {
            GVariantBuilder members;
            g_variant_builder_init(&members, G_VARIANT_TYPE("a(ssa{sv})"));
            for (const Planned* q : l.members)
                g_variant_builder_add(&members, "(ss@a{sv})", q->monitor.connector.c_str(), q->modeId.c_str(),
                                      g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
            g_variant_builder_add(&logical, "(iidub@a(ssa{sv}))", l.lead->x - left, l.lead->y - top, l.lead->monitor.scale,
                                  l.lead->monitor.transform, gboolean(l.primary), g_variant_builder_end(&members));
        }
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        std::string error;
        auto reply = bus_.call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                               "org.gnome.Mutter.DisplayConfig", "ApplyMonitorsConfig",
                               g_variant_new("(uua(iiduba(ssa{sv}))a{sv})", serial_, 1u, &logical, &properties), error);
        if (!reply) {
            if (std::getenv("OSTRANE_DEBUG"))
                std::fprintf(stderr, "hostbridge: the display configuration was refused: %s\n", error.c_str());
            return false;
        }
        displays_.invalidate();
        return true;
    }

    void cancel() override { done_ = true; }

private:
    struct Planned {
        GnomeMonitor monitor;
        bool on = false;
        int32_t x = 0, y = 0;
        std::string modeId;
        DisplayID master = 0;
    };

    GnomeBus& bus_;
    GnomeDisplays& displays_;
    uint32_t serial_ = 0;
    std::map<DisplayID, Planned> plan_;
    bool done_ = false;
};

} // namespace

std::unique_ptr<DisplayConfiguration> GnomeDisplayConfigurator::begin() {
    return std::make_unique<GnomeDisplayConfiguration>(bus_, displays_);
}

} // namespace hb
