// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace hb {

// Size, rate and bit rate of a capture, worked out from the request and the display.
struct CapturePlan {
    int width = 0;
    int height = 0;
    int fps = 0;     // the rate to capture at
    int limit = 0;   // the rate that H.264 level 5.2 allows at this size
    int64_t bitrate = 0; // 0 for JPEG
    bool operator==(const CapturePlan&) const = default;
};

// `pixelWidth` of the display's mode, its size in points; `hevc` leaves the rate
// above the H.264 limit (an H.265 encoder may take it).
CapturePlan planCapture(int maxWidth, int fps, bool video, bool hevc, int pixelWidth, double pointsWide,
                        double pointsHigh);

// The frame-rate limit for a picture size (2073600 macroblocks per second).
int fpsLimit(int width, int height, int fps);
// Average bit rate in bits per second, 6 to 45 Mbit/s.
int64_t streamBitrate(int fps, int width, int height);

} // namespace hb
