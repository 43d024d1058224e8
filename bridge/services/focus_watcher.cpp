// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/focus_watcher.h"

#include <cmath>

namespace hb {

namespace {
constexpr double pollInterval = 0.3;
constexpr double clickSlack = 8;      // a click this close to a field still counts as inside
constexpr double tallField = 90;      // taller fields are taken as multi-line
constexpr double caretInTallField = 60;
constexpr double keySteps = 40;       // the caret must move 1/40 of the display to count as moved
// Focus on its way from one field to another passes through "nothing focused"; only
// nothing that lasts this long is reported, so one move gives one message.
constexpr double settleTime = 0.3;
} // namespace

FocusWatcher::FocusWatcher(Runtime& runtime, Accessibility& accessibility, Permissions& permissions,
                           DisplayControl& displays, Emitter& out)
    : runtime_(runtime),
      accessibility_(accessibility),
      permissions_(permissions),
      displays_(displays),
      out_(out),
      queue_(runtime.makeQueue("focus")) {}

FocusWatcher::~FocusWatcher() {
    timer_.cancel();
    for (auto& t : clickChecks_) t.cancel();
    settleCheck_.cancel();
}

std::string FocusWatcher::kindOf(std::optional<AccessibleRole> role) {
    if (!role) return "";
    switch (*role) {
    case AccessibleRole::secureTextField: return "secure";
    case AccessibleRole::textField:
    case AccessibleRole::textArea:
    case AccessibleRole::comboBox:
    case AccessibleRole::searchField: return "text";
    case AccessibleRole::other: break;
    }
    return "";
}

std::optional<double> FocusWatcher::lineIn(std::optional<Rect> selection, std::optional<Rect> frame, Rect display) {
    double c = 0;
    double x = 0;
    if (selection && selection->height > 0) {
        c = selection->maxY();
        x = selection->minX();
    } else if (frame && frame->height > 0) {
        c = frame->y + (frame->height <= tallField ? frame->height : caretInTallField);
        x = frame->minX();
    } else {
        return std::nullopt;
    }
    if (!(display.height > 0)) return std::nullopt;
    // A caret beside the display (on a neighbour at the same height) is not on it either.
    if (x < display.minX() || x > display.maxX()) return std::nullopt;
    double y = (c - display.minY()) / display.height;
    if (y < 0 || y > 1) return std::nullopt;
    return y;
}

std::string FocusWatcher::messageKey(const std::string& kind, std::optional<double> y) {
    if (!y) return kind;
    return kind + "|" + std::to_string(std::lround(*y * keySteps));
}

void FocusWatcher::watch(bool on) {
    timer_.cancel();
    settleCheck_.cancel();
    settling_ = false;
    watching_ = on;
    last_.reset();
    queue_->async([this] {
        lastField_.reset();
        unfocusedSince_.reset();
    });
    if (!on) return;
    timer_ = runtime_.main.every(pollInterval, [this] {
        // Queries that take their full time-out must not pile up behind each other.
        if (tickBusy_) return;
        tickBusy_ = true;
        dispatch(false, [this] { tickBusy_ = false; });
    });
    check(false);
}

void FocusWatcher::afterClick() {
    if (!watching_) return;
    Point at = pointer_ ? pointer_->pointerNow() : Point{};
    queue_->async([this, at] { clickAt_ = at; });
    clickChecks_[0] = runtime_.main.after(0.12, [this] { check(true); });
    clickChecks_[1] = runtime_.main.after(0.4, [this] { check(true); });
}

void FocusWatcher::check(bool again) { dispatch(again, nullptr); }

void FocusWatcher::dispatch(bool again, std::function<void()> done) {
    // The grant and the display are main-thread facts; the queue gets a copy.
    bool trusted = permissions_.accessibilityTrusted(false);
    Rect display = displays_.targetBounds();
    queue_->async([this, trusted, again, display, done = std::move(done)] {
        Result result = examine(trusted, again, display);
        runtime_.main.async([this, result, done] {
            if (done) done();
            deliver(result);
        });
    });
}

FocusWatcher::Result FocusWatcher::examine(bool trusted, bool again, Rect display) {
    ElementRef field;
    Result result;
    result.again = again;
    if (trusted) {
        if (auto pid = accessibility_.frontmostProcess(); pid && opened_.insert(*pid).second)
            accessibility_.openApplication(*pid);
        auto focused = accessibility_.focusedElement();
        std::optional<AccessibleRole> role;
        if (focused && *focused) role = accessibility_.role(*focused);
        if (!focused || (*focused && !role)) {
            result.unknown = true;
            return result;
        }
        result.kind = kindOf(role);
        if (!result.kind.empty()) field = *focused;
    }
    if (field) {
        unfocusedSince_.reset();
        auto selection = accessibility_.selectionBounds(field);
        std::optional<Rect> frame;
        if (!selection || !(selection->height > 0)) frame = accessibility_.frame(field);
        result.y = lineIn(selection, frame, display);
        result.changed = !lastField_ || !lastField_->same(*field);
        bool inside = false;
        if (again && clickAt_) {
            if (!frame) frame = accessibility_.frame(field);
            if (!frame) {
                inside = true; // a field we cannot measure gets the benefit of the doubt
            } else if (frame->width > 0 && frame->height > 0) {
                Rect grown{frame->x - clickSlack, frame->y - clickSlack, frame->width + 2 * clickSlack,
                           frame->height + 2 * clickSlack};
                inside = grown.contains(*clickAt_);
            }
        }
        result.raise = result.changed || inside;
    } else {
        result.kind = "";
        if (trusted && lastField_) {
            // Keep the field until nothing has lasted: if the same field comes back, it is
            // not new, and nothing is said in between.
            double now = runtime_.clock.now();
            if (!unfocusedSince_) unfocusedSince_ = now;
            double waited = now - *unfocusedSince_;
            if (waited < settleTime - 1e-6) { // a rounding error is no time left to wait
                result.settling = settleTime - waited;
                return result;
            }
        }
        unfocusedSince_.reset();
    }
    lastField_ = field;
    result.key = messageKey(result.kind, result.y);
    return result;
}

void FocusWatcher::deliver(const Result& result) {
    if (!watching_ || result.unknown) return;
    if (result.settling) {
        // Look again once it has lasted; the regular checks may come first.
        if (!settling_) {
            settling_ = true;
            settleCheck_ = runtime_.main.after(*result.settling, [this] {
                settling_ = false;
                check(false);
            });
        }
        return;
    }
    if (!result.again && !result.changed && last_ == result.key) return;
    last_ = result.key;
    Json message = {{"t", "focus"}, {"k", result.kind}, {"click", result.again}, {"raise", result.raise}};
    if (result.y) message["y"] = *result.y;
    out_.emitJSON(message);
}

} // namespace hb
