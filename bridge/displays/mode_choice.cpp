// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/mode_choice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hb {

namespace {

double aspectError(const DisplayMode& m, double aspect) { return std::abs(m.width / m.height - aspect); }
// A log ratio makes too wide and too narrow cost alike: 1600 and 400 points against 800 both give
// ln 2, about 0.693.
double sizeError(const DisplayMode& m, double width) { return std::abs(std::log(m.width / width)); }

// The first mode for which no later one is strictly better.
template <typename Better>
const DisplayMode* best(const std::vector<const DisplayMode*>& pool, Better better) {
    const DisplayMode* chosen = nullptr;
    for (const DisplayMode* m : pool)
        if (!chosen || better(*m, *chosen)) chosen = m;
    return chosen;
}

} // namespace

// Example: a 1280-point, 2560-pixel mode of shape 1.6, for a device of aspect 1.6, 1280 points and
// 2732 pixels, scores 0 + 0 + 3 * (1 - 2560/2732), about 0.19; the pixel term is 0 once the mode
// is at least `pixels` wide.
double modeScore(const DisplayMode& mode, double aspect, double width, double pixels) {
    return sizeError(mode, width) + 1.5 * aspectError(mode, aspect) +
           3 * (1 - std::min(pixels, double(mode.pixelWidth)) / pixels);
}

std::optional<DisplayMode> chooseMode(const std::vector<DisplayMode>& modes, const DisplayMode& home, double a,
                                      double b, double c) {
    // Height floor: above 599 points when a width is given, else above 699; modes not usable for
    // the desktop are dropped too.
    double lowest = b > 0 ? 599 : 699;
    std::vector<const DisplayMode*> candidates;
    for (const DisplayMode& m : modes)
        if (m.usableForDesktop && m.height > lowest) candidates.push_back(&m);
    if (candidates.empty()) return std::nullopt;

    double n = std::numeric_limits<double>::infinity();
    for (auto* m : candidates) n = std::min(n, aspectError(*m, a));
    std::vector<const DisplayMode*> bestAspect;
    for (auto* m : candidates)
        if (aspectError(*m, a) - n < 0.01) bestAspect.push_back(m);

    std::vector<const DisplayMode*> near;
    // With width and pixels both known, any mode within 0.35 of the shape competes on score; score
    // ties within 0.001 go to the fastest refresh.
    if (b > 0 && c > 0)
        for (auto* m : candidates)
            if (aspectError(*m, a) <= 0.35) near.push_back(m);

    if (!near.empty()) {
        double low = std::numeric_limits<double>::infinity();
        for (auto* m : near) low = std::min(low, modeScore(*m, a, b, c));
        std::vector<const DisplayMode*> kept;
        for (auto* m : near)
            if (modeScore(*m, a, b, c) - low <= 0.001) kept.push_back(m);
        return *best(kept, [](const DisplayMode& x, const DisplayMode& y) { return x.refresh > y.refresh; });
    }

    // How much worse the home mode's shape is than the best available; 0.03 or less counts as just
    // as good.
    double d = aspectError(home, a) - n;
    // With a width but no near mode, size decides among the best-shaped modes, plus home when its
    // shape is close enough; ties go to more pixels, then higher refresh.
    if (b > 0) {
        std::vector<const DisplayMode*> pool = bestAspect;
        if (d <= 0.03) pool.push_back(&home);
        if (pool.empty()) return home;
        double low = std::numeric_limits<double>::infinity();
        for (auto* m : pool) low = std::min(low, sizeError(*m, b));
        std::vector<const DisplayMode*> kept;
        for (auto* m : pool)
            if (sizeError(*m, b) - low <= 0.001) kept.push_back(m);
        return *best(kept, [](const DisplayMode& x, const DisplayMode& y) {
            if (x.pixelWidth != y.pixelWidth) return x.pixelWidth > y.pixelWidth;
            return x.refresh > y.refresh;
        });
    }
    // With no width, home is left only when its shape is clearly worse; then the widest
    // best-shaped mode wins.
    if (d > 0.03)
        return *best(bestAspect, [](const DisplayMode& x, const DisplayMode& y) {
            if (x.width != y.width) return x.width > y.width;
            if (x.pixelWidth != y.pixelWidth) return x.pixelWidth > y.pixelWidth;
            return x.refresh > y.refresh;
        });
    return home;
}

} // namespace hb
