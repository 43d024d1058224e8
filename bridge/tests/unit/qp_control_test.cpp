// Each picture's quantiser: the stream keeps to its rate with a short buffer.
#include "media/qp_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace hb;

namespace {

// An encoder whose picture costs complexity x share x 2^(-qp/6), give or take a quarter.
struct ModelEncoder {
    double complexity;
    std::mt19937 random{7};
    int64_t bits(double share, int qp) {
        std::uniform_real_distribution<double> jitter(0.8, 1.25);
        return int64_t(complexity * std::max(share, 0.01) * std::exp2(-qp / 6.0) * jitter(random));
    }
};

struct Stretch {
    double meanBits = 0;
    double peakFullness = 0;
    int lastQp = 0;
};

Stretch encode(QpControl& control, ModelEncoder& encoder, int pictures, double share, bool key = false) {
    Stretch r;
    double total = 0;
    for (int i = 0; i < pictures; ++i) {
        bool k = key && i == 0;
        int qp = control.next(k, share, false);
        int64_t bits = encoder.bits(k ? 1.0 : share, qp);
        control.done(qp, k, share, false, bits);
        total += double(bits);
        r.peakFullness = std::max(r.peakFullness, control.fullness());
        r.lastQp = qp;
    }
    r.meanBits = total / pictures;
    return r;
}

} // namespace

TEST(QpControl, TheStreamKeepsToItsRateWhateverTheContentCosts) {
    const int64_t rate = 10'000'000;
    const int fps = 60;
    const double perPicture = double(rate) / fps;
    struct Case {
        double complexity, share;
    };
    for (Case c : {Case{5e6, 1.0}, Case{5e6, 0.25}, Case{3e7, 0.5}, Case{4e7, 1.0}}) {
        QpControl control(rate, fps, 0.5);
        ModelEncoder encoder{c.complexity};
        encode(control, encoder, 120, c.share, true); // settling
        Stretch steady = encode(control, encoder, 600, c.share);
        EXPECT_NEAR(steady.meanBits / perPicture, 1.0, 0.08) << c.complexity << " " << c.share;
        EXPECT_LE(steady.peakFullness, control.bufferBits()) << "never beyond the buffer";
    }
}

TEST(QpControl, ContentTooCheapForTheRateGetsTheFinestQuantiserAndSpendsLess) {
    QpControl control(40'000'000, 60, 0.5);
    ModelEncoder encoder{1e6};
    Stretch r = encode(control, encoder, 300, 1.0, true);
    EXPECT_EQ(r.lastQp, QpControl::minQp);
    EXPECT_LT(r.meanBits, 40'000'000 / 60.0);
    EXPECT_EQ(control.fullness(), 0) << "what was not spent is not saved up";
}

TEST(QpControl, AWholeScreenChangeAfterAStillOneStaysWithinTheBuffer) {
    const int64_t rate = 8'000'000;
    QpControl control(rate, 60, 0.5);
    ModelEncoder encoder{2e7};
    encode(control, encoder, 120, 1.0, true);
    Stretch still = encode(control, encoder, 120, 0.002); // a blinking cursor
    // Now everything changes at once, for a while.
    Stretch busy = encode(control, encoder, 60, 1.0);
    EXPECT_LE(busy.peakFullness, control.bufferBits());
    EXPECT_GE(busy.lastQp, still.lastQp) << "the busy screen is coded coarser than the cursor";
    EXPECT_NEAR(busy.meanBits / (double(rate) / 60), 1.0, 0.35);
}

TEST(QpControl, KeyFramesUseAPartOfTheBufferAndRepeatsRefineOnlyWhileThereIsRoom) {
    const int64_t rate = 8'000'000;
    QpControl control(rate, 60, 0.5);
    ModelEncoder encoder{2e7};
    encode(control, encoder, 120, 0.5, true);
    // A key frame: predicted from what the key frame before cost, about a quarter of the buffer.
    int qp = control.next(true, 1.0, false);
    int64_t bits = encoder.bits(1.0, qp);
    EXPECT_LE(double(bits), control.bufferBits() * 0.25 * 1.3);
    EXPECT_GE(double(bits), control.bufferBits() * 0.25 / 1.3 / 2);
    control.done(qp, true, 1.0, false, bits);

    // With the buffer empty a repeat is coded finer than the picture before.
    encode(control, encoder, 60, 0.1);
    int before = control.next(false, 0.1, false);
    control.done(before, false, 0.1, false, 0);
    int refined = control.next(false, 0, true);
    EXPECT_LT(refined, before);
    // With the buffer more than half spent it is not.
    control.done(refined, false, 0, true, int64_t(control.bufferBits()));
    EXPECT_EQ(control.next(false, 0, true), refined);

    // A lower rate asked for is kept to from then on.
    control.setRate(rate / 4);
    Stretch lower = encode(control, encoder, 600, 0.5);
    EXPECT_NEAR(lower.meanBits / (double(rate / 4) / 60), 1.0, 0.08);
}
