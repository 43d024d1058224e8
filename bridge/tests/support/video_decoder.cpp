// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
}

namespace hbtest {

VideoDecoder::VideoDecoder(bool hevc) {
    const AVCodec* codec = avcodec_find_decoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    context_ = avcodec_alloc_context3(codec);
    context_->thread_count = 1; // one picture out for each picture in
    avcodec_open2(context_, codec, nullptr);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
}

VideoDecoder::~VideoDecoder() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
}

// Expects a picture for every unit sent; if receive has nothing yet, such as EAGAIN when the
// decoder wants more input, that is returned as a failure too.
std::optional<VideoDecoder::Picture> VideoDecoder::decode(const uint8_t* data, size_t size) {
    // Copies the bytes into a packet of its own; the unref right after sending releases it whether
    // sending worked or not.
    av_new_packet(packet_, int(size));
    std::copy(data, data + size, packet_->data);
    int rc = avcodec_send_packet(context_, packet_);
    av_packet_unref(packet_);
    // Zeroed buffer for libav's error text.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (rc < 0) {
        error = "send: " + std::string(av_make_error_string(text, sizeof text, rc));
        return std::nullopt;
    }
    rc = avcodec_receive_frame(context_, frame_);
    if (rc < 0) {
        error = "receive: " + std::string(av_make_error_string(text, sizeof text, rc));
        return std::nullopt;
    }
    Picture p;
    p.width = frame_->width;
    p.height = frame_->height;
    p.key = frame_->key_frame != 0;
    // Copies only the Y plane, row by row, because linesize can be wider than width; the chroma
    // planes are dropped.
    p.luma.resize(size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        std::copy(frame_->data[0] + size_t(y) * frame_->linesize[0],
                  frame_->data[0] + size_t(y) * frame_->linesize[0] + p.width, p.luma.begin() + size_t(y) * p.width);
    // Releases the picture's buffers so frame_ can take the next one.
    av_frame_unref(frame_);
    return p;
}

// Finds only four-byte start codes, 00 00 00 01; a unit behind a three-byte 00 00 01 is not
// counted.
std::vector<int> nalTypes(const uint8_t* data, size_t size, bool hevc) {
    std::vector<int> types;
    for (size_t i = 0; i + 4 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 0 && data[i + 3] == 1) {
            uint8_t h = data[i + 4];
            // H.264 takes the low 5 bits of the header byte, H.265 the 6 bits after the first bit:
            // header 0x67 gives 7 for H.264, 0x40 gives 32 for H.265.
            types.push_back(hevc ? (h >> 1) & 0x3f : h & 0x1f);
            // Together with the loop's ++i this resumes the scan at the header byte.
            i += 3;
        }
    }
    return types;
}

} // namespace hbtest
