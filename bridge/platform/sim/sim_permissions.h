// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/permissions.h"

#include <fstream>
#include <string>

namespace hb {

// Grants as configured; counts the prompts asked for.
class SimPermissions final : public Permissions {
public:
    SimPermissions(bool trusted, bool screen) : trusted(trusted), screen(screen) {}

    bool accessibilityTrusted(bool prompt) override {
        if (prompt) {
            ++prompts;
            // Process tests cannot see inside the process; they read this file instead.
            if (!promptLog.empty()) std::ofstream(promptLog, std::ios::app) << "prompt\n";
        }
        return trusted;
    }
    bool screenRecordingAllowed() override { return screen; }
    void requestScreenRecording() override { ++screenRequests; }

    bool trusted;
    bool screen;
    int prompts = 0;
    int screenRequests = 0;
    std::string promptLog; // a file that gets one line per prompt, when set
};

} // namespace hb
