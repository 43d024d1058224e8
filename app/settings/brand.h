// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

namespace halvek {

// The product colour on buttons, step numbers and the screen diagram.
QColor brand();

// The accent that follows the palette: a lighter violet on a dark palette so it keeps its
// contrast, the plain brand colour otherwise.
QColor brandTint(const QPalette& palette);

// True when the palette's window colour is dark.
bool isDark(const QPalette& palette);

// `color` mixed with white by `fraction` (0 keeps it, 1 is white), in a perceptual way:
// lightness rises while the hue stays.
QColor lighter(const QColor& color, double fraction);

// The standard colours that panes and tiles name, tuned per palette like a desktop's
// system colours.
enum class SystemColor { blue, orange, indigo, pink, cyan, green, gray, red, yellow, secondary };
QColor systemColor(SystemColor color, const QPalette& palette);

}  // namespace halvek
