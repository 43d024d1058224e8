// SPDX-License-Identifier: GPL-3.0-or-later
// H.264 High profile (what the stream sends) against the preset's Constrained Baseline,
// at 1920x1080 on desktop-like content: CPU per picture, bytes per picture, and the
// quality of what was sent (PSNR and SSIM from ffmpeg against the source), at four bit
// rates each; then the bytes High needs for the quality that Baseline reached.
// Usage: h264_profile_bench [pictures (120)] [work folder (/tmp)] [x264 threads (0: as the stream)]
#include "platform/linux/x264_session.h"
#include "stream/video_payload.h"

#include <libyuv/convert_from_argb.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

using namespace hb;

namespace {

constexpr int W = 1920, H = 1080;

// A desktop: a gradient backdrop, two windows of text lines, one of which scrolls, a
// window that moves, and a small changing area of detail.
void paint(std::vector<uint8_t>& bgra, int n) {
    std::mt19937 glyphs(7);
    std::vector<uint8_t> line(W);
    for (auto& g : line) g = uint8_t(glyphs() % 100 < 45);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* d = &bgra[(size_t(y) * W + x) * 4];
        d[0] = b, d[1] = g, d[2] = r, d[3] = 255;
    };
    int mx = 200 + (n * 7) % 900, my = 600;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t r = uint8_t(40 + x * 60 / W), g = uint8_t(50 + y * 70 / H), b = uint8_t(120 + y * 60 / H);
            bool left = x > 80 && x < 900 && y > 60 && y < 980;
            bool right = x > 1000 && x < 1840 && y > 100 && y < 700;
            bool moving = x > mx && x < mx + 500 && y > my && y < my + 360;
            if (moving) {
                r = uint8_t(90 + (x - mx) / 4), g = 70, b = uint8_t(200 - (y - my) / 3);
            } else if (left || right) {
                int scroll = right ? n * 3 : 0;
                int row = (y + scroll) % 18;
                bool ink = row > 3 && row < 14 && line[size_t((x / 7 + (y + scroll) / 18 * 31) % W)] &&
                           (x % 7) < 5 && ((y + scroll) / 18) % 9 != 0;
                r = g = b = ink ? 30 : 246;
                if (y < (left ? 90 : 130)) r = 220, g = 220, b = 225; // title bar
            }
            put(x, y, r, g, b);
        }
    std::mt19937 noise{uint32_t(n)};
    for (int y = 900; y < 964; ++y)
        for (int x = 1200; x < 1264; ++x) put(x, y, uint8_t(noise()), uint8_t(noise()), uint8_t(noise()));
}

double cpuNow() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Point {
    double kbPerPicture, cpuMs, wallMs, psnr, ssim;
};

double wallNow() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// PSNR (average, dB) and SSIM (All) of an encoded file against the source, by ffmpeg.
bool quality(const std::string& encoded, const std::string& source, double& psnr, double& ssim) {
    std::string cmd = "ffmpeg -nostdin -hide_banner -framerate 60 -i " + encoded +
                      " -f rawvideo -pix_fmt nv12 -s " + std::to_string(W) + "x" + std::to_string(H) +
                      " -framerate 60 -i " + source +
                      " -lavfi \"[0:v]split[a][b];[1:v]split[c][d];[a][c]psnr;[b][d]ssim\" -f null - 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char buf[1024];
    psnr = ssim = NAN;
    while (std::fgets(buf, sizeof buf, p)) {
        std::string s = buf;
        if (auto i = s.find("average:"); s.find("PSNR") != std::string::npos && i != std::string::npos)
            psnr = std::stod(s.substr(i + 8));
        if (auto i = s.find("All:"); s.find("SSIM") != std::string::npos && i != std::string::npos)
            ssim = std::stod(s.substr(i + 4));
    }
    return pclose(p) == 0 && !std::isnan(psnr) && !std::isnan(ssim);
}

// Bytes on the curve at a PSNR, interpolating log(bytes) linearly between points.
double bytesAt(const std::vector<Point>& curve, double psnr) {
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
        const Point &a = curve[i], &b = curve[i + 1];
        if ((psnr - a.psnr) * (psnr - b.psnr) <= 0 && a.psnr != b.psnr) {
            double t = (psnr - a.psnr) / (b.psnr - a.psnr);
            return std::exp(std::log(a.kbPerPicture) + t * (std::log(b.kbPerPicture) - std::log(a.kbPerPicture)));
        }
    }
    return NAN; // outside the curve
}

} // namespace

