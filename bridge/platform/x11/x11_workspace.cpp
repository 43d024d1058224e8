// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_workspace.h"

#include "platform/linux/entry_launch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace hb {

namespace fs = std::filesystem;

namespace {

// Reads a format-32 property of the requested type from window w as a list of numbers. It returns
// an empty list when the request fails, the property is missing, or it has a different format. At
// most 4096 32-bit units are requested from offset 0, and any remainder reported in `after` is
// ignored.
std::vector<unsigned long> cardinals(Display* d, Window w, Atom property, Atom type) {
    std::vector<unsigned long> out;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actual, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        auto* values = reinterpret_cast<unsigned long*>(data); // format 32 comes as longs
        out.assign(values, values + count);
    }
    // Xlib can hand back data even when the format check above rejects it, so the buffer is freed
    // on every path.
    if (data) XFree(data);
    return out;
}

} // namespace

// theme_ reads entries_.dataDirs() while it is being built, which works only because entries_ is
// declared before theme_ in the class, so entries_ is constructed first; reordering those members
// would break this.
X11Workspace::X11Workspace(X11Connection& x, Queue& main, const Environment& env)
    : x_(x),
      main_(main),
      entries_(env),
      theme_(entries_.dataDirs(), settingStrings("org.gnome.desktop.interface", "icon-theme", false)) {}

// When no file manager entry is known, the result is a default InstalledApplication;
// refreshIfStale runs first so newly installed entries can count.
InstalledApplication X11Workspace::fileManager() {
    entries_.refreshIfStale();
    auto entry = entries_.fileManager();
    if (!entry) return {};
    return {entry->id, entry->name, entry->path};
}

std::vector<InstalledApplication> X11Workspace::installedApplications() {
    entries_.refreshIfStale();
    return entries_.listed();
}

nlohmann::json X11Workspace::keptApplications() {
    entries_.refreshIfStale();
    // The favourite-apps setting is read anew on every call, and dockItems turns those ids into
    // the Dock's JSON.
    return entries_.dockItems(settingStrings("org.gnome.shell", "favorite-apps", true));
}

// Candidates come from the window manager's _NET_CLIENT_LIST on the root, or from the root's
// children when that list is empty.
std::vector<X11Workspace::TopWindow> X11Workspace::topWindows() {
    Display* d = x_.display();
    Window root = x_.root();
    std::vector<Window> candidates;
    Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
    for (unsigned long w : cardinals(d, root, clientList, XA_WINDOW)) candidates.push_back(Window(w));
    if (candidates.empty()) {
        // No window manager keeps a list: the mapped children of the root are the windows.
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, root, &rootReturn, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes a;
                // Windows that are unmapped, override-redirect (menus, tooltips) or InputOnly are
                // skipped, since they are not application windows.
                if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && !a.override_redirect &&
                    a.c_class == InputOutput)
                    candidates.push_back(children[i]);
            }
        }
        if (children) XFree(children);
    }
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    std::vector<TopWindow> out;
    for (Window w : candidates) {
        TopWindow t;
        t.id = w;
        auto pid = cardinals(d, w, pidAtom, XA_CARDINAL);
        // Only the first value of _NET_WM_PID is used; without the property the pid stays 0.
        if (!pid.empty()) t.pid = pid_t(pid[0]);
        XClassHint hint{nullptr, nullptr};
        if (XGetClassHint(d, w, &hint)) {
            if (hint.res_name) t.resName = hint.res_name;
            if (hint.res_class) t.resClass = hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // A window with no pid, class or name could not be matched to any entry, so it is dropped.
        if (t.pid > 0 || !t.resClass.empty() || !t.resName.empty()) out.push_back(t);
    }
    return out;
}

Window X11Workspace::activeWindow() {
    Display* d = x_.display();
    auto active = cardinals(d, x_.root(), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW);
    // A _NET_ACTIVE_WINDOW of 0 means nothing is active, so that case falls through to the focus
    // search as if the property were missing.
    if (!active.empty() && active[0] != 0) return Window(active[0]);
    // Without a window manager: the top-level window that holds the input focus.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    Window root = x_.root();
    // Climbs from the focused window to the ancestor whose parent is the root. For example, focus
    // on a child C of top-level T: C's parent is T, not the root, so focus becomes T; T's parent
    // is the root, so T is returned. None, PointerRoot, the root itself, or a failed query give 0.
    while (focus != None && focus != PointerRoot && focus != root) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, focus, &rootReturn, &parent, &children, &count)) return 0;
        // Only the parent is needed, so the child list is released right away.
        if (children) XFree(children);
        if (parent == root) return focus;
        focus = parent;
    }
    return 0;
}

std::optional<DesktopEntry> X11Workspace::entryFor(const TopWindow& w) {
    // Matching order is: the record of a process started by open(), then the window's class and
    // name, then a lookup by process. A recorded id that no longer finds an entry falls through to
    // the later steps.
    if (auto it = launched_.find(w.pid); w.pid > 0 && it != launched_.end())
        if (auto e = entries_.find(it->second)) return e;
    if (auto e = entries_.forWindowClass({w.resClass, w.resName})) return e;
    return entryOfProcess(entries_, w.pid);
}

