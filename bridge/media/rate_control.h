// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace hb {

// Keeps a stream to its bit rate on any content, with three levers in this order:
// each picture's quantiser; then fewer pictures (a picture that would not fit is
// passed over); then fewer pixels (a smaller picture, which the receiver scales up),
// until the content allows more again.
//
// It stands in for the encoder's own rate control, whose look-ahead makes a serial
// pass over every whole picture before any slice thread starts: that pass is a third
// of the delay at 1080p and more at 4K. In its place a picture's size is predicted
// from what the capture says changed: bits ~ complexity x changed share x 2^(-qp/6),
// with the complexity learnt from the pictures before. What is spent is counted
// against the time that passed, in a short buffer, and never forgiven: a picture that
// cost more than predicted is paid back by the pictures after it.
class RateControl {
public:
    static constexpr int minQp = 14, maxQp = 51;
    // Picture sides by size step: the whole picture, 3/4, 1/2, 3/8, 1/4.
    static constexpr int sizeSteps = 5;
    static double scaleOf(int step);

    // `bufferSeconds` of the rate may be spent ahead (the receiver's buffer).
    RateControl(int64_t bitsPerSecond, int fps, double bufferSeconds);

    // In force from the next picture: a debt beyond the new buffer is dropped.
    void setRate(int64_t bitsPerSecond);

    struct Choice {
        bool skip = false; // pass the picture over
        int qp = 0;
        bool beyond = false; // it would not fit at the coarsest quantiser
    };
    // For the picture taken at `time` (seconds): a key frame, or one in which
    // `changedShare` (0 to 1) of the blocks changed since the last picture coded;
    // `repeat` for the same picture once more, which refines it while there is room.
    // Key frames are never passed over.
    Choice next(double time, bool key, double changedShare, bool repeat);
    // What the picture coded with `qp` cost (qp 0: chosen by the encoder, learnt from nothing).
    void done(int qp, bool key, double changedShare, bool repeat, int64_t bits);

    // The size step the pictures should be coded at from now on; it changes only in
    // `next`, and a change needs a key frame at the new size.
    int sizeStep() const { return step_; }

    // Bits spent ahead of the rate (below 0: a little left over from the time before).
    double fullness() const { return fullness_; }
    double bufferBits() const { return double(rate_) * bufferSeconds_; }
    int lastQp() const { return lastQp_; }

private:
    double perPicture() const { return double(rate_) * interval_; }
    double cost(double complexity, double share, int qp) const;
    void drain(double time);
    void chooseSize(double time);
    Choice decide(bool key, double changedShare, bool repeat) const;
    static int clampQp(double qp);

    int64_t rate_;
    int fps_;
    double bufferSeconds_;
    double fullness_ = 0;
    double lastTime_ = -1;  // of the last picture asked about
    double lastChange_ = -1; // of the last picture that was not a repeat
    double lastCoded_ = 0;   // of the last picture not passed over
    double interval_;        // seconds between changed pictures, on average
    // Bits of a whole changed picture at qp 0 at the current size, for inter and key
    // pictures; 0: not known.
    double interComplexity_ = 0, keyComplexity_ = 0;
    int lastQp_ = 30;
    double lastBits_ = 0; // of the last changed picture coded
    int step_ = 0;
    double resizedAt_ = -1e9;
    int learnt_ = 0; // pictures measured at this size
    double qpAvg_ = 30;     // of the changed pictures coded lately
    double skipShare_ = 0;  // of the changed pictures passed over lately
    double beyondShare_ = 0; // of those that would not have fitted at the coarsest quantiser
    bool enteredUp_ = false; // the current size was taken going up
    double block_[sizeSteps] = {}, blockedUntil_[sizeSteps] = {};
};

} // namespace hb
