// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/rate_control.h"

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
// A debt is paid back over about this long.
constexpr double payBack = 0.25;
// Pictures per second kept before pixels are given up (fewer when the content
// changes less often).
constexpr double minPictureRate = 5;
// A size holds at least this long before a smaller one, and before a larger one.
constexpr double downDwell = 1.0, upDwell = 2.0;
// A larger size is taken when the quantiser has room for its extra pixels and this
// much more. The log-linear model is too rough to say more across sizes (fine detail
// costs more than its share of pixels): a size that had to be left is not tried again
// for a while, twice as long each time it had to be left soon after it was taken.
constexpr int upMargin = 6;
constexpr double firstBlock = 8.0, maxBlock = 64.0;
constexpr double scales[RateControl::sizeSteps] = {1.0, 0.75, 0.5, 0.375, 0.25};
} // namespace

double RateControl::scaleOf(int step) { return scales[std::clamp(step, 0, sizeSteps - 1)]; }

RateControl::RateControl(int64_t bitsPerSecond, int fps, double bufferSeconds)
    : rate_(std::max<int64_t>(1000, bitsPerSecond)), fps_(std::max(1, fps)), bufferSeconds_(bufferSeconds),
      interval_(1.0 / fps_) {}

void RateControl::setRate(int64_t bitsPerSecond) {
    rate_ = std::max<int64_t>(1000, bitsPerSecond);
    fullness_ = std::min(fullness_, bufferBits());
    // The size may follow at once, and every size is worth a try again.
    resizedAt_ = -1e9;
    for (int s = 0; s < sizeSteps; ++s) block_[s] = blockedUntil_[s] = 0;
}

int RateControl::clampQp(double qp) { return int(std::clamp(std::lround(qp), long(minQp), long(maxQp))); }

double RateControl::cost(double complexity, double share, int qp) const {
    return complexity * std::max(share, minShare) * std::exp2(-qp / 6.0);
}

void RateControl::drain(double time) {
    if (lastTime_ >= 0) {
        // A long pause saves nothing up beyond one picture's worth: what was not
        // spent is gone, but pictures that come only now and then still get the
        // whole rate.
        double dt = std::clamp(time - lastTime_, 0.0, 1.0);
        fullness_ = std::max(fullness_ - double(rate_) * dt, -double(rate_) * std::max(interval_, 1.0 / fps_));
    }
    lastTime_ = std::max(lastTime_, time);
}

void RateControl::chooseSize(double time) {
    double want = std::min(minPictureRate, 1.0 / interval_);
    double sent = (1.0 - skipShare_) / interval_;
    int best = step_;
    // At the coarsest quantiser, or passing pictures over that would not fit even so
    // (not those passed over to pay back one dear picture, such as the first).
    bool coarsest = qpAvg_ >= maxQp - 2 || beyondShare_ > 0.5;
    if (learnt_ >= 1 && coarsest && sent < want * 0.9 && time - resizedAt_ >= downDwell) {
        // Far fewer pictures than wanted: two steps at once.
        best = std::min(sizeSteps - 1, step_ + (sent < want / 3 ? 2 : 1));
    } else if (learnt_ >= 2 && skipShare_ < 0.05 && time - resizedAt_ >= upDwell) {
        // At the finest quantiser the rate is not being spent: a size left before is
        // worth another try at once.
        bool finest = qpAvg_ <= minQp + 2;
        for (int s = step_ - 1; s >= 0 && (finest || time >= blockedUntil_[s]); --s) {
            double more = 6.0 * std::log2(scaleOf(s) * scaleOf(s) / (scaleOf(step_) * scaleOf(step_)));
            if (qpAvg_ + more + upMargin > maxQp) break;
            best = s;
        }
    }
    if (best == step_) return;
    if (best > step_) {
        // A size too rich for the rate is not tried again for a while; longer each
        // time it had to be left soon after it was taken.
        bool again = enteredUp_ && time - resizedAt_ < maxBlock && block_[step_] > 0;
        block_[step_] = again ? std::min(maxBlock, block_[step_] * 2) : firstBlock;
        blockedUntil_[step_] = time + block_[step_];
    }
    enteredUp_ = best < step_;
    double ratio = scaleOf(best) * scaleOf(best) / (scaleOf(step_) * scaleOf(step_));
    interComplexity_ *= ratio;
    keyComplexity_ *= ratio;
    qpAvg_ = std::clamp(qpAvg_ + 6.0 * std::log2(ratio), double(minQp), double(maxQp));
    step_ = best;
    resizedAt_ = time;
    learnt_ = 0;
}