// Produces one application per pid, and one per window without a pid. For windows A (pid 7), B
// (pid 7, active) and C (no pid), the result is [pid 7 active, pid 0 inactive].
std::vector<RunningApplication> X11Workspace::runningApplications() {
    entries_.refreshIfStale();
    Window active = activeWindow();
    std::vector<RunningApplication> out;
    std::map<pid_t, size_t> byPid;
    for (const TopWindow& w : topWindows()) {
        if (w.pid > 0) {
            if (auto it = byPid.find(w.pid); it != byPid.end()) {
                // A later window of a pid already listed only adds to that application's active
                // flag.
                out[it->second].active = out[it->second].active || w.id == active;
                continue;
            }
            // The index is recorded before push_back, so out.size() is the position this
            // application is about to take.
            byPid[w.pid] = out.size();
        }
        RunningApplication app;
        app.pid = w.pid;
        app.active = w.id == active;
        if (auto e = entryFor(w)) {
            app.id = e->id;
            app.path = e->path;
            if (!e->name.empty()) app.name = e->name;
            app.regular = !e->noDisplay;
        }
        out.push_back(std::move(app));
    }
    return out;
}

std::vector<Window> X11Workspace::windowsOf(const RunningApplication& app) {
    std::vector<Window> out;
    for (const TopWindow& w : topWindows()) {
        // If the application has a pid, only that pid's windows are considered. Otherwise only
        // windows without a pid are considered.
        if (app.pid > 0 ? w.pid != app.pid : w.pid > 0) continue;
        auto e = entryFor(w);
        // A window is kept when its entry's id, or no value if no entry is found, compares equal
        // to app.id.
        if ((e ? std::optional<std::string>(e->id) : std::nullopt) == app.id) out.push_back(w.id);
    }
    return out;
}

bool X11Workspace::exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload turns filesystem errors into false instead of an exception. An empty
    // path is false.
    return !path.empty() && fs::exists(path, ec);
}

std::optional<std::string> X11Workspace::applicationPath(const std::string& id) {
    entries_.refreshIfStale();
    auto entry = entries_.find(id);
    if (!entry) return std::nullopt;
    return entry->path;
}

void X11Workspace::open(const std::string& path, std::function<void()> done) {
    // The started pid is recorded against its entry id so entryFor can find that process's
    // windows. The callback handed over removes the pid from launched_ when it is called with that
    // pid.
    if (auto started = launchAndCollect(path, entries_, main_, [this](pid_t pid) { launched_.erase(pid); }))
        launched_[started->pid] = started->id;
    // done is queued on the main queue whether or not the launch succeeded.
    main_.async(done);
}

void X11Workspace::terminate(const RunningApplication& app) {
    Display* d = x_.display();
    Atom netClose = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    auto supported = cardinals(d, x_.root(), XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM);
    // The window manager route is used only if _NET_SUPPORTED lists _NET_CLOSE_WINDOW.
    bool managerCloses = std::find(supported.begin(), supported.end(), netClose) != supported.end();
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    for (Window w : windowsOf(app)) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.format = 32;
        if (managerCloses) {
            e.xclient.window = w;
            e.xclient.message_type = netClose;
            e.xclient.data.l[0] = CurrentTime;
            e.xclient.data.l[1] = 2; // asked on the user's behalf
            // The request goes to the root with the substructure masks, where a window manager
            // receives client messages of this kind.
            XSendEvent(d, x_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            continue;
        }
        // Without a window manager, ask the window ourselves as one would.
        Atom* list = nullptr;
        int count = 0;
        bool asks = false;
        if (XGetWMProtocols(d, w, &list, &count)) {
            asks = std::find(list, list + count, deleteWindow) != list + count;
            XFree(list);
        }
        // A window that does not take part in WM_DELETE_WINDOW is left open; nothing is killed.
        if (!asks) continue;
        e.xclient.window = w;
        e.xclient.message_type = protocols;
        e.xclient.data.l[0] = long(deleteWindow);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
    }
    // Flushes so the queued requests leave now, since no reply is awaited.
    XFlush(d);
}

void X11Workspace::hide(const RunningApplication& app) {
    Display* d = x_.display();
    // Every window is iconified against the display's default screen.
    for (Window w : windowsOf(app)) XIconifyWindow(d, w, DefaultScreen(d));
    XFlush(d);
}

std::optional<IconImage> X11Workspace::icon(const std::string& path, int size) {
    // The entry is loaded straight from `path` rather than looked up through entries_. A missing
    // entry, an empty Icon key, or no theme file each give no image.
    auto entry = DesktopEntry::load(path);
    if (!entry || entry->icon.empty()) return std::nullopt;
    auto file = theme_.find(entry->icon, size);
    if (!file) return std::nullopt;
    return IconTheme::render(*file, size);
}

} // namespace hb
