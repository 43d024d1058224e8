// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_displays.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace hb {

namespace {

std::vector<unsigned char> outputProperty(Display* display, RROutput output, Atom property) {
    std::vector<unsigned char> bytes;
    if (property == None) return bytes;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XRRGetOutputProperty(display, output, property, 0, 256, False, False, AnyPropertyType, &type, &format,
                             &count, &after, &data) == Success &&
        data) {
        if (type != None && format == 8) bytes.assign(data, data + count);
        else if (type != None) bytes.assign(1, 1); // present, whatever its format
        XFree(data);
    }
    return bytes;
}

double modeRefresh(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan) lines *= 2;
    if (mode.modeFlags & RR_Interlace) lines /= 2;
    if (mode.hTotal == 0 || lines == 0) return 0;
    return double(mode.dotClock) / (double(mode.hTotal) * lines);
}

} // namespace

std::string edidMonitorName(const unsigned char* edid, size_t size) {
    if (size < 128) return {};
    for (size_t at = 54; at + 18 <= 126; at += 18) {
        const unsigned char* d = edid + at;
        if (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0xFC) {
            std::string name;
            for (size_t i = 5; i < 18 && d[i] != 0x0A; ++i) name.push_back(char(d[i]));
            while (!name.empty() && name.back() == ' ') name.pop_back();
            return name;
        }
    }
    return {};
}

uint32_t edidVendor(const unsigned char* edid, size_t size) {
    if (size < 10) return 0;
    return (uint32_t(edid[8]) << 8) | edid[9];
}

X11Displays::X11Displays(Display* display, std::string displayName, Queue& main)
    : display_(display), displayName_(std::move(displayName)), main_(main) {
    int event, error, major = 0, minor = 0;
    randr_ = XRRQueryExtension(display_, &event, &error) && XRRQueryVersion(display_, &major, &minor) &&
             (major > 1 || (major == 1 && minor >= 3));
    if (!randr_ && std::getenv("OSTRANE_DEBUG"))
        std::fprintf(stderr, "hostbridge: no RandR 1.3 on the X server; the screen is one display\n");
}

X11Displays::~X11Displays() {
    if (watcher_.joinable()) {
        char stop = 1;
        (void)!write(wake_[1], &stop, 1);
        watcher_.join();
    }
    for (int fd : wake_)
        if (fd >= 0) close(fd);
}

const std::vector<X11Displays::Output>& X11Displays::outputs() {
    uint64_t now = generation_.load();
    if (now != readAt_) {
        readAt_ = now; // taken before reading: a change during the read marks it stale again
        read();
    }
    return outputs_;
}

void X11Displays::read() {
    outputs_.clear();
    primary_ = 0;
    Window root = DefaultRootWindow(display_);
    if (!randr_) {
        // The whole screen as one display, named by the root window.
        Output whole;
        whole.id = DisplayID(root);
        whole.name = "Screen";
        whole.connected = whole.active = true;
        whole.bounds = {0, 0, double(DisplayWidth(display_, DefaultScreen(display_))),
                        double(DisplayHeight(display_, DefaultScreen(display_)))};
        outputs_.push_back(whole);
        return;
    }
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(display_, root);
    if (!res) return;
    Atom edidAtom = XInternAtom(display_, RR_PROPERTY_RANDR_EDID, True);
    Atom virtualAtom = XInternAtom(display_, "HALVEK_VIRTUAL", True);
    for (int i = 0; i < res->noutput; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(display_, res, res->outputs[i]);
        if (!info) continue;
        Output out;
        out.id = DisplayID(res->outputs[i]);
        out.name.assign(info->name, size_t(info->nameLen));
        out.connected = info->connection == RR_Connected;
        if (info->crtc) {
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, res, info->crtc)) {
                if (crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
                    out.active = true;
                    out.bounds = {double(crtc->x), double(crtc->y), double(crtc->width), double(crtc->height)};
                    for (int m = 0; m < res->nmode; ++m)
                        if (res->modes[m].id == crtc->mode) out.refresh = modeRefresh(res->modes[m]);
                }
                XRRFreeCrtcInfo(crtc);
            }
        }
        XRRFreeOutputInfo(info);
        auto edid = outputProperty(display_, res->outputs[i], edidAtom);
        std::string monitor = edidMonitorName(edid.data(), edid.size());
        if (!monitor.empty()) out.name = monitor;
        out.vendor = edidVendor(edid.data(), edid.size());
        if (!outputProperty(display_, res->outputs[i], virtualAtom).empty()) out.vendor = virtualVendor;
        // An output without a mode shows nothing: it is not a display, whatever its
        // connection says (drivers may keep a switched-off output "connected").
        if (out.active) outputs_.push_back(out);
    }
    XRRFreeScreenResources(res);
    // A virtual display of ours is the master of every output placed at its origin: that
    // is how it is mirrored, scaled where the server can and unscaled where it cannot.
    for (const Output& v : outputs_) {
        if (!v.active || v.vendor != virtualVendor) continue;
        for (Output& o : outputs_)
            if (o.active && o.id != v.id && o.vendor != virtualVendor && o.bounds.x == v.bounds.x &&
                o.bounds.y == v.bounds.y)
                o.mirrors = v.id;
    }
    // Mirrors: an active output showing exactly the area of an earlier one.
    for (size_t i = 0; i < outputs_.size(); ++i) {
        if (!outputs_[i].active || outputs_[i].mirrors || outputs_[i].vendor == virtualVendor) continue;
        for (size_t j = 0; j < i; ++j) {
            if (outputs_[j].active && !outputs_[j].mirrors && outputs_[j].bounds == outputs_[i].bounds) {
                outputs_[i].mirrors = outputs_[j].id;
                break;
            }
        }
    }
    RROutput primary = XRRGetOutputPrimary(display_, root);
    for (const Output& o : outputs_)
        if (o.id == DisplayID(primary) && o.active) primary_ = o.mirrors ? o.mirrors : o.id;
}

