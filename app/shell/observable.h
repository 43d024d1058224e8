// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <memory>

namespace halvek {

// Base of the observable models (HostModel, PairingModel, and the window's own).
//
// Observers are told *before* a field changes, once per assignment, on the main thread,
// synchronously from the setter. An observer that needs the new value (a widget that
// redraws) must therefore defer its work to the next turn of the main loop; an observer
// that only marks itself dirty can act at once. Observers must not subscribe or
// unsubscribe from inside the callback.
class Observable {
public:
    // Keeps a subscription alive; dropping it (or resetting it) unsubscribes.
    // It may outlive the model: then it does nothing.
    using Subscription = std::shared_ptr<void>;

    Observable() = default;
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    Subscription subscribe(std::function<void()> willChange);

protected:
    // Called by every setter before it assigns.
    void willChange();

private:
    struct Observers {
        long next = 0;
        std::map<long, std::function<void()>> list;
    };
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

} // namespace halvek
