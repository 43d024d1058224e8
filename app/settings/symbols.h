// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace halvek {

// The panes name their pictures by the system symbol names of the original design
// ("qrcode", "iphone", ...). This table is the one place that maps each name to an
// icon of an open icon theme that Debian installs (Adwaita, Breeze for the QR code).

// Every symbol name that the settings window uses.
QStringList knownSymbols();

// The icon file for a symbol, or an empty text when the name is unknown or its theme
// is not installed.
QString symbolFile(const QString& symbol);

// The symbol drawn in one colour, `size` device-independent pixels square, sharp at the
// given device pixel ratio. Unknown symbols give a null pixmap.
QPixmap symbolPixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio = 1.0);

}  // namespace halvek
