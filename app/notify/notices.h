// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace halvek {

class NotificationCenter;
class Preferences;
class Scheduler;

// The decisions taken on every host-state change: an update notice once per version
// (remembered across runs in "updateNotified"), and a connection notice per newly listed
// connection when "notify" is on, at most one per device every 120 seconds.
class Notices {
public:
    Notices(NotificationCenter& center, Preferences& preferences, Scheduler& scheduler);
    ~Notices();

    void stateChanged(const std::optional<HostState>& old, const HostState& now);

    // Device key -> time of its last connection notice, for this run only.
    const std::map<std::string, double>& notified() const { return notified_; }

private:
    NotificationCenter& center_;
    Preferences& preferences_;
    Scheduler& scheduler_;
    std::map<std::string, double> notified_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace halvek
