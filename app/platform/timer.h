// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace halvek {

// Handle of a delayed or repeating job on the main thread. Cancelling is idempotent;
// copies share the same job. A default handle refers to nothing. A one-shot job is no
// longer pending once it has started.
class Timer {
public:
    Timer() = default;
    explicit Timer(std::shared_ptr<bool> cancelled) : cancelled_(std::move(cancelled)) {}
    void cancel() const {
        if (cancelled_) *cancelled_ = true;
    }
    bool pending() const { return cancelled_ && !*cancelled_; }

private:
    std::shared_ptr<bool> cancelled_;
};

} // namespace halvek
