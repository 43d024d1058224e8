// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/capture_plan.h"

#include <algorithm>
#include <cmath>

namespace hb {

int fpsLimit(int width, int height, int fps) {
    int64_t macroblocks = std::max<int64_t>(1, int64_t((width + 15) / 16) * ((height + 15) / 16));
    if (2073600 / macroblocks >= fps) return fps;
    if (macroblocks < 17281) return 120;
    if (macroblocks < 20737) return 100;
    if (macroblocks < 23041) return 90;
    if (macroblocks < 27649) return 75;
    if (macroblocks < 34561) return 60;
    if (macroblocks < 41473) return 50;
    return 30;
}

int64_t streamBitrate(int fps, int width, int height) {
    double rate = (std::min(fps, 60) + std::max(fps - 60, 0) * 0.3) * double(width) * double(height) * 0.08;
    return std::clamp<int64_t>(int64_t(rate), 6000000, 45000000);
}

CapturePlan planCapture(int maxWidth, int fps, bool video, bool hevc, int pixelWidth, double pointsWide,
                        double pointsHigh) {
    CapturePlan plan;
    fps = std::clamp(fps, 1, video ? 240 : 30);
    // Guard the divisions: a display without a size is taken as square.
    if (!(pointsWide > 0)) pointsWide = 1;
    if (!(pointsHigh > 0)) pointsHigh = pointsWide;
    int width = std::min(pixelWidth, std::max(maxWidth, 320)) / 2 * 2;
    if (video) {
        int64_t pixelHeight = int64_t(std::floor(pixelWidth * pointsHigh / pointsWide));
        // A display only a little larger than asked is captured at its own resolution.
        if (pixelWidth <= 3840 && pixelHeight <= 2160 && maxWidth * 1.35 >= pixelWidth) width = pixelWidth / 2 * 2;
    }
    int height = int(std::floor(width * pointsHigh / pointsWide)) / 2 * 2;
    if (video && (width > 3840 || height > 2160)) {
        double s = std::min(3840.0 / width, 2160.0 / height);
        width = int(width * s) / 2 * 2;
        height = int(height * s) / 2 * 2;
    }
    plan.width = width;
    plan.height = height;
    plan.limit = fpsLimit(width, height, fps);
    plan.fps = video && !hevc ? plan.limit : fps;
    plan.bitrate = video ? streamBitrate(plan.fps, width, height) : 0;
    return plan;
}

} // namespace hb
