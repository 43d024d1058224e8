// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wlroots/sway_ipc.h"

#include <string>

namespace hb {

// sway gives every output in the layout a workspace, and sway 1.7 can neither unplug nor
// switch off a headless output, so a parked one keeps one. These keep it from hiding
// anything a person uses: its workspaces, windows and all, move to `home`; the focus
// stays where it was (on `home` if it was there); and the workspace sway then makes on
// it is named after it, out of reach of workspace numbers. With the focus never there,
// no new window opens on it either. False when sway refused a step.
bool evacuateOutput(SwayIpc& sway, const std::string& output, const std::string& home);

// The name of a parked output's own workspace.
std::string parkedWorkspaceName(const std::string& output);

// Before a parked output shows something again: its workspace takes the lowest free
// number, as a new one would.
bool reviveOutput(SwayIpc& sway, const std::string& output);

// Whether sway's reply to a command says that it took every part of it.
bool swayAccepted(const std::optional<std::string>& reply);

} // namespace hb
