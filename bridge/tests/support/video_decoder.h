// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace hbtest {

// libavcodec, to check that what the encoders make is real video.
class VideoDecoder {
public:
    explicit VideoDecoder(bool hevc);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    struct Picture {
        int width = 0;
        int height = 0;
        bool key = false;
        std::vector<uint8_t> luma; // width x height
    };
    // Decodes one Annex B access unit; the picture it yields, or none (with `error` set).
    std::optional<Picture> decode(const uint8_t* data, size_t size);
    std::string error;

private:
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
};

// NAL unit types of an Annex B stream, in order (H.264: 5 bits, H.265: 6 bits).
std::vector<int> nalTypes(const uint8_t* data, size_t size, bool hevc);

} // namespace hbtest
