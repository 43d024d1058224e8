// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/permissions.h"

namespace hb {

// X11 has no grants: any client that reaches the server may inject input and read
// the screen. Both answers are true and nothing is ever prompted.
class X11Permissions final : public Permissions {
public:
    bool accessibilityTrusted(bool) override { return true; }
    bool screenRecordingAllowed() override { return true; }
    void requestScreenRecording() override {}
};

} // namespace hb
