// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_displays.h"

#include <cmath>

namespace hb {

namespace {
constexpr const char* service = "org.gnome.Mutter.DisplayConfig";
constexpr const char* objectPath = "/org/gnome/Mutter/DisplayConfig";
// GetCurrentState's "layout-mode".
constexpr guint32 logicalLayout = 1;
constexpr guint32 physicalLayout = 2;
} // namespace

GnomeDisplays::GnomeDisplays(GnomeBus& bus, Queue& main) : bus_(bus), main_(main) {
    std::weak_ptr<int> alive = alive_;
    // Subscribed at once: a change made right after start-up must not be missed.
    subscription_ = bus_.subscribe(service, service, "MonitorsChanged", objectPath,
                                   [this, alive](const std::string&, GVariant*) {
        {
            std::lock_guard lock(mutex_);
            stale_ = true;
        }
        main_.async([this, alive] {
            if (alive.expired()) return;
            // Mutter says nothing before a change: every notice is the change itself.
            for (auto& handler : handlers_) handler(0, 0);
        });
    });
}

GnomeDisplays::~GnomeDisplays() {
    alive_.reset();
    if (subscription_) bus_.unsubscribe(subscription_);
}

DisplayID GnomeDisplays::idFor(const std::string& connector) {
    auto it = ids_.find(connector);
    if (it != ids_.end()) return it->second;
    DisplayID id = DisplayID(ids_.size() + 1);
    ids_[connector] = id;
    return id;
}

void GnomeDisplays::invalidate() {
    std::lock_guard lock(mutex_);
    stale_ = true;
}

void GnomeDisplays::markVirtual(const std::string& connector, bool ours) {
    std::lock_guard lock(mutex_);
    ours_[connector] = ours;
    stale_ = true;
}

void GnomeDisplays::refreshLocked() {
    if (!stale_) return;
    std::string error;
    auto reply = bus_.call(service, objectPath, service, "GetCurrentState", nullptr, error);
    if (!reply) {
        monitors_.clear();
        return;
    }
    stale_ = false;
    std::vector<GnomeMonitor> list;
    GVariantIter* monitors = nullptr;
    GVariantIter* logical = nullptr;
    GVariant* stateProperties = nullptr;
    g_variant_get(reply.get(), "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})@a{sv})", &serial_, &monitors,
                  &logical, &stateProperties);
    guint32 layoutMode = physicalLayout;
    g_variant_lookup(stateProperties, "layout-mode", "u", &layoutMode);
    g_variant_unref(stateProperties);
    const char *connector, *vendorName, *product, *serialNo;
    GVariantIter* modes = nullptr;
    GVariant* properties = nullptr;
    while (g_variant_iter_next(monitors, "((&s&s&s&s)a(siiddada{sv})@a{sv})", &connector, &vendorName, &product,
                               &serialNo, &modes, &properties)) {
        GnomeMonitor m;
        m.connector = connector;
        m.id = idFor(connector);
        m.virtualOfOurs = ours_.count(connector) && ours_[connector];
        const char* displayName = nullptr;
        if (g_variant_lookup(properties, "display-name", "&s", &displayName)) m.name = displayName;
        else m.name = connector;
        const char* modeId;
        int w, h;
        double refresh, preferredScale;
        GVariant* scales = nullptr;
        GVariant* modeProperties = nullptr;
        while (g_variant_iter_next(modes, "(&siidd@ad@a{sv})", &modeId, &w, &h, &refresh, &preferredScale, &scales,
                                   &modeProperties)) {
            DisplayMode mode;
            mode.width = w;
            mode.height = h;
            mode.pixelWidth = w;
            mode.pixelHeight = h;
            mode.refresh = refresh;
            mode.handle = m.modes.size();
            gboolean current = FALSE;
            g_variant_lookup(modeProperties, "is-current", "b", &current);
            if (current) {
                m.current = mode;
                m.currentModeId = modeId;
            }
            m.modes.push_back(mode);
            m.modeIds.push_back(modeId);
            g_variant_unref(scales);
            g_variant_unref(modeProperties);
        }
        g_variant_iter_free(modes);
        g_variant_unref(properties);
        list.push_back(std::move(m));
    }
    g_variant_iter_free(monitors);
    int x, y;
    double scale;
    guint transform;
    gboolean primary;
    GVariant* lprops = nullptr;
    while (g_variant_iter_next(logical, "(iidub@a(ssss)@a{sv})", &x, &y, &scale, &transform, &primary, &lprops,
                               nullptr)) {
        GVariantIter it;
        g_variant_iter_init(&it, lprops);
        while (g_variant_iter_next(&it, "(&s&s&s&s)", &connector, &vendorName, &product, &serialNo)) {
            for (GnomeMonitor& m : list) {
                if (m.connector != connector) continue;
                m.active = true;
                m.primary = primary;
                m.scale = scale > 0 ? scale : 1;
                m.pixelsPerPoint = layoutMode == logicalLayout ? m.scale : 1;
                m.transform = transform;
                bool sideways = transform % 2 == 1;
                double w = sideways ? m.current.pixelHeight : m.current.pixelWidth;
                double h = sideways ? m.current.pixelWidth : m.current.pixelHeight;
                m.bounds = Rect{double(x), double(y), std::round(w / m.pixelsPerPoint),
                                std::round(h / m.pixelsPerPoint)};
                m.current.width = m.bounds.width;
                m.current.height = m.bounds.height;
            }
        }
        g_variant_unref(lprops);
    }
    g_variant_iter_free(logical);
    monitors_ = std::move(list);
}

std::vector<GnomeMonitor> GnomeDisplays::monitors() {
    std::lock_guard lock(mutex_);
    refreshLocked();
    return monitors_;
}

std::optional<GnomeMonitor> GnomeDisplays::monitor(DisplayID id) {
    for (auto& m : monitors())
        if (m.id == id) return m;
    return std::nullopt;
}

std::optional<GnomeMonitor> GnomeDisplays::monitorByConnector(const std::string& connector) {
    for (auto& m : monitors())
        if (m.connector == connector) return m;
    return std::nullopt;
}

uint32_t GnomeDisplays::serial() {
    std::lock_guard lock(mutex_);
    refreshLocked();
    return serial_;
}

DisplayID GnomeDisplays::mainDisplay() {
    auto list = monitors();
    for (auto& m : list)
        if (m.active && m.primary) return m.id;
    for (auto& m : list)
        if (m.active) return m.id;
    return 0;
}

std::vector<DisplayID> GnomeDisplays::onlineDisplays() {
    std::vector<DisplayID> ids;
    for (auto& m : monitors()) ids.push_back(m.id);
    return ids;
}

std::vector<DisplayID> GnomeDisplays::activeDisplays() {
    std::vector<DisplayID> ids;
    for (auto& m : monitors())
        if (m.active) ids.push_back(m.id);
    return ids;
}

Rect GnomeDisplays::bounds(DisplayID id) {
    auto m = monitor(id);
    return m && m->active ? m->bounds : Rect{};
}

Size GnomeDisplays::pixelSize(DisplayID id) {
    auto m = monitor(id);
    if (!m || !m->active) return {};
    return Size{double(m->current.pixelWidth), double(m->current.pixelHeight)};
}

double GnomeDisplays::refreshRate(DisplayID id) {
    auto m = monitor(id);
    return m ? m->current.refresh : 0;
}

DisplayID GnomeDisplays::mirrorOf(DisplayID id) {
    // Monitors of one logical monitor show the same picture: all but the first mirror it.
    auto list = monitors();
    const GnomeMonitor* self = nullptr;
    for (auto& m : list)
        if (m.id == id) self = &m;
    if (!self || !self->active) return 0;
    for (auto& m : list) {
        if (&m == self) return 0;
        if (m.active && m.bounds == self->bounds) return m.id;
    }
    return 0;
}

uint32_t GnomeDisplays::vendor(DisplayID id) {
    auto m = monitor(id);
    return m && m->virtualOfOurs ? virtualVendor : 0;
}

std::vector<ScreenInfo> GnomeDisplays::screens() {
    std::vector<ScreenInfo> list;
    for (auto& m : monitors())
        if (m.active && !mirrorOf(m.id)) list.push_back({m.id, m.name});
    return list;
}

void GnomeDisplays::onReconfiguration(ReconfigurationHandler handler) { handlers_.push_back(std::move(handler)); }

std::optional<DisplayMode> GnomeDisplays::currentMode(DisplayID id) {
    auto m = monitor(id);
    if (!m || !m->active) return std::nullopt;
    return m->current;
}

std::vector<DisplayMode> GnomeDisplays::allModes(DisplayID id) {
    auto m = monitor(id);
    if (!m) return {};
    std::vector<DisplayMode> modes = m->modes;
    for (auto& mode : modes) {
        mode.width = std::round(mode.pixelWidth / m->pixelsPerPoint);
        mode.height = std::round(mode.pixelHeight / m->pixelsPerPoint);
    }
    return modes;
}

} // namespace hb
