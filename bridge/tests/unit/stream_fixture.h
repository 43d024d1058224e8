// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displays/display_list.h"
#include "platform/sim/sim_desktop.h"
#include "runtime/manual_loop.h"
#include "stream/pointer_reporter.h"
#include "stream/probe.h"
#include "stream/probe_clock.h"
#include "stream/streamer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace hbtest {

// Keeps every frame that was emitted, with the lookups the stream tests use.
class StreamRecorder final : public hb::Emitter {
public:
    // One emitted frame: its type byte and its payload as passed to emit.
    struct Sent {
        uint8_t type;
        hb::Bytes payload;
    };
    void emit(uint8_t type, hb::Bytes payload) override {
        // Every access to frames takes the mutex, so emit and the lookups never touch the list at
        // the same time.
        std::lock_guard lock(mutex);
        frames.push_back({type, std::move(payload)});
    }
    // The JSON messages of type `t`.
    std::vector<hb::Json> messages(const std::string& t) {
        std::lock_guard lock(mutex);
        std::vector<hb::Json> out;
        for (auto& f : frames) {
            // Only message frames are parsed as JSON, and a frame is kept when its "t" field
            // equals t.
            if (f.type != hb::frame::message) continue;
            auto j = hb::Json::parse(f.payload.begin(), f.payload.end());
            if (j.value("t", "") == t) out.push_back(j);
        }
        return out;
    }
    std::vector<std::string> notes() {
        std::vector<std::string> out;
        // Takes no lock itself, because messages already locks and std::mutex must not be locked
        // twice by one thread.
        for (auto& j : messages("note")) out.push_back(j["msg"]);
        return out;
    }
    std::vector<hb::Bytes> payloads(uint8_t type) {
        std::lock_guard lock(mutex);
        std::vector<hb::Bytes> out;
        for (auto& f : frames)
            if (f.type == type) out.push_back(f.payload);
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex);
        // Lookups after a clear see only the frames emitted since.
        frames.clear();
    }

    std::mutex mutex;
    std::vector<Sent> frames;
};

// The stream subsystem on the sim desktop and the manual loop.
struct StreamRig {
    // Members are built in declaration order, so loop comes first. desktop, displays, probe,
    // pointer and streamer each use it or members declared above them.
    hb::ManualLoop loop;
    std::unique_ptr<hb::SimDesktop> desktop = hb::makeSimDesktopWith(loop.runtime());
    hb::SharedState state;
    StreamRecorder out;
    hb::DisplayList displays{*desktop->displays, state, out, loop.main()};
    hb::ProbeClock probeClock{loop.clock(), out};
    hb::Probe probe{*desktop->probeWindows, displays, probeClock, loop.main(), out};
    // These are read through lambdas that capture this, at each call. A test may therefore set
    // them after construction, as the mode change checks do.
    double ownMoveAt = 0;
    double modeChangedAt = 0;
    // Declared before streamer, so the constructor's settle value is in place when streamer is
    // built.
    double settleTime = 1.0;
    hb::PointerReporter pointer{*desktop->cursor, displays, [this] { return ownMoveAt; }, out, loop.main(),
                                loop.clock()};
    hb::Streamer streamer{loop.runtime(),
                          hb::Streamer::Services{*desktop->capture, *desktop->compression, *desktop->permissions,
                                                 displays, state, out, probeClock, pointer,
                                                 [this] { return modeChangedAt; }, false, settleTime}};

    hb::SimScreenCapture& capture() { return *desktop->simCapture; }
    hb::SimCompression& compression() { return *desktop->simCompression; }
    // The newest capture stream; it changes whenever the streamer opens a new capture.
    std::shared_ptr<hb::SimCaptureStream> stream() { return capture().latest(); }

    // A small display keeps the painted pictures cheap.
    StreamRig(double width = 640, double height = 360, double settle = 1.0) : settleTime(settle) {
        // Only the first sim display is resized; displays added later keep their own bounds.
        desktop->simDisplays->displays[0].bounds = {0, 0, width, height};
    }

    void addDisplay(hb::DisplayID id, hb::Rect bounds) {
        hb::SimDisplays::Display d;
        d.id = id;
        d.bounds = bounds;
        // Appends a display with the given id and bounds; its other fields keep their defaults.
        desktop->simDisplays->displays.push_back(d);
    }

    void startVideo(int maxWidth = 640, int fps = 60, bool hevc = false) {
        state.wantHEVC = hevc;
        // The third argument chooses video (true) or JPEG (false), as startVideo and startJpeg
        // show. Video streams capture NV12 and JPEG streams capture BGRA.
        streamer.start(hb::StreamArgs{maxWidth, fps, true, false, false});
        // Runs the jobs that start queued for now. Steps that wait, such as the settle time or a
        // start that hangs, still need loop.advance.
        loop.runReady();
    }
    void startJpeg(int maxWidth = 640, int fps = 30) {
        state.wantHEVC = false;
        streamer.start(hb::StreamArgs{maxWidth, fps, false, false, false});
        loop.runReady();
    }
    // Delivers one picture and runs what is due now.
    void deliver(hb::FrameStatus status = hb::FrameStatus::complete, int w = 0, int h = 0) {
        stream()->deliver(status, w, h);
        // Runs what is due now, so the picture has been handed to encoding when deliver returns.
        loop.runReady();
    }
    // Counts every picture handed to the sim compression, repeats and stills included.
    size_t encodedCount() const { return desktop->simCompression->encoded.size(); }
};

} // namespace hbtest
