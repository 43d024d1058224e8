// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displays/display_list.h"
#include "platform/permissions.h"
#include "platform/screen_capture.h"
#include "platform/video_compression.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"
#include "runtime/runtime.h"
#include "runtime/shared_state.h"
#include "stream/complaints.h"
#include "stream/encoder.h"
#include "stream/picture_timings.h"
#include "stream/pointer_reporter.h"
#include "stream/probe_clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hb {

// Captures the target display and turns its pictures into `V` (video) or `J` (JPEG)
// frames; keeps the stream alive while it is wanted. `start`, `stop`, `restart` and
// the watchdog run on the main thread; pictures, the encoder and the refinement
// series on the "frames" queue.
class Streamer final : public StreamControl, private CaptureReceiver {
public:
    struct Services {
        ScreenCapture& capture;
        VideoCompression& compression;
        Permissions& permissions;
        DisplayList& displays;
        SharedState& state;
        Emitter& out;
        ProbeClock& probe;
        PointerReporter& pointer;
        // Uptime of the last display mode or arrangement change (0: none yet).
        std::function<double()> modeChangedAt;
        bool debug = false; // OSTRANE_DEBUG: a line on standard error for the first picture
        // How long after such a change a display is ready to be captured.
        double settleTime = 1.0;
    };

    Streamer(Runtime& runtime, Services services);
    ~Streamer() override;

    void start(const StreamArgs& args) override;
    void stop(bool forget) override;
    void restart() override;
    bool hasLastArgs() const override { return lastArgs_.has_value(); }
    void retune() override;
    void requestKeyframe() override;
    void setBitrate(int64_t bitsPerSecond) override;

    // Sends an "error" unless it repeats the last one.
    void fail(const std::string& code, const std::string& message);
    // The watchdog step (every 1.5 s while a stream is wanted).
    void check();

    // For tests and the stream's owner.
    bool running() const { return stream_ != nullptr; }
    bool starting() const { return starting_; }
    Queue& frames() { return *queue_; }
    // Per-stage timing of the picture path; only with debug output on.
    PictureTimings* timings() { return timings_.get(); }

private:
    struct Captured {
        DisplayID display = 0;
        int pixelWidth = 0;
    };
    struct Still {
        DisplayID display = 0;
        CaptureConfig config;
    };
    struct EncoderArgs {
        int width, height, fps;
        int64_t bitrate;
    };

    void continueStart(const std::string& fingerprint, const StreamArgs& args,
                       std::optional<std::vector<ShareableDisplay>> displays, const std::string& error);
    void stoppedWithError(CaptureStream* stream, const std::string& error);
    void startRetry(StreamArgs args, bool retry);
    Encoder::Services encoderServices();
    std::unique_ptr<Encoder> makeEncoder(int width, int height, int fps, int64_t bitrate, bool hevc);
    void note(const std::string& text);
    double modeChangedAt() const { return s_.modeChangedAt ? s_.modeChangedAt() : 0; }

    // Picture path (frames queue unless said otherwise).
    void didOutput(CaptureStream& stream, const CaptureSample& sample) override;
    void didStop(CaptureStream& stream, const std::string& error) override;
    bool fits(const Picture& picture);
    void encode(const PicturePtr& picture, double pts);
    void scheduleRefine(int count, int quick);
    void sendJpeg(const Picture& picture);
    // Main thread: a screenshot of the running capture, handed to the still path.
    void takeStill(const std::shared_ptr<CaptureStream>& stream);
    void stillArrived(const std::shared_ptr<CaptureStream>& stream, PicturePtr picture);
    void firstStill(const std::shared_ptr<CaptureStream>& stream);
    void pictureCheck(double age);

    Runtime& runtime_;
    Services s_;
    Complaints complaints_;
    std::unique_ptr<Queue> queue_; // "frames"
    std::unique_ptr<PictureTimings> timings_;

    // Main thread.
    std::shared_ptr<CaptureStream> stream_;
    bool starting_ = false;
    std::string config_;
    std::optional<StreamArgs> lastArgs_;
    std::string lastFailure_;
    std::optional<Captured> captured_;
    double startedAt_ = 0;
    Timer watchdog_;
    int tries_ = 0;
    double triedAt_ = 0;
    std::optional<Still> still_;
    int failures_ = 0;
    Timer modeWait_;

    // Frames queue.
    std::unique_ptr<Encoder> encoder_;
    PicturePtr lastBuffer_;
    std::optional<EncoderArgs> encoderArgs_;
    std::shared_ptr<CaptureStream> live_;
    int refusals_ = 0;
    double rebuiltAt_ = 0;
    double pixelsPerPoint_ = 1.0;
    Timer refine_;
    static constexpr int quality = 55; // JPEG quality of 0.55
};

} // namespace hb
