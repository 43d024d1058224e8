// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/observable.h"

#include <vector>

namespace halvek {

Observable::Subscription Observable::subscribe(std::function<void()> willChange) {
    long id = observers_->next++;
    observers_->list.emplace(id, std::move(willChange));
    std::weak_ptr<Observers> weak = observers_;
    return std::shared_ptr<void>(nullptr, [weak, id](void*) {
        if (auto observers = weak.lock()) observers->list.erase(id);
    });
}

void Observable::willChange() {
    // A copy, so an observer that drops another's subscription does not break the walk.
    std::vector<std::function<void()>> calls;
    calls.reserve(observers_->list.size());
    for (auto& [id, fn] : observers_->list) calls.push_back(fn);
    for (auto& fn : calls) fn();
}

} // namespace halvek
