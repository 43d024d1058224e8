// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/permissions.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"
#include "runtime/queue.h"
#include "runtime/shared_state.h"

namespace hb {

// The accessibility and screen-recording grants: checked at start, reported as the
// "status" message, and polled every 3 seconds for changes.
class PermissionPoll {
public:
    PermissionPoll(Permissions& permissions, SharedState& state, Emitter& out, StreamControl& stream)
        : permissions_(permissions), state_(state), out_(out), stream_(stream) {}

    // Start-up steps: the trust check (prompting when `prompt` is set), then the preflight.
    void checkAtStart();
    void emitStatus();
    // One poll; restarts a requested stream when screen recording has just been granted.
    void poll();
    // Schedules poll() every 3 seconds on `main`.
    void schedule(Queue& main);

private:
    Permissions& permissions_;
    SharedState& state_;
    Emitter& out_;
    StreamControl& stream_;
    Timer timer_;
};

} // namespace hb
