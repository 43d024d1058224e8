// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/brand.h"

#include <algorithm>
#include <cmath>

namespace halvek {

QColor brand() { return QColor(94, 92, 230); }

bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightnessF() < 0.5; }

QColor brandTint(const QPalette& palette) {
    return isDark(palette) ? QColor(142, 140, 255) : brand();
}

namespace {

// sRGB <-> OKLab, so that mixing with white brightens without washing the hue to grey.
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toGamma(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

struct Lab { double l, a, b; };

Lab toLab(const QColor& c) {
    double r = toLinear(c.redF()), g = toLinear(c.greenF()), b = toLinear(c.blueF());
    double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

QColor fromLab(const Lab& lab, double alpha) {
    double l = lab.l + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
    double m = lab.l - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
    double s = lab.l - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
    l = l * l * l, m = m * m * m, s = s * s * s;
    QColor out;
    out.setRgbF(float(toGamma(4.0767416621 * l - 3.3077118913 * m + 0.2309699292 * s)),
                float(toGamma(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s)),
                float(toGamma(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)), float(alpha));
    return out;
}

}  // namespace

QColor lighter(const QColor& color, double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    Lab from = toLab(color), white = toLab(Qt::white);
    return fromLab({from.l + (white.l - from.l) * fraction, from.a + (white.a - from.a) * fraction,
                    from.b + (white.b - from.b) * fraction},
                   color.alphaF());
}

QColor systemColor(SystemColor color, const QPalette& palette) {
    const bool dark = isDark(palette);
    switch (color) {
    case SystemColor::blue: return dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
    case SystemColor::orange: return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
    case SystemColor::indigo: return dark ? QColor(94, 92, 230) : QColor(88, 86, 214);
    case SystemColor::pink: return dark ? QColor(255, 55, 95) : QColor(255, 45, 85);
    case SystemColor::cyan: return dark ? QColor(100, 210, 255) : QColor(50, 173, 230);
    case SystemColor::green: return dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
    case SystemColor::gray: return dark ? QColor(152, 152, 157) : QColor(142, 142, 147);
    case SystemColor::red: return dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    case SystemColor::yellow: return dark ? QColor(255, 214, 10) : QColor(255, 204, 0);
    case SystemColor::secondary: {
        QColor text = palette.color(QPalette::WindowText);
        text.setAlphaF(dark ? 0.55f : 0.5f);
        return text;
    }
    }
    return palette.color(QPalette::WindowText);
}

}  // namespace halvek
