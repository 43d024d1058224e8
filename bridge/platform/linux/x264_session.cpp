// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x264_session.h"

#include "media/picture_scaler.h"
#include "media/rate_control.h"
#include "media/unchanged_blocks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

extern "C" {
#include <x264.h>
}

namespace hb {

namespace {

// The rate control: our own (a quantiser for every picture, from what the capture says
// changed) or, for pictures whose capture does not say, x264's with a short buffer.
void setRate(x264_param_t& p, bool own, int64_t bitrate, bool lowLatency) {
    if (own) {
        // x264's own rate control would make a serial look-ahead pass over every whole picture.
        p.rc.i_rc_method = X264_RC_CQP;
        p.rc.i_qp_constant = 30;
        return;
    }
    int kbps = int(std::max<int64_t>(1, bitrate / 1000));
    p.rc.i_rc_method = X264_RC_ABR;
    p.rc.i_bitrate = kbps;
    if (lowLatency) {
        p.rc.i_vbv_max_bitrate = kbps;
        p.rc.i_vbv_buffer_size = std::max(1, kbps / 2);
    }
}

struct Opened {
    x264_t* encoder = nullptr;
    x264_param_t param;
    std::shared_ptr<FormatDescription> format;
};

// `p` with its rate control set; none when x264 refuses it.
std::optional<Opened> open(x264_param_t p, const char* profile) {
    if (x264_param_apply_profile(&p, profile) < 0) return std::nullopt;
    Opened o;
    o.encoder = x264_encoder_open(&p);
    if (!o.encoder) return std::nullopt;
    o.format = std::make_shared<FormatDescription>();
    o.format->codec = Codec::h264;
    x264_nal_t* nals = nullptr;
    int count = 0;
    if (x264_encoder_headers(o.encoder, &nals, &count) < 0) {
        x264_encoder_close(o.encoder);
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
        if (nals[i].i_type != NAL_SPS && nals[i].i_type != NAL_PPS) continue;
        if (nals[i].i_payload <= 4) continue;
        // Without Annex B each unit starts with its 4-byte length.
        o.format->parameterSets.emplace_back(nals[i].p_payload + 4, nals[i].p_payload + nals[i].i_payload);
    }
    x264_encoder_parameters(o.encoder, &p);
    o.param = p;
    return o;
}

class X264Session final : public CompressionSession {
public:
    X264Session(Opened opened, x264_param_t base, const char* profile, const SessionSettings& settings,
                bool lowLatency)
        : encoder_(opened.encoder), param_(opened.param), format_(std::move(opened.format)), base_(base),
          profile_(profile), lowLatency_(lowLatency), bitrate_(settings.bitrate),
          rate_(settings.bitrate, settings.fps, lowLatency ? 0.5 : 2.0) {}
    ~X264Session() override { x264_encoder_close(encoder_); }

    int encode(const Picture& picture, double pts, bool forceKey, const Output& output) override {
        if (picture.format != PixelFormat::nv12 || picture.width != base_.i_width || picture.height != base_.i_height)
            return -12902; // a picture this session was not made for
        if (!decided_) {
            decided_ = true;
            // A capture that does not say what changed leaves nothing to predict a
            // picture's size from: x264's own rate control then, from the first picture
            // (a key frame, which carries the new parameter sets).
            if (picture.serial == 0) {
                own_ = false;
                if (!reopen(0)) return -12902;
                forceKey = true;
            }
        }
        ++levers_.taken;
        // Blocks the capture says are unchanged are skipped without a search; x264
        // still codes them afresh where the picture before was coarser.
        double scale = RateControl::scaleOf(step_);
        const auto& unchanged = unchanged_.next(picture, param_.i_width, param_.i_height, scale);
        double share = unchanged_.changedShare();
        bool repeat = unchanged_.repeat();
        auto choice = rate_.next(pts, forceKey, share, repeat);
        if (rate_.sizeStep() != step_) {
            // Another size: a new stream from a key frame, with its own parameter sets.
            if (reopen(rate_.sizeStep())) forceKey = true;
            scale = RateControl::scaleOf(step_);
        }
        if (choice.skip && !forceKey) {
            unchanged_.skipped();
            if (!repeat) {
                // A repeat passed over owes nothing: the receiver has that picture.
                ++levers_.skipped;
                owes_ = true;
            }
            output(0, nullptr);
            return 0;
        }
        uint8_t* map = nullptr;
        if (own_ && !forceKey && !unchanged.empty()) {
            map = static_cast<uint8_t*>(std::malloc(unchanged.size()));
            if (map) std::memcpy(map, unchanged.data(), unchanged.size());
        }
        const Picture& in = step_ == 0 ? picture : scaler_.scale(picture, param_.i_width, param_.i_height);
        int status = encodeWith(in, pts, forceKey, output, own_ ? choice.qp : 0, repeat, share, map);
        if (status < 0) unchanged_.forget();
        else owes_ = false;
        return status;
    }

    void setBitrate(int64_t bps) override {
        bitrate_ = bps;
        rate_.setRate(bps);
        if (own_) return;
        x264_encoder_parameters(encoder_, &param_);
        setRate(param_, false, bps, lowLatency_);
        x264_encoder_reconfig(encoder_, &param_);
    }

