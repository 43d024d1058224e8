// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x265_session.h"

#include <libyuv/convert.h>
#include <x265.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace hb {

namespace {

void setRate(x265_param* p, int64_t bitrate) {
    int kbps = int(std::max<int64_t>(1, bitrate / 1000));
    p->rc.rateControlMode = X265_RC_ABR;
    p->rc.bitrate = kbps;
    p->rc.vbvMaxBitrate = kbps;
    p->rc.vbvBufferSize = std::max(1, kbps / 2);
}

class X265Session final : public CompressionSession {
public:
    X265Session(x265_encoder* encoder, x265_param* param, std::shared_ptr<FormatDescription> format)
        : encoder_(encoder), param_(param), format_(std::move(format)), picture_(x265_picture_alloc()) {
        x265_picture_init(param_, picture_);
        int w = param_->sourceWidth, h = param_->sourceHeight;
        int cw = (w + 1) / 2, ch = (h + 1) / 2;
        u_.resize(size_t(cw) * ch);
        v_.resize(size_t(cw) * ch);
    }
    ~X265Session() override {
        x265_encoder_close(encoder_);
        x265_picture_free(picture_);
        x265_param_free(param_);
    }

    int encode(const Picture& picture, double pts, bool forceKey, const Output& output) override {
        int w = param_->sourceWidth, h = param_->sourceHeight;
        if (picture.format != PixelFormat::nv12 || picture.width != w || picture.height != h) return -12902;
        int cw = (w + 1) / 2;
        // x265 takes planar chroma: split the interleaved plane, the luma is used in place.
        libyuv::SplitUVPlane(picture.plane(1), picture.stride[1], u_.data(), cw, v_.data(), cw, cw, (h + 1) / 2);
        picture_->planes[0] = const_cast<uint8_t*>(picture.plane(0));
        picture_->planes[1] = u_.data();
        picture_->planes[2] = v_.data();
        picture_->stride[0] = picture.stride[0];
        picture_->stride[1] = cw;
        picture_->stride[2] = cw;
        picture_->colorSpace = X265_CSP_I420;
        picture_->bitDepth = 8;
        picture_->pts = next_++;
        picture_->sliceType = forceKey ? X265_TYPE_IDR : X265_TYPE_AUTO;
        times_.push_back({picture_->pts, pts});

        x265_nal* nals = nullptr;
        uint32_t count = 0;
        x265_picture out;
        x265_picture_init(param_, &out);
        int rc = x265_encoder_encode(encoder_, &nals, &count, picture_, &out);
        if (rc < 0) {
            times_.pop_back();
            return rc;
        }
        if (rc > 0 && count > 0) {
            CompressedSample sample;
            sample.notSync = !IS_X265_TYPE_I(out.sliceType);
            sample.pts = pts;
            while (!times_.empty() && times_.front().first <= out.pts) {
                sample.pts = times_.front().second;
                times_.pop_front();
            }
            sample.format = format_;
            size_t total = 0;
            for (uint32_t i = 0; i < count; ++i) total += nals[i].sizeBytes;
            sample.data.reserve(total);
            for (uint32_t i = 0; i < count; ++i)
                sample.data.insert(sample.data.end(), nals[i].payload, nals[i].payload + nals[i].sizeBytes);
            output(0, &sample);
        }
        return 0;
    }

    void setBitrate(int64_t bps) override {
        setRate(param_, bps);
        x265_encoder_reconfig(encoder_, param_);
    }

private:
    x265_encoder* encoder_;
    x265_param* param_;
    std::shared_ptr<FormatDescription> format_;
    x265_picture* picture_;
    std::vector<uint8_t> u_, v_;
    int64_t next_ = 0;
    std::deque<std::pair<int64_t, double>> times_;
};

} // namespace

std::unique_ptr<CompressionSession> makeX265Session(int width, int height, const SessionSettings& settings,
                                                    const std::string& preset, int threads) {
    x265_param* p = x265_param_alloc();
    if (!p) return nullptr;
    auto fail = [p]() -> std::unique_ptr<CompressionSession> {
        x265_param_free(p);
        return nullptr;
    };
    if (x265_param_default_preset(p, preset.c_str(), "zerolatency") < 0) return fail();
    p->logLevel = X265_LOG_NONE;
    p->sourceWidth = width;
    p->sourceHeight = height;
    p->internalCsp = X265_CSP_I420;
    p->internalBitDepth = 8;
    p->fpsNum = uint32_t(std::max(1, settings.fps));
    p->fpsDenom = 1;
    p->bframes = 0;
    p->keyframeMax = -1; // one key frame at the start, then only when forced
    p->scenecutThreshold = 0;
    p->bRepeatHeaders = 0;
    p->bAnnexB = 0;
    p->bEmitInfoSEI = 0;
    p->frameNumThreads = 1;
    if (threads > 0) x265_param_parse(p, "pools", std::to_string(threads).c_str());
    if (settings.references > 0) p->maxNumReferences = std::min(settings.references, 16);
    p->vui.bEnableVideoSignalTypePresentFlag = 1;
    p->vui.videoFormat = 5;
    p->vui.bEnableVideoFullRangeFlag = 0;
    p->vui.bEnableColorDescriptionPresentFlag = 1;
    p->vui.colorPrimaries = 1;
    p->vui.transferCharacteristics = 1;
    p->vui.matrixCoeffs = 6;
    setRate(p, settings.bitrate);
    if (x265_param_apply_profile(p, "main") < 0) return fail();
    x265_encoder* encoder = x265_encoder_open(p);
    if (!encoder) return fail();

    auto format = std::make_shared<FormatDescription>();
    format->codec = Codec::h265;
    x265_nal* nals = nullptr;
    uint32_t count = 0;
    if (x265_encoder_headers(encoder, &nals, &count) < 0) {
        x265_encoder_close(encoder);
        return fail();
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (nals[i].type != NAL_UNIT_VPS && nals[i].type != NAL_UNIT_SPS && nals[i].type != NAL_UNIT_PPS) continue;
        if (nals[i].sizeBytes <= 4) continue;
        format->parameterSets.emplace_back(nals[i].payload + 4, nals[i].payload + nals[i].sizeBytes);
    }
    return std::make_unique<X265Session>(encoder, p, std::move(format));
}

} // namespace hb
