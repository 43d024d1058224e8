// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/permission_poll.h"

namespace hb {

void PermissionPoll::checkAtStart() {
    state_.axTrusted = permissions_.accessibilityTrusted(state_.prompt);
    state_.screenAllowed = permissions_.screenRecordingAllowed();
}

void PermissionPoll::emitStatus() {
    out_.emitJSON({{"t", "status"}, {"ax", state_.axTrusted}, {"screen", state_.screenAllowed}});
}

void PermissionPoll::poll() {
    bool ax = permissions_.accessibilityTrusted(false);
    bool screen = permissions_.screenRecordingAllowed();
    if (ax == state_.axTrusted && screen == state_.screenAllowed) return;
    bool wasAllowed = state_.screenAllowed;
    state_.axTrusted = ax;
    state_.screenAllowed = screen;
    emitStatus();
    if (screen && !wasAllowed && stream_.hasLastArgs()) stream_.restart();
}

void PermissionPoll::schedule(Queue& main) {
    timer_.cancel();
    timer_ = main.every(3.0, [this] { poll(); });
}

} // namespace hb
