// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/displays.h"
#include "platform/sound_capture.h"
#include "runtime/runtime.h"

#include <memory>

namespace hb {

// The system's sound output through PulseAudio: the monitor of the default sink,
// recorded as 32-bit float, 48000 Hz, stereo, in fragments of about 10 ms. The
// server is found the usual libpulse way (PULSE_SERVER, the runtime folder); it is
// never spawned. The content list holds the desktop's active displays once a server
// with an output answers: sound is not tied to a display here. hostbridge plays no
// sound of its own, so the monitor needs nothing left out.
class PulseSoundCapture final : public SoundCapture {
public:
    PulseSoundCapture(Runtime& runtime, DisplayServices& displays);
    ~PulseSoundCapture() override;

    void shareableContent(ContentAnswer answer) override;
    std::unique_ptr<SoundStream> makeStream(DisplayID display, Stopped stopped) override;

private:
    DisplayServices& displays_;
    // Connection checks wait on the sound server; they must not hold up the main thread.
    std::unique_ptr<Queue> lookups_;
};

} // namespace hb
