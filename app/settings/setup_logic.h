// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"

#include <optional>
#include <string>

namespace halvek {

// The state of the first-run setup that is not drawn: what this application sees of the
// two permissions, when screen recording was last asked for, and for which missing
// combination the server was last restarted. Times are seconds on the scheduler's clock.
class SetupLogic {
public:
    SetupLogic(bool fresh, bool appAX, bool appScreen) : fresh_(fresh), appAX_(appAX), appScreen_(appScreen) {}

    bool fresh() const { return fresh_; }
    bool appAX() const { return appAX_; }
    bool appScreen() const { return appScreen_; }
    const std::string& restartedFor() const { return restartedFor_; }

    // The permissions as the server reports them; never granted in a fresh setup.
    bool ax(const std::optional<HostState>& state) const;
    bool screen(const std::optional<HostState>& state) const;

    // True when screen recording was asked for more than 12 seconds ago and neither the
    // server nor this application sees it yet: macOS then wants the app opened again.
    bool waitingForReopen(const std::optional<HostState>& state, double now) const;

    // "ax", "screen", "axscreen" or "": permissions this application has but the server
    // does not report (always "" in a fresh setup).
    std::string mismatchKey(const std::optional<HostState>& state) const;

    void askedForScreen(double now) { askedScreen_ = now; }

    // The once-a-second step with the current answers of the platform. True when the
    // server should be restarted now: each new combination restarts it once, and only
    // while a state is known.
    bool tick(bool appAX, bool appScreen, const std::optional<HostState>& state);

private:
    bool fresh_;
    bool appAX_;
    bool appScreen_;
    std::optional<double> askedScreen_;
    std::string restartedFor_;
};

}  // namespace halvek
