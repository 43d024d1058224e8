// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hb {

// The two grants hostbridge needs: control of the computer (accessibility) and
// screen recording. Called on the main thread.
class Permissions {
public:
    virtual ~Permissions() = default;
    // `prompt` lets the system ask the user; back-ends without such a request ignore it.
    virtual bool accessibilityTrusted(bool prompt) = 0;
    // The preflight check: never prompts.
    virtual bool screenRecordingAllowed() = 0;
    // Lets the system ask the user for screen recording; returns at once.
    virtual void requestScreenRecording() = 0;
};

} // namespace hb