const X11Displays::Output* X11Displays::find(DisplayID id) {
    for (const Output& o : outputs())
        if (o.id == id) return &o;
    return nullptr;
}

DisplayID X11Displays::mainDisplay() {
    const auto& all = outputs();
    if (primary_) return primary_;
    for (const Output& o : all)
        if (o.active && !o.mirrors) return o.id;
    return 0;
}

std::vector<DisplayID> X11Displays::onlineDisplays() {
    std::vector<DisplayID> ids;
    for (const Output& o : outputs()) ids.push_back(o.id);
    return ids;
}

std::vector<DisplayID> X11Displays::activeDisplays() {
    std::vector<DisplayID> ids;
    for (const Output& o : outputs())
        if (o.active && !o.mirrors) ids.push_back(o.id);
    return ids;
}

Rect X11Displays::bounds(DisplayID id) {
    const Output* o = find(id);
    return o && o->active ? o->bounds : Rect{};
}

Size X11Displays::pixelSize(DisplayID id) {
    Rect r = bounds(id);
    return {r.width, r.height}; // X has no backing scale: points are pixels
}

double X11Displays::refreshRate(DisplayID id) {
    const Output* o = find(id);
    return o ? o->refresh : 0;
}

DisplayID X11Displays::mirrorOf(DisplayID id) {
    const Output* o = find(id);
    return o ? o->mirrors : 0;
}

uint32_t X11Displays::vendor(DisplayID id) {
    const Output* o = find(id);
    return o ? o->vendor : 0;
}

std::vector<ScreenInfo> X11Displays::screens() {
    std::vector<ScreenInfo> list;
    for (const Output& o : outputs())
        if (o.active && !o.mirrors) list.push_back({o.id, o.name});
    return list;
}

void X11Displays::onReconfiguration(ReconfigurationHandler handler) {
    handlers_.push_back(std::move(handler));
    if (watcher_.joinable() || !randr_) return;
    // Subscribed before returning: a change made right after start-up, while the
    // watcher thread is still coming up, must not be missed.
    Display* events = XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str());
    if (!events) {
        if (std::getenv("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: cannot watch display changes\n");
        return;
    }
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(events, &eventBase, &errorBase) || pipe2(wake_, O_CLOEXEC) != 0) {
        XCloseDisplay(events);
        return;
    }
    XRRSelectInput(events, DefaultRootWindow(events),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask |
                       RROutputPropertyNotifyMask);
    XSync(events, False);
    watcher_ = std::thread([this, events, eventBase] { watch(events, eventBase); });
}

void X11Displays::watch(Display* events, int eventBase) {
    std::weak_ptr<int> alive = alive_;
    for (;;) {
        pollfd fds[2] = {{ConnectionNumber(events), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) break;
        if (fds[0].revents & (POLLERR | POLLHUP)) break;
        while (XPending(events)) {
            XEvent ev;
            XNextEvent(events, &ev);
            XRRUpdateConfiguration(&ev);
            DisplayID id = 0;
            if (ev.type == eventBase + RRScreenChangeNotify) {
                id = 0;
            } else if (ev.type == eventBase + RRNotify) {
                auto* n = reinterpret_cast<XRRNotifyEvent*>(&ev);
                if (n->subtype == RRNotify_OutputChange) id = DisplayID(reinterpret_cast<XRROutputChangeNotifyEvent*>(&ev)->output);
                else if (n->subtype == RRNotify_OutputProperty) id = DisplayID(reinterpret_cast<XRROutputPropertyNotifyEvent*>(&ev)->output);
            } else {
                continue;
            }
            generation_.fetch_add(1);
            main_.async([this, alive, id] {
                if (alive.expired()) return;
                // X has no "about to change": every notification is the change itself.
                for (auto& handler : handlers_) handler(id, 0);
            });
        }
    }
    XCloseDisplay(events);
}

} // namespace hb
