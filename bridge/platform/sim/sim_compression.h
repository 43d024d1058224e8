// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/video_compression.h"

#include <vector>

namespace hb {

// A compression service that makes small, well-formed length-prefixed samples at once
// and records what it was asked. Tests make it refuse, fail or talk nonsense.
class SimCompression final : public VideoCompression {
public:
    struct Made {
        Codec codec;
        int width, height;
        SessionSettings settings;
        bool lowLatency;
    };
    struct Encoded {
        int session; // index into `made`
        double pts;
        bool forcedKey;
        int width, height;
    };

    std::unique_ptr<CompressionSession> makeSession(Codec codec, int width, int height,
                                                    const SessionSettings& settings, bool lowLatency) override;

    // Knobs.
    bool offerHEVC = true;
    bool offerLowLatency = true;
    bool offerAny = true;
    int refuse = 0;               // refuse this many pictures; -1 for every picture
    int refusalStatus = -12905;
    int failStatus = 0;           // non-zero: the output reports this status
    bool malformed = false;       // the output's lengths do not add up

    // Record.
    std::vector<Made> made;
    std::vector<Encoded> encoded;
    std::vector<int64_t> bitrates;
    int attempts = 0; // sessions asked for, made or not

    static const std::vector<std::vector<uint8_t>>& parameterSets(Codec codec);
};

} // namespace hb