RateControl::Choice RateControl::next(double time, bool key, double changedShare, bool repeat) {
    drain(time);
    if (!repeat) {
        if (lastChange_ >= 0)
            interval_ += 0.3 * (std::clamp(time - lastChange_, 1.0 / fps_, 2.0) - interval_);
        lastChange_ = time;
        int before = step_;
        chooseSize(time);
        key = key || step_ != before; // a new size starts with a key frame
    }
    Choice choice = decide(key, changedShare, repeat);
    // Not a second without a picture, even when one costs more than the buffer holds.
    if (choice.skip && !repeat && time - lastCoded_ > 1.0) choice.skip = false;
    if (!choice.skip) lastCoded_ = time;
    if (!repeat && !key) {
        skipShare_ += 0.2 * ((choice.skip ? 1.0 : 0.0) - skipShare_);
        beyondShare_ += 0.2 * ((choice.beyond ? 1.0 : 0.0) - beyondShare_);
    }
    return choice;
}

RateControl::Choice RateControl::decide(bool key, double changedShare, bool repeat) const {
    double room = bufferBits() - fullness_;
    if (key) {
        if (keyComplexity_ <= 0 && interComplexity_ <= 0) return {false, firstQp};
        // Before any key frame was measured, one costs about what a wholly changed
        // inter picture costs.
        double complexity = keyComplexity_ > 0 ? keyComplexity_ : interComplexity_;
        double target = std::max(perPicture(), std::min(room, bufferBits() * keyPart));
        return {false, clampQp(6.0 * std::log2(complexity / target))};
    }
    if (repeat) {
        // Finer by a step while the buffer has room for about another such picture. A
        // repeat at the same quantiser would code nothing (every block is skipped) and
        // still cost the encoder's work on the whole picture: passed over.
        int finer = clampQp(lastQp_ - 3);
        if (finer < lastQp_ && fullness_ + lastBits_ < bufferBits() / 2) return {false, finer};
        return {true, lastQp_};
    }
    // The buffer is full (a dear key frame): wait. Until then a debt is paid back by
    // a coarser quantiser, not by fewer pictures: pictures passed over make the next
    // one dearer (what scrolled or moved in between is beyond the motion search).
    if (room <= 0) return {true, maxQp};
    if (interComplexity_ <= 0) return {false, std::max(lastQp_, firstQp)};
    // The rate per picture, less a share of what was spent ahead, never more than
    // what is left in the buffer.
    double target = perPicture() - fullness_ * std::min(1.0, interval_ / payBack);
    target = std::clamp(target, perPicture() / 4, std::max(perPicture() / 4, room));
    int qp = clampQp(6.0 * std::log2(cost(interComplexity_, changedShare, 0) / target));
    // A small change alone would get a very fine quantiser; not finer than the
    // picture before by more than a few steps, so the quality stays even.
    qp = std::max(qp, lastQp_ - 4);
    if (cost(interComplexity_, changedShare, qp) > room) {
        // Coarser, so that it fits; when not even the coarsest does: fewer pictures.
        if (cost(interComplexity_, changedShare, maxQp) > room) return {true, maxQp, true};
        qp = clampQp(std::ceil(6.0 * std::log2(cost(interComplexity_, changedShare, 0) / room)));
    }
    return {false, qp};
}

void RateControl::done(int qp, bool key, double changedShare, bool repeat, int64_t bits) {
    double b = double(std::max<int64_t>(0, bits));
    // One picture far beyond its prediction (the first, or the content changed
    // utterly) is paid back over a second at most: longer would be a frozen screen.
    // Pictures that keep costing too much are passed over instead, so this is rare.
    fullness_ = std::min(fullness_ + b, std::max(fullness_, double(rate_)));
    if (qp > 0) lastQp_ = qp;
    if (repeat || b <= 0 || qp <= 0) return; // a refinement says little about the content
    lastBits_ = b;
    ++learnt_;
    if (!key) qpAvg_ += 0.3 * (qp - qpAvg_);
    double observed = b * std::exp2(qp / 6.0) / (key ? 1.0 : std::max(changedShare, minShare));
    double& complexity = key ? keyComplexity_ : interComplexity_;
    // A small change is mostly headers and skipped blocks: it teaches little.
    double weight = key ? 0.5 : 0.5 * std::min(1.0, changedShare / 0.1);
    if (complexity <= 0) complexity = observed;
    else complexity += weight * (observed - complexity);
}

} // namespace hb
