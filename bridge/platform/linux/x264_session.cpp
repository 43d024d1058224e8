#include "platform/linux/x264_session.h"

#include "media/qp_control.h"
#include "media/unchanged_blocks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>

extern "C" {
#include <x264.h>
}

namespace hb {

namespace {

class X264Session final : public CompressionSession {
public:
    X264Session(x264_t* encoder, x264_param_t param, std::shared_ptr<FormatDescription> format,
                const SessionSettings& settings, bool lowLatency)
        : encoder_(encoder), param_(param), format_(std::move(format)),
          rate_(settings.bitrate, settings.fps, lowLatency ? 0.5 : 2.0) {}
    ~X264Session() override { x264_encoder_close(encoder_); }

    int encode(const Picture& picture, double pts, bool forceKey, const Output& output) override {
        if (picture.format != PixelFormat::nv12 || picture.width != param_.i_width ||
            picture.height != param_.i_height)
            return -12902; // a picture this session was not made for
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
        // Blocks the capture says are unchanged are skipped without a search; x264
        // still codes them afresh where the picture before was coarser.
        const auto& unchanged = unchanged_.next(picture);
        double share = unchanged.empty() ? 1.0 : unchanged_.changedShare();
        bool repeat = unchanged_.repeat();
        int qp = rate_.next(forceKey, share, repeat);
        in.i_qpplus1 = qp + 1;
        if (!forceKey && !unchanged.empty()) {
            void* map = std::malloc(unchanged.size());
            if (map) {
                std::memcpy(map, unchanged.data(), unchanged.size());
                in.prop.mb_info = static_cast<uint8_t*>(map);
                in.prop.mb_info_free = std::free;
            }
        }
        times_.push_back({in.i_pts, pts});
        x264_nal_t* nals = nullptr;
        int count = 0;
        int size = x264_encoder_encode(encoder_, &nals, &count, &in, &out);
        if (size < 0) {
            unchanged_.forget();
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

    void setBitrate(int64_t bps) override { rate_.setRate(bps); }

private:
    x264_t* encoder_;
    x264_param_t param_;
    std::shared_ptr<FormatDescription> format_;
    int64_t next_ = 0;
    UnchangedBlocks unchanged_;
    QpControl rate_;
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
    // Each picture's quantiser comes from QpControl: x264's own rate control would make
    // a serial look-ahead pass over every whole picture.
    p.rc.i_rc_method = X264_RC_CQP;
    p.rc.i_qp_constant = 30;
    if (x264_param_apply_profile(&p, profile) < 0) return nullptr;
    x264_t* encoder = x264_encoder_open(&p);
    if (!encoder) return nullptr;

    auto format = std::make_shared<FormatDescription>();
    format->codec = Codec::h264;
    x264_nal_t* nals = nullptr;
    int count = 0;
    if (x264_encoder_headers(encoder, &nals, &count) < 0) {
        x264_encoder_close(encoder);
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        if (nals[i].i_type != NAL_SPS && nals[i].i_type != NAL_PPS) continue;
        if (nals[i].i_payload <= 4) continue;
        // Without Annex B each unit starts with its 4-byte length.
        format->parameterSets.emplace_back(nals[i].p_payload + 4, nals[i].p_payload + nals[i].i_payload);
    }
    x264_encoder_parameters(encoder, &p);
    return std::make_unique<X264Session>(encoder, p, std::move(format), settings, lowLatency);
}

} // namespace hb
