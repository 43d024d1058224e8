// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hb {

// X keeps modes, arrangements and gamma ramps after the client that set them has gone,
// where the platform the design follows takes them back when the process ends. So
// before hostbridge first changes any of them it starts a guard: the same program in a
// process of its own, which notes the displays as they are and, once our end of its
// pipe closes (however hostbridge ended, also when killed), puts back what we said we
// touched. Main thread only.
class X11RestoreGuard {
public:
    explicit X11RestoreGuard(std::string displayName) : displayName_(std::move(displayName)) {}
    ~X11RestoreGuard();
    X11RestoreGuard(const X11RestoreGuard&) = delete;
    X11RestoreGuard& operator=(const X11RestoreGuard&) = delete;

    enum class Touched { arrangement, gamma, virtualOutputs };
    // Call before the change: starts the guard once (it has noted the displays when this
    // returns) and tells it what to put back. False when no guard could be started.
    bool touch(Touched what);

private:
    bool start();

    std::string displayName_;
    int pipe_ = -1;
    int pid_ = -1;
    bool told_[3] = {false, false, false};
};

// The environment variable that makes hostbridge run as the guard.
constexpr const char* restoreGuardVariable = "HOSTBRIDGE_X11_GUARD";
// The guard's whole life: note the displays, say "ready", wait for the end of input,
// put back. Returns the process's exit status.
int runX11RestoreGuard();

} // namespace hb
