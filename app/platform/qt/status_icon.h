// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

namespace halvek {

// The status item's pictures, 21 by 16 points at `scale` pixels per point, drawn in `ink`
// (the panel's text colour) like a template image. `dimmed` draws them faded.
QImage drawStatusIcon(const QColor& ink, qreal scale, bool dimmed);
QImage drawWarningIcon(const QColor& ink, qreal scale);

} // namespace halvek
