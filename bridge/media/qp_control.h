#pragma once

#include <cstdint>

namespace hb {

// Chooses each picture's quantiser so that the stream keeps to its bit rate through a
// short buffer. It stands in for the encoder's own rate control, whose look-ahead
// makes a serial pass over every whole picture before any slice thread starts: that
// pass is a third of the delay at 1080p and more at 4K. In its place a picture's size
// is predicted from what the capture says changed: bits ~ complexity x changed share x
// 2^(-qp/6), with the complexity learnt from the pictures before.
class QpControl {
public:
    static constexpr int minQp = 14, maxQp = 51;

    // `bufferSeconds` of the rate may be spent ahead (the decoder's buffer).
    QpControl(int64_t bitsPerSecond, int fps, double bufferSeconds);

    void setRate(int64_t bitsPerSecond);

    // The quantiser for the next picture: a key frame, or one in which `changedShare`
    // (0 to 1) of the blocks changed; `repeat` for the same picture once more, which
    // refines it while the buffer has room.
    int next(bool key, double changedShare, bool repeat) const;
    // What that picture cost.
    void done(int qp, bool key, double changedShare, bool repeat, int64_t bits);

    // Bits spent ahead of the rate (0 when on time).
    double fullness() const { return fullness_; }
    double bufferBits() const { return double(rate_) * bufferSeconds_; }

private:
    double perPicture() const { return double(rate_) / fps_; }
    static int clampQp(double qp);

    int64_t rate_;
    int fps_;
    double bufferSeconds_;
    double fullness_ = 0;
    // Bits of a whole changed picture at qp 0, for inter and key pictures; 0: not known.
    double interComplexity_ = 0, keyComplexity_ = 0;
    int lastQp_ = 30;
};

} // namespace hb
