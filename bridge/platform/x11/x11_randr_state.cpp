// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_randr_state.h"

#include <X11/Xatom.h>

namespace hb {

void markSpare(Display* display, RROutput output) {
    Atom inUse = XInternAtom(display, virtualOutputProperty, True);
    if (inUse != None) XRRDeleteOutputProperty(display, output, inUse);
    Atom spare = XInternAtom(display, spareOutputProperty, False);
    long one = 1;
    XRRChangeOutputProperty(display, output, spare, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&one), 1);
}

X11RandrState::X11RandrState(Display* display, Window root) : display_(display), root_(root) {
    int event, error;
    if (XRRQueryExtension(display_, &event, &error)) resources_ = XRRGetScreenResourcesCurrent(display_, root_);
}

X11RandrState::~X11RandrState() {
    for (auto& [id, info] : outputs_)
        if (info) XRRFreeOutputInfo(info);
    for (auto& [id, info] : crtcs_)
        if (info) XRRFreeCrtcInfo(info);
    if (resources_) XRRFreeScreenResources(resources_);
}

std::vector<RROutput> X11RandrState::outputs() const {
    if (!resources_) return {};
    return {resources_->outputs, resources_->outputs + resources_->noutput};
}

std::vector<RRCrtc> X11RandrState::crtcs() const {
    if (!resources_) return {};
    return {resources_->crtcs, resources_->crtcs + resources_->ncrtc};
}

XRROutputInfo* X11RandrState::output(RROutput id) {
    if (!resources_ || id == 0) return nullptr;
    auto it = outputs_.find(id);
    if (it != outputs_.end()) return it->second;
    XRROutputInfo* info = nullptr;
    for (RROutput o : outputs())
        if (o == id) info = XRRGetOutputInfo(display_, resources_, id);
    outputs_[id] = info;
    return info;
}

XRRCrtcInfo* X11RandrState::crtc(RRCrtc id) {
    if (!resources_ || id == 0) return nullptr;
    auto it = crtcs_.find(id);
    if (it != crtcs_.end()) return it->second;
    XRRCrtcInfo* info = nullptr;
    for (RRCrtc c : crtcs())
        if (c == id) info = XRRGetCrtcInfo(display_, resources_, id);
    crtcs_[id] = info;
    return info;
}

const XRRModeInfo* X11RandrState::mode(RRMode id) const {
    if (!resources_) return nullptr;
    for (int i = 0; i < resources_->nmode; ++i)
        if (resources_->modes[i].id == id) return &resources_->modes[i];
    return nullptr;
}

RRCrtc X11RandrState::crtcOf(RROutput id) {
    auto* info = output(id);
    return info ? info->crtc : 0;
}

bool X11RandrState::hasProperty(RROutput id, const char* name) {
    Atom property = XInternAtom(display_, name, True);
    if (property == None) return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = XRRGetOutputProperty(display_, id, property, 0, 1, False, False, AnyPropertyType, &type, &format,
                                      &count, &after, &data) == Success &&
                 type != None && count > 0;
    if (data) XFree(data);
    return found;
}

DisplayMode X11RandrState::toDisplayMode(const XRRModeInfo& m) {
    double rate = 0;
    if (m.hTotal && m.vTotal) {
        double v = m.vTotal;
        if (m.modeFlags & RR_DoubleScan) v *= 2;
        if (m.modeFlags & RR_Interlace) v /= 2;
        rate = double(m.dotClock) / (double(m.hTotal) * v);
    }
    // X draws in pixels: one point is one pixel.
    return {double(m.width), double(m.height), int(m.width), int(m.height), rate, true, uint64_t(m.id)};
}

} // namespace hb
