#include "media/qp_control.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {
// A share below this is priced as this: a few changed blocks still cost headers and
// the skipped rest.
constexpr double minShare = 0.01;
// A key frame may use this part of the buffer: it goes out at once and a larger one
// would hold up the pictures behind it.
constexpr double keyPart = 0.25;
// Without any history: a quality that suits most desktops at common rates.
constexpr int firstQp = 30;
} // namespace

QpControl::QpControl(int64_t bitsPerSecond, int fps, double bufferSeconds)
    : rate_(std::max<int64_t>(1000, bitsPerSecond)), fps_(std::max(1, fps)), bufferSeconds_(bufferSeconds) {}

void QpControl::setRate(int64_t bitsPerSecond) {
    rate_ = std::max<int64_t>(1000, bitsPerSecond);
    fullness_ = std::min(fullness_, bufferBits());
}

int QpControl::clampQp(double qp) { return int(std::clamp(std::lround(qp), long(minQp), long(maxQp))); }

int QpControl::next(bool key, double changedShare, bool repeat) const {
    double room = bufferBits() - fullness_;
    if (key) {
        if (keyComplexity_ <= 0 && interComplexity_ <= 0) return firstQp;
        // Before any key frame was measured, one costs about what a wholly changed
        // inter picture costs.
        double complexity = keyComplexity_ > 0 ? keyComplexity_ : interComplexity_;
        double target = std::max(perPicture(), std::min(room, bufferBits() * keyPart));
        return clampQp(6.0 * std::log2(complexity / target));
    }
    if (repeat) {
        // Finer by a step while the buffer is less than half spent; a repeat at the
        // same quantiser codes nothing new (every block is skipped).
        return fullness_ < bufferBits() / 2 ? clampQp(lastQp_ - 3) : lastQp_;
    }
    if (interComplexity_ <= 0) return std::max(lastQp_, firstQp);
    // The rate per picture, less a share of what was spent ahead, never more than
    // what is left in the buffer.
    double target = perPicture() - fullness_ / std::max(4.0, fps_ / 4.0);
    target = std::clamp(target, perPicture() / 4, std::max(perPicture() / 4, room));
    int qp = clampQp(6.0 * std::log2(interComplexity_ * std::max(changedShare, minShare) / target));
    // A small change alone would get a very fine quantiser; not finer than the
    // picture before by more than a few steps, so the quality stays even.
    return std::max(qp, lastQp_ - 4);
}

void QpControl::done(int qp, bool key, double changedShare, bool repeat, int64_t bits) {
    double b = double(std::max<int64_t>(0, bits));
    fullness_ = std::clamp(fullness_ + b - perPicture(), 0.0, bufferBits() * 2);
    lastQp_ = qp;
    if (repeat || b <= 0) return; // a refinement says little about the content
    double observed = b * std::exp2(qp / 6.0) / (key ? 1.0 : std::max(changedShare, minShare));
    double& complexity = key ? keyComplexity_ : interComplexity_;
    // A small change is mostly headers and skipped blocks: it teaches little.
    double weight = key ? 0.5 : 0.5 * std::min(1.0, changedShare / 0.1);
    if (complexity <= 0) complexity = observed;
    else complexity += weight * (observed - complexity);
}

} // namespace hb