    RateLevers levers() const override {
        RateLevers l = levers_;
        l.qp = own_ ? rate_.lastQp() : 0;
        l.width = param_.i_width;
        l.height = param_.i_height;
        return l;
    }
    bool owesPicture() const override { return owes_; }

private:
    // A new x264 encoder for the pictures scaled to size step `step`; the old one
    // stays when x264 refuses.
    bool reopen(int step) {
        x264_param_t p = base_;
        double scale = RateControl::scaleOf(step);
        p.i_width = std::max(16, int(base_.i_width * scale) & ~1);
        p.i_height = std::max(16, int(base_.i_height * scale) & ~1);
        setRate(p, own_, bitrate_, lowLatency_);
        auto opened = open(p, profile_);
        if (!opened) return false;
        x264_encoder_close(encoder_);
        encoder_ = opened->encoder;
        param_ = opened->param;
        format_ = std::move(opened->format);
        step_ = step;
        return true;
    }

    // One picture through x264: with our quantiser (qp > 0), for a picture in which
    // `share` of the blocks changed, and map of unchanged blocks (freed by x264); or with
    // x264's own rate control (qp 0).
    int encodeWith(const Picture& picture, double pts, bool forceKey, const Output& output, int qp, bool repeat,
                   double share, uint8_t* map) {
        x264_picture_t in, out;
        x264_picture_init(&in);
        in.img.i_csp = X264_CSP_NV12;
        in.img.i_plane = 2;
        for (int i = 0; i < 2; ++i) {
            in.img.plane[i] = const_cast<uint8_t*>(picture.plane(i));
            in.img.i_stride[i] = picture.stride[i];
        }
        in.i_pts = next_++;
        in.i_type = forceKey ? X264_TYPE_IDR : X264_TYPE_AUTO;
        if (qp > 0) in.i_qpplus1 = qp + 1;
        if (map) {
            in.prop.mb_info = map;
            in.prop.mb_info_free = std::free;
        }
        times_.push_back({in.i_pts, pts});
        x264_nal_t* nals = nullptr;
        int count = 0;
        int size = x264_encoder_encode(encoder_, &nals, &count, &in, &out);
        if (size < 0) {
            times_.pop_back();
            return size;
        }
        rate_.done(qp, forceKey || out.b_keyframe, share, repeat, int64_t(size) * 8);
        if (size > 0) {
            CompressedSample sample;
            sample.notSync = !out.b_keyframe;
            sample.pts = pts;
            // zerolatency gives each picture back at once; the list only keeps the mapping honest.
            while (!times_.empty() && times_.front().first <= out.i_pts) {
                sample.pts = times_.front().second;
                times_.pop_front();
            }
            sample.format = format_;
            sample.data.assign(nals[0].p_payload, nals[0].p_payload + size);
            output(0, &sample);
        }
        return 0;
    }

    x264_t* encoder_;
    x264_param_t param_;
    std::shared_ptr<FormatDescription> format_;
    x264_param_t base_; // the whole size, without rate control
    const char* profile_;
    bool lowLatency_;
    int64_t bitrate_;
    bool decided_ = false;
    bool own_ = true;
    int64_t next_ = 0;
    int step_ = 0; // the size step coded at
    bool owes_ = false;
    RateLevers levers_;
    UnchangedBlocks unchanged_;
    RateControl rate_;
    PictureScaler scaler_;
    std::deque<std::pair<int64_t, double>> times_;
};

} // namespace

std::unique_ptr<CompressionSession> makeX264Session(int width, int height, const SessionSettings& settings,
                                                    bool lowLatency, const std::string& preset, int threads) {
    x264_param_t p;
    if (x264_param_default_preset(&p, preset.c_str(), "zerolatency") < 0) return nullptr;
    p.i_log_level = X264_LOG_NONE;
    p.i_width = width;
    p.i_height = height;
    p.i_csp = X264_CSP_NV12;
    p.i_fps_num = uint32_t(std::max(1, settings.fps));
    p.i_fps_den = 1;
    p.i_timebase_num = 1;
    p.i_timebase_den = p.i_fps_num;
    p.b_vfr_input = 0;
    p.i_threads = threads > 0 ? threads : X264_THREADS_AUTO;
    p.b_sliced_threads = 1;
    p.i_bframe = 0;
    p.analyse.b_mb_info = 1;
    const char* profile = "baseline";
    if (settings.profile != H264Profile::constrainedBaseline) {
        // CABAC (and in High the 8x8 transform) cost little time and save bits; no
        // B-frames and one reference keep the delay and the decoder's work as they were.
        bool high = settings.profile == H264Profile::high;
        p.b_cabac = 1;
        p.analyse.b_transform_8x8 = high ? 1 : 0;
        p.i_frame_reference = 1;
        profile = high ? "high" : "main";
    }
    p.i_keyint_max = X264_KEYINT_MAX_INFINITE;
    p.i_scenecut_threshold = 0;
    p.b_intra_refresh = 0;
    p.b_repeat_headers = 0;
    p.b_annexb = 0;
    if (settings.references > 0) p.i_frame_reference = settings.references;
    // BT.709 primaries and transfer; the matrix is the one our conversion uses (BT.601).
    p.vui.i_colorprim = 1;
    p.vui.i_transfer = 1;
    p.vui.i_colmatrix = 6;
    p.vui.b_fullrange = 0;
    x264_param_t own = p;
    setRate(own, true, settings.bitrate, lowLatency);
    auto opened = open(own, profile);
    if (!opened) return nullptr;
    return std::make_unique<X264Session>(std::move(*opened), p, profile, settings, lowLatency);
}

} // namespace hb
