// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_display_configurator.h"

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_randr_state.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <map>

namespace hb {

namespace {

struct CrtcPlan {
    RRMode mode = None;
    int x = 0, y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    double sx = 1, sy = 1; // framebuffer pixels per output pixel
    int modeWidth = 0, modeHeight = 0;

    bool on() const { return mode != None; }
    bool sideways() const { return rotation & (RR_Rotate_90 | RR_Rotate_270); }
    int width() const { return int(std::lround((sideways() ? modeHeight : modeWidth) * sx)); }
    int height() const { return int(std::lround((sideways() ? modeWidth : modeHeight) * sy)); }
    bool operator==(const CrtcPlan&) const = default;
};

using Plan = std::map<RRCrtc, CrtcPlan>;

double fixedToDouble(XFixed f) { return double(f) / 65536.0; }

Plan readPlan(Display* display, X11RandrState& state) {
    Plan plan;
    for (RRCrtc c : state.crtcs()) {
        auto* info = state.crtc(c);
        if (!info) continue;
        CrtcPlan p;
        p.mode = info->mode;
        p.x = info->x;
        p.y = info->y;
        p.rotation = info->rotation ? info->rotation : RR_Rotate_0;
        p.outputs.assign(info->outputs, info->outputs + info->noutput);
        if (auto* m = state.mode(info->mode)) {
            p.modeWidth = int(m->width);
            p.modeHeight = int(m->height);
        }
        XRRCrtcTransformAttributes* attributes = nullptr;
        if (XRRGetCrtcTransform(display, c, &attributes) && attributes) {
            p.sx = fixedToDouble(attributes->currentTransform.matrix[0][0]);
            p.sy = fixedToDouble(attributes->currentTransform.matrix[1][1]);
            if (p.sx <= 0) p.sx = 1;
            if (p.sy <= 0) p.sy = 1;
            XFree(attributes);
        }
        plan[c] = p;
    }
    return plan;
}

RRCrtc crtcShowing(const Plan& plan, RROutput output) {
    for (auto& [c, p] : plan)
        if (std::find(p.outputs.begin(), p.outputs.end(), output) != p.outputs.end()) return c;
    return 0;
}

XTransform scaling(double sx, double sy) {
    XTransform t{};
    t.matrix[0][0] = XDoubleToFixed(sx);
    t.matrix[1][1] = XDoubleToFixed(sy);
    t.matrix[2][2] = XDoubleToFixed(1);
    return t;
}

bool setCrtc(Display* display, XRRScreenResources* resources, RRCrtc c, const CrtcPlan& p) {
    std::vector<RROutput> outputs = p.outputs;
    Status s = p.on() ? XRRSetCrtcConfig(display, resources, c, CurrentTime, p.x, p.y, p.mode, p.rotation,
                                         outputs.data(), int(outputs.size()))
                      : XRRSetCrtcConfig(display, resources, c, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
    return s == RRSetConfigSuccess;
}

void setTransform(Display* display, RRCrtc c, double sx, double sy) {
    XTransform t = scaling(sx, sy);
    const char* filter = (sx == 1 && sy == 1) ? "nearest" : "bilinear";
    XRRSetCrtcTransform(display, c, &t, const_cast<char*>(filter), nullptr, 0);
}

class X11Configuration final : public DisplayConfiguration {
public:
    X11Configuration(X11DisplayConfigurator& owner, X11Connection& x) : owner_(owner), x_(x) {}
    ~X11Configuration() override { open_ = false; }

    bool setMode(DisplayID id, const DisplayMode& mode) override {
        if (!open_) return false;
        X11RandrState state(x_.display(), x_.root());
        auto* output = state.output(id);
        if (!output) return false;
        bool offered = false;
        for (int i = 0; i < output->nmode; ++i) offered |= output->modes[i] == RRMode(mode.handle);
        if (!offered) return false;
        changes_.push_back({X11DisplayConfigurator::Change::Kind::mode, RROutput(id), RRMode(mode.handle), 0, 0, 0});
        return true;
    }
    bool setMirror(DisplayID id, DisplayID master) override {
        if (!open_ || !known(id) || (master && !known(master))) return false;
        changes_.push_back({X11DisplayConfigurator::Change::Kind::mirror, RROutput(id), 0, RROutput(master), 0, 0});
        return true;
    }
    bool setOrigin(DisplayID id, int32_t x, int32_t y) override {
        if (!open_ || !known(id)) return false;
        changes_.push_back({X11DisplayConfigurator::Change::Kind::origin, RROutput(id), 0, 0, x, y});
        return true;
    }
    bool complete() override {
        if (!open_) return false;
        open_ = false;
        return owner_.apply(changes_);
    }
    void cancel() override { open_ = false; }

private:
    bool known(DisplayID id) {
        X11RandrState state(x_.display(), x_.root());
        return state.output(id) != nullptr;
    }

    X11DisplayConfigurator& owner_;
    X11Connection& x_;
    std::vector<X11DisplayConfigurator::Change> changes_;
    bool open_ = true;
};

// Brings `plan` into force from `before`; false at the first refusal.
bool applyPlan(Display* display, X11RandrState& state, const Plan& before, Plan& plan) {
    using namespace std;
    vector<RRCrtc> changed;
    for (auto& [c, p] : plan)
        if (!(before.at(c) == p)) changed.push_back(c);
    if (changed.empty()) return true;

    X11ErrorTrap trap(display);
    // Try the scaling first: drivers without transform support refuse it at once.
    for (RRCrtc c : changed) {
        CrtcPlan& p = plan[c];
        if (!p.on() || (p.sx == 1 && p.sy == 1)) continue;
        setTransform(display, c, p.sx, p.sy);
        if (trap.failed()) {
            trap.reset();
            p.sx = p.sy = 1;
        }
    }

    int width = 0, height = 0;
    for (auto& [c, p] : plan)
        if (p.on()) {
            width = max(width, p.x + p.width());
            height = max(height, p.y + p.height());
        }
    int minW, minH, maxW, maxH;
    XRRGetScreenSizeRange(display, DefaultRootWindow(display), &minW, &minH, &maxW, &maxH);
    width = clamp(width, minW, maxW);
    height = clamp(height, minH, maxH);

    for (RRCrtc c : changed)
        if (before.at(c).on() && !setCrtc(display, state.resources(), c, CrtcPlan{})) return false;
    // Xlib's screen size is only updated by events we may not read: ask the server.
    Window root;
    int gx, gy;
    unsigned int currentW = 0, currentH = 0, border, depth;
    XGetGeometry(display, DefaultRootWindow(display), &root, &gx, &gy, &currentW, &currentH, &border, &depth);
    if (width != int(currentW) || height != int(currentH)) {
        // Keep the screen's density as it was when the connection opened.
        int screen = DefaultScreen(display);
        double mmPerPixel = DisplayWidth(display, screen)
                                ? double(DisplayWidthMM(display, screen)) / DisplayWidth(display, screen)
                                : 25.4 / 96;
        XRRSetScreenSize(display, DefaultRootWindow(display), width, height, int(lround(width * mmPerPixel)),
                         int(lround(height * mmPerPixel)));
        if (trap.failed()) return false;
    }
    for (RRCrtc c : changed) {
        const CrtcPlan& p = plan[c];
        if (!p.on()) continue;
        // Servers without transform support refuse even the identity: only send a change.
        const CrtcPlan& was = before.at(c);
        if (p.sx != was.sx || p.sy != was.sy) {
            setTransform(display, c, p.sx, p.sy);
            if (trap.failed()) trap.reset();
        }
        if (!setCrtc(display, state.resources(), c, p) || trap.failed()) return false;
    }
    return true;
}

} // namespace

std::unique_ptr<DisplayConfiguration> X11DisplayConfigurator::begin() {
    X11RandrState state(x_.display(), x_.root());
    if (!state.ok()) return nullptr;
    return std::make_unique<X11Configuration>(*this, x_);
}

bool X11DisplayConfigurator::turnOff(RROutput output) {
    return apply({{Change::Kind::off, output, 0, 0, 0, 0}});
}

bool X11DisplayConfigurator::apply(const std::vector<Change>& changes) {
    Display* display = x_.display();
    if (guard_) guard_->touch(X11RestoreGuard::Touched::arrangement);
    XGrabServer(display);
    bool ok = false;
    {
        X11RandrState state(display, x_.root());
        if (state.ok()) {
            Plan before = readPlan(display, state);
            Plan plan = before;
            ok = true;
            std::vector<std::pair<RROutput, RROutput>> mirrors;
            for (const Change& change : changes) {
                RRCrtc c = crtcShowing(plan, change.output);
                switch (change.kind) {
                case Change::Kind::mode: {
                    if (!c) {
                        // A display being switched on: a free CRTC it can use, right of the others.
                        auto* info = state.output(change.output);
                        for (int i = 0; info && i < info->ncrtc && !c; ++i)
                            if (plan.count(info->crtcs[i]) && !plan[info->crtcs[i]].on() &&
                                plan[info->crtcs[i]].outputs.empty())
                                c = info->crtcs[i];
                        if (!c) {
                            ok = false;
                            break;
                        }
                        int right = 0;
                        for (auto& [other, p] : plan)
                            if (p.on()) right = std::max(right, p.x + p.width());
                        plan[c] = CrtcPlan{};
                        plan[c].x = right;
                        plan[c].outputs = {change.output};
                    }
                    auto* m = state.mode(change.mode);
                    if (!m) {
                        ok = false;
                        break;
                    }
                    plan[c].mode = change.mode;
                    plan[c].modeWidth = int(m->width);
                    plan[c].modeHeight = int(m->height);
                    break;
                }
                case Change::Kind::origin:
                    if (!c) ok = false;
                    else {
                        plan[c].x = change.x;
                        plan[c].y = change.y;
                    }
                    break;
                case Change::Kind::mirror:
                    // An output that is off mirrors nothing: ending its mirroring is done.
                    if (!c) ok = change.master == 0;
                    else mirrors.push_back({change.output, change.master});
                    break;
                case Change::Kind::off:
                    if (c) plan[c] = CrtcPlan{};
                    break;
                }
                if (!ok) break;
            }
            // Mirrors last, so they follow their master's final origin.
            for (auto [output, master] : mirrors) {
                if (!ok) break;
                CrtcPlan& p = plan[crtcShowing(plan, output)];
                p.sx = p.sy = 1;
                if (master == 0) continue;
                RRCrtc m = crtcShowing(plan, master);
                if (!m) {
                    ok = false;
                    break;
                }
                p.x = plan[m].x;
                p.y = plan[m].y;
                if (p.modeWidth && p.modeHeight) {
                    p.sx = double(plan[m].width()) / (p.sideways() ? p.modeHeight : p.modeWidth);
                    p.sy = double(plan[m].height()) / (p.sideways() ? p.modeWidth : p.modeHeight);
                }
            }
            if (ok) {
                // The arrangement keeps its top-left corner at the root window's origin,
                // also when a display left of or above the others goes.
                int minX = INT32_MAX, minY = INT32_MAX;
                for (auto& [c, p] : plan)
                    if (p.on()) {
                        minX = std::min(minX, p.x);
                        minY = std::min(minY, p.y);
                    }
                if (minX == INT32_MAX) minX = minY = 0;
                for (auto& [c, p] : plan)
                    if (p.on()) {
                        p.x -= minX;
                        p.y -= minY;
                    }
                ok = applyPlan(display, state, before, plan);
                if (!ok) {
                    // Put back what was in force before the refusal.
                    X11RandrState fresh(display, x_.root());
                    Plan now = readPlan(display, fresh);
                    Plan back = before;
                    applyPlan(display, fresh, now, back);
                }
            }
        }
    }
    XUngrabServer(display);
    XSync(display, False);
    changed();
    return ok;
}

} // namespace hb
