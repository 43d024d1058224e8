// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/accessibility.h"
#include "platform/permissions.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"
#include "runtime/runtime.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace hb {

// Tells the server whether the focused element is a text field, a password field or
// neither, where its caret line sits on the target display, and when the device should
// raise its keyboard. Public members are called on the main thread; every accessibility
// query runs on the serial "focus" queue.
class FocusWatcher final : public FocusControl {
public:
    FocusWatcher(Runtime& runtime, Accessibility& accessibility, Permissions& permissions, DisplayControl& displays,
                 Emitter& out);
    ~FocusWatcher() override;

    // Wired after construction: the pointer comes later in start-up order.
    void attach(PointerControl* pointer) { pointer_ = pointer; }

    void watch(bool on) override;
    void afterClick() override;
    // One check on the focus queue; `again` marks a check caused by a click.
    void check(bool again);

    // Kind of an element with this role: "secure", "text" or "".
    static std::string kindOf(std::optional<AccessibleRole> role);
    // The caret line as a fraction of `display`'s height, from the caret's line bounds
    // or, failing those, from the element's frame.
    static std::optional<double> lineIn(std::optional<Rect> selection, std::optional<Rect> frame, Rect display);
    // "text", "text|17": what a repeated message is recognised by.
    static std::string messageKey(const std::string& kind, std::optional<double> y);

private:
    struct Result {
        std::string kind;
        std::optional<double> y;
        bool again = false;
        bool changed = false;
        bool raise = false;
        std::string key;
        bool unknown = false;           // the service could not be asked: nothing to tell
        std::optional<double> settling; // nothing focused after a field, not yet for long:
                                        // seconds until it counts
    };

    // Hands one check to the focus queue; `done` runs on the main thread with its result.
    void dispatch(bool again, std::function<void()> done);
    // On the focus queue.
    Result examine(bool trusted, bool again, Rect display);
    // On the main thread.
    void deliver(const Result& result);

    Runtime& runtime_;
    Accessibility& accessibility_;
    Permissions& permissions_;
    DisplayControl& displays_;
    Emitter& out_;
    PointerControl* pointer_ = nullptr;

    // Main thread.
    Timer timer_;
    Timer clickChecks_[2];
    Timer settleCheck_;
    bool settling_ = false; // settleCheck_ is on its way
    std::optional<std::string> last_;
    bool watching_ = false;
    bool tickBusy_ = false; // a timer's check is still on the focus queue

    // Focus queue.
    std::set<int32_t> opened_;
    ElementRef lastField_;
    std::optional<Point> clickAt_;
    std::optional<double> unfocusedSince_; // first check that found nothing after a field

    // Last, so it stops first and no job outlives the fields above.
    std::unique_ptr<Queue> queue_;
};

} // namespace hb
