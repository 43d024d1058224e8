// SPDX-License-Identifier: GPL-3.0-or-later
#include "notify/notices.h"

#include "notify/notifier.h"
#include "platform/preferences.h"
#include "platform/scheduler.h"

#include <set>

namespace halvek {

Notices::Notices(NotificationCenter& center, Preferences& preferences, Scheduler& scheduler)
    : center_(center), preferences_(preferences), scheduler_(scheduler) {}

// Callbacks handed to Notifier::ask hold alive_ weakly and check it is still there and true, so an
// answer arriving after destruction never touches this object.
Notices::~Notices() { *alive_ = false; }

void Notices::stateChanged(const std::optional<HostState>& old, const HostState& now) {
    // Acts only when an update is present and differs from the previous state's one. The stored
    // version then limits the notice to once per version across runs.
    if (now.update && !(old && old->update && *old->update == *now.update)) {
        const HostUpdate update = *now.update;
        if (preferences_.stringValue("updateNotified") != update.version) {
            // Recorded before asking, so a refusal also counts as decided.
            preferences_.setString("updateNotified", update.version);
            std::weak_ptr<bool> alive = alive_;
            Notifier::ask(center_, [this, alive, update](bool granted) {
                auto a = alive.lock();
                // The notice is posted only when permission is granted.
                if (a && *a && granted) Notifier::updateAvailable(center_, update);
            });
        }
    }

    // Told whatever the notify setting says: someone may be trying to link.
    if (now.pinPaused && !(old && old->pinPaused)) {
        std::weak_ptr<bool> alive = alive_;
        Notifier::ask(center_, [this, alive](bool granted) {
            auto a = alive.lock();
            if (a && *a && granted) Notifier::pinLinkingPaused(center_);
        });
    }

    // Connection notices need a previous state. On the first state every listed client would look
    // new, so none is posted.
    if (!now.settings.notify || !old) return;
    std::set<int64_t> known;
    for (auto& client : old->clients) known.insert(client.id);
    for (auto& client : now.clients) {
        if (known.count(client.id)) continue;
        // The key is the device identifier when present, else the name.
        std::string key = client.device ? *client.device : client.name;
        double time = scheduler_.now();
        auto it = notified_.find(key);
        // A skipped notice does not reset the time. For example, a notice at 100 s and a reconnect
        // at 190 s (90 < 120) is skipped; a reconnect at 230 s is posted and recorded.
        if (it != notified_.end() && time - it->second < 120) continue;
        notified_[key] = time;
        Notifier::tabletConnected(center_, client);
    }
}

} // namespace halvek
