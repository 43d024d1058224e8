// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"
#include "platform/video_compression.h"

namespace hb {

// The plain process-wide values that several subsystems read. Main thread only.
struct SharedState {
    DisplayID viewDisplay = 0; // 0: no display chosen
    int tuneRefs = 0;
    int tuneNudge = 0;
    bool wantHEVC = false;
    H264Profile h264Profile = H264Profile::high; // from "stream": what the receivers take
    bool curtainOn = false;
    bool prompt = true;
    bool axTrusted = false;
    bool screenAllowed = false;
};

} // namespace hb
