// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_displays.h"

#include <algorithm>

namespace hb {

WlrootsDisplays::WlrootsDisplays(WaylandConnection& connection, Queue& main) : connection_(connection), main_(main) {
    std::weak_ptr<int> alive = alive_;
    connection_.onOutputsDone([this, alive] {
        // Handlers may read the displays again: not from inside the dispatch.
        main_.async([this, alive] {
            if (alive.expired()) return;
            for (auto& handler : handlers_) handler(0, 0);
        });
    });
}

WlrootsDisplays::~WlrootsDisplays() { connection_.onOutputsDone(nullptr); }

const WlrHead* WlrootsDisplays::head(DisplayID id) const {
    for (auto& h : connection_.heads())
        if (displayIdOf(h->name) == id) return h.get();
    return nullptr;
}

DisplayID WlrootsDisplays::mainDisplay() {
    const WlrHead* first = nullptr;
    for (auto& h : connection_.heads()) {
        if (!h->enabled || !h->current) continue;
        if (h->x == 0 && h->y == 0) return displayIdOf(h->name);
        if (!first) first = h.get();
    }
    return first ? displayIdOf(first->name) : 0;
}

std::vector<DisplayID> WlrootsDisplays::onlineDisplays() {
    std::vector<DisplayID> ids;
    for (auto& h : connection_.heads()) ids.push_back(displayIdOf(h->name));
    return ids;
}

std::vector<DisplayID> WlrootsDisplays::activeDisplays() {
    std::vector<DisplayID> ids;
    for (auto& h : connection_.heads())
        if (h->enabled && h->current) ids.push_back(displayIdOf(h->name));
    return ids;
}

Rect WlrootsDisplays::bounds(DisplayID id) {
    const WlrHead* h = head(id);
    if (!h || !h->enabled || !h->current) return {};
    return {double(h->x), double(h->y), h->logicalWidth(), h->logicalHeight()};
}

Size WlrootsDisplays::pixelSize(DisplayID id) {
    const WlrHead* h = head(id);
    if (!h || !h->enabled || !h->current) return {};
    bool turned = h->transform % 2;
    return {double(turned ? h->current->height : h->current->width),
            double(turned ? h->current->width : h->current->height)};
}

double WlrootsDisplays::refreshRate(DisplayID id) {
    const WlrHead* h = head(id);
    return h && h->current ? h->current->refresh / 1000.0 : 0;
}

uint32_t WlrootsDisplays::vendor(DisplayID id) {
    const WlrHead* h = head(id);
    return h && (virtual_.count(h->name) || isParked(*h)) ? virtualVendor : 0;
}

bool isParked(const WlrHead& head) {
    return head.enabled && head.current && head.current->width == parkedSize &&
           head.current->height == parkedSize && head.name.rfind("HEADLESS-", 0) == 0;
}

std::vector<ScreenInfo> WlrootsDisplays::screens() {
    std::vector<ScreenInfo> list;
    for (auto& h : connection_.heads())
        if (h->enabled && h->current) list.push_back({displayIdOf(h->name), h->name});
    return list;
}

void WlrootsDisplays::onReconfiguration(ReconfigurationHandler handler) { handlers_.push_back(std::move(handler)); }

Rect WlrootsDisplays::layout() const {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (auto& h : connection_.heads()) {
        if (!h->enabled || !h->current) continue;
        double l = h->x, t = h->y, r = l + h->logicalWidth(), b = t + h->logicalHeight();
        if (!any) {
            x0 = l, y0 = t, x1 = r, y1 = b;
            any = true;
        } else {
            x0 = std::min(x0, l), y0 = std::min(y0, t), x1 = std::max(x1, r), y1 = std::max(y1, b);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace hb
