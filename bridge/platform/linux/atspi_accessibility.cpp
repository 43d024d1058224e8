// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/atspi_accessibility.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <atspi/atspi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace hb {

namespace {
constexpr int messagingTimeoutMs = 300;
constexpr int searchBudget = 4000; // elements looked at when a toolkit offers no collection search

class AtspiElement final : public AccessibleElement {
public:
    explicit AtspiElement(AtspiAccessible* accessible) : accessible(accessible) {}
    ~AtspiElement() override { g_object_unref(accessible); }
    bool same(const AccessibleElement& other) const override {
        auto* o = dynamic_cast<const AtspiElement*>(&other);
        if (!o) return false;
        if (o->accessible == accessible) return true;
        const AtspiObject& a = accessible->parent;
        const AtspiObject& b = o->accessible->parent;
        return a.app && b.app && a.app->bus_name && b.app->bus_name && a.path && b.path &&
               std::strcmp(a.app->bus_name, b.app->bus_name) == 0 && std::strcmp(a.path, b.path) == 0;
    }
    AtspiAccessible* accessible;
};

AtspiAccessible* accessibleOf(const ElementRef& element) {
    auto* e = dynamic_cast<const AtspiElement*>(element.get());
    return e ? e->accessible : nullptr;
}

// Owns one GObject reference (or nothing).
template <typename T> struct Owned {
    T* p = nullptr;
    explicit Owned(T* p) : p(p) {}
    ~Owned() {
        if (p) g_object_unref(p);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    explicit operator bool() const { return p != nullptr; }
};

bool failed(GError*& error) {
    if (!error) return false;
    g_clear_error(&error);
    return true;
}

bool hasState(AtspiAccessible* a, AtspiStateType state) {
    AtspiStateSet* states = atspi_accessible_get_state_set(a);
    if (!states) return false;
    bool has = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return has;
}

std::optional<Rect> rectOf(AtspiRect* r) {
    if (!r) return std::nullopt;
    Rect rect{double(r->x), double(r->y), double(r->width), double(r->height)};
    g_free(r);
    // Toolkits answer -1 everywhere for an element that is not on screen.
    if (rect.width < 0 || rect.height < 0) return std::nullopt;
    return rect;
}

// The first focused element below `window`, through the toolkit's own collection search
// (one round trip), else by walking the tree. `complete` turns false when part of the
// tree could not be read, so that finding nothing does not prove nothing is focused.
AtspiAccessible* focusedIn(AtspiAccessible* window, bool& complete) {
    GError* error = nullptr;
    if (Owned<AtspiCollection> collection{atspi_accessible_get_collection_iface(window)}) {
        AtspiStateSet* focused = atspi_state_set_new(nullptr);
        atspi_state_set_add(focused, ATSPI_STATE_FOCUSED);
        AtspiMatchRule* rule = atspi_match_rule_new(focused, ATSPI_Collection_MATCH_ALL, nullptr,
                                                    ATSPI_Collection_MATCH_NONE, nullptr, ATSPI_Collection_MATCH_NONE,
                                                    nullptr, ATSPI_Collection_MATCH_NONE, FALSE);
        g_object_unref(focused);
        GArray* matches =
            atspi_collection_get_matches(collection.p, rule, ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, &error);
        g_object_unref(rule);
        if (!failed(error) && matches) {
            AtspiAccessible* found = matches->len > 0 ? g_array_index(matches, AtspiAccessible*, 0) : nullptr;
            for (guint i = 1; i < matches->len; ++i) g_object_unref(g_array_index(matches, AtspiAccessible*, i));
            g_array_free(matches, TRUE);
            return found;
        }
    }
    std::vector<AtspiAccessible*> stack{static_cast<AtspiAccessible*>(g_object_ref(window))};
    AtspiAccessible* found = nullptr;
    for (int seen = 0; !stack.empty() && seen < searchBudget; ++seen) {
        AtspiAccessible* a = stack.back();
        stack.pop_back();
        if (!found && hasState(a, ATSPI_STATE_FOCUSED)) {
            found = a;
            break;
        }
        gint count = atspi_accessible_get_child_count(a, &error);
        if (failed(error)) {
            count = 0;
            complete = false;
        }
        for (gint i = count - 1; i >= 0; --i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(a, i, &error);
            if (failed(error) || !child) {
                complete = false;
                continue;
            }
            stack.push_back(child);
        }
        g_object_unref(a);
    }
    if (!found && !stack.empty()) complete = false; // the budget ran out
    for (AtspiAccessible* a : stack) g_object_unref(a);
    return found;
}
} // namespace

bool AtspiAccessibility::connect() {
    if (tried_) return connected_;
    tried_ = true;
    // Without a session bus libdbus would start one of its own for the X display; use
    // the accessibility bus only where the desktop published one.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !std::getenv("AT_SPI_BUS_ADDRESS")) {
        bool published = false;
        if (Display* d = XOpenDisplay(display_.empty() ? nullptr : display_.c_str())) {
            Atom bus = XInternAtom(d, "AT_SPI_BUS", True);
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (bus != None && XGetWindowProperty(d, DefaultRootWindow(d), bus, 0, 1024, False, AnyPropertyType, &type,
                                                  &format, &count, &after, &data) == Success)
                published = type != None && count > 0;
            if (data) XFree(data);
            XCloseDisplay(d);
        }
        if (!published) {
            if (std::getenv("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: no accessibility bus\n");
            return false;
        }
    }
    if (atspi_init() > 1) return false;
    atspi_set_timeout(messagingTimeoutMs, messagingTimeoutMs);
    connected_ = true;
    return true;
}

std::optional<ElementRef> AtspiAccessibility::focusedElement() {
    // Without an accessibility bus nothing can ever be known to hold the focus.
    if (!connect()) return ElementRef{};
    // Deliver what the bus queued since the last check (cache updates, events), so the
    // connection's backlog stays small and no stale state is read.
    for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    // An application that does not answer in time may be the one with the focus: then
    // the answer is unknown, not "nothing".
    GError* error = nullptr;
    Owned<AtspiAccessible> desktop{atspi_get_desktop(0)};
    if (!desktop) return std::nullopt;
    gint apps = atspi_accessible_get_child_count(desktop.p, &error);
    if (failed(error)) return std::nullopt;
    bool complete = true;
    for (gint i = 0; i < apps; ++i) {
        Owned<AtspiAccessible> app{atspi_accessible_get_child_at_index(desktop.p, i, &error)};
        if (failed(error) || !app) {
            complete = false;
            continue;
        }
        gint windows = atspi_accessible_get_child_count(app.p, &error);
        if (failed(error)) {
            complete = false;
            continue;
        }
        for (gint j = 0; j < windows; ++j) {
            Owned<AtspiAccessible> window{atspi_accessible_get_child_at_index(app.p, j, &error)};
            if (failed(error) || !window) {
                complete = false;
                continue;
            }
            if (!hasState(window.p, ATSPI_STATE_ACTIVE)) continue;
            if (AtspiAccessible* focused = focusedIn(window.p, complete))
                return std::make_shared<AtspiElement>(focused);
        }
    }
    if (!complete) return std::nullopt;
    return ElementRef{};
}

std::optional<AccessibleRole> AtspiAccessibility::role(const ElementRef& element) {
    AtspiAccessible* a = accessibleOf(element);
    if (!a) return std::nullopt;
    GError* error = nullptr;
    AtspiRole role = atspi_accessible_get_role(a, &error);
    if (failed(error)) return std::nullopt;
    switch (role) {
    case ATSPI_ROLE_PASSWORD_TEXT: return AccessibleRole::secureTextField;
    case ATSPI_ROLE_ENTRY: return AccessibleRole::textField; // search entries are entries too
    case ATSPI_ROLE_TEXT: return AccessibleRole::textArea;
    case ATSPI_ROLE_COMBO_BOX: return AccessibleRole::comboBox;
    default: return AccessibleRole::other;
    }
}

std::optional<Rect> AtspiAccessibility::selectionBounds(const ElementRef& element) {
    AtspiAccessible* a = accessibleOf(element);
    if (!a) return std::nullopt;
    Owned<AtspiText> text{atspi_accessible_get_text_iface(a)};
    if (!text) return std::nullopt;
    GError* error = nullptr;
    gint selections = atspi_text_get_n_selections(text.p, &error);
    if (failed(error)) selections = 0;
    if (selections > 0) {
        AtspiRange* range = atspi_text_get_selection(text.p, 0, &error);
        if (!failed(error) && range) {
            int start = range->start_offset, end = range->end_offset;
            g_free(range);
            if (end > start) {
                auto r = rectOf(atspi_text_get_range_extents(text.p, start, end, ATSPI_COORD_TYPE_SCREEN, &error));
                if (!failed(error) && r && r->height > 0) return r;
            }
        }
    }
    // No selection: the caret's character, or the one before it at the end of the text.
    gint caret = atspi_text_get_caret_offset(text.p, &error);
    if (failed(error) || caret < 0) return std::nullopt;
    for (gint offset : {caret, caret - 1}) {
        if (offset < 0) break;
        auto r = rectOf(atspi_text_get_character_extents(text.p, offset, ATSPI_COORD_TYPE_SCREEN, &error));
        if (failed(error)) return std::nullopt;
        if (r && r->height > 0) return r;
    }
    return std::nullopt;
}

std::optional<Rect> AtspiAccessibility::frame(const ElementRef& element) {
    AtspiAccessible* a = accessibleOf(element);
    if (!a) return std::nullopt;
    Owned<AtspiComponent> component{atspi_accessible_get_component_iface(a)};
    if (!component) return std::nullopt;
    GError* error = nullptr;
    auto r = rectOf(atspi_component_get_extents(component.p, ATSPI_COORD_TYPE_SCREEN, &error));
    if (failed(error)) return std::nullopt;
    return r;
}

} // namespace hb
