#pragma once

#include "platform/permissions.h"

namespace hb {

// Grants as configured; records whether a prompt was asked for.
class SimPermissions final : public Permissions {
public:
    SimPermissions(bool trusted, bool screen) : trusted(trusted), screen(screen) {}

    bool accessibilityTrusted(bool prompt) override {
        if (prompt) ++prompts;
        return trusted;
    }
    bool screenRecordingAllowed() override { return screen; }
    void requestScreenRecording() override { ++screenRequests; }

    bool trusted;
    bool screen;
    int prompts = 0;
    int screenRequests = 0;
};

} // namespace hb