int main(int argc, char** argv) {
    int pictures = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    std::string dir = argc > 2 ? argv[2] : "/tmp";
    int threads = argc > 3 ? std::atoi(argv[3]) : 0;
    std::string source = dir + "/h264_profile_source.nv12";

    std::vector<std::shared_ptr<Picture>> series;
    {
        std::vector<uint8_t> bgra(size_t(W) * H * 4);
        FILE* f = std::fopen(source.c_str(), "wb");
        if (!f) return 1;
        for (int n = 0; n < pictures; ++n) {
            paint(bgra, n);
            auto p = Picture::make(PixelFormat::nv12, W, H);
            libyuv::ARGBToNV12(bgra.data(), W * 4, p->plane(0), p->stride[0], p->plane(1), p->stride[1], W, H);
            std::fwrite(p->data.data(), 1, p->data.size(), f);
            series.push_back(p);
        }
        std::fclose(f);
    }

    const int64_t rates[] = {3000000, 6000000, 10000000, 16000000};
    std::vector<Point> curves[2];
    std::printf("%-10s %8s %12s %12s %12s %10s %8s\n", "profile", "Mbit/s", "kB/picture", "CPU ms/pic",
                "wall ms/pic", "PSNR dB", "SSIM");
    for (int high = 0; high < 2; ++high) {
        for (int64_t rate : rates) {
            auto session = makeX264Session(W, H, SessionSettings{60, rate, 0, high == 1 ? H264Profile::high : H264Profile::constrainedBaseline}, true, "ultrafast", threads);
            if (!session) return 1;
            std::string encoded = dir + "/h264_profile_" + (high ? "high" : "baseline") + ".h264";
            FILE* f = std::fopen(encoded.c_str(), "wb");
            size_t bytes = 0;
            auto output = [&](int, const CompressedSample* s) {
                if (!s) return;
                auto payload = videoPayload(*s, 0);
                if (!payload) return;
                bytes += payload->size() - 2;
                std::fwrite(payload->data() + 2, 1, payload->size() - 2, f);
            };
            double cpu0 = cpuNow(), wall0 = wallNow();
            for (int n = 0; n < pictures; ++n) session->encode(*series[size_t(n)], n / 60.0, n == 0, output);
            double cpu = cpuNow() - cpu0, wall = wallNow() - wall0;
            session.reset();
            std::fclose(f);
            Point pt{double(bytes) / 1000 / pictures, cpu * 1000 / pictures, wall * 1000 / pictures, 0, 0};
            if (!quality(encoded, source, pt.psnr, pt.ssim)) {
                std::fprintf(stderr, "ffmpeg could not measure %s\n", encoded.c_str());
                return 1;
            }
            curves[high].push_back(pt);
            std::printf("%-10s %8.1f %12.1f %12.2f %12.2f %10.2f %8.4f\n", high ? "high" : "baseline", rate / 1e6,
                        pt.kbPerPicture, pt.cpuMs, pt.wallMs, pt.psnr, pt.ssim);
        }
    }
    std::printf("\nat the quality Baseline reached, High needs:\n");
    for (const Point& b : curves[0]) {
        double kb = bytesAt(curves[1], b.psnr);
        if (std::isnan(kb))
            std::printf("  PSNR %.2f dB: outside High's measured range\n", b.psnr);
        else
            std::printf("  PSNR %.2f dB: %.1f kB/picture instead of %.1f (%.2fx)\n", b.psnr, kb, b.kbPerPicture,
                        kb / b.kbPerPicture);
    }
    double cpu[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        for (const Point& p : curves[i]) cpu[i] += p.cpuMs;
        cpu[i] /= double(curves[i].size());
    }
    std::printf("CPU per picture, mean over the rates: baseline %.2f ms, high %.2f ms (%.2fx)\n", cpu[0], cpu[1],
                cpu[1] / cpu[0]);
    std::remove(source.c_str());
    return 0;
}
