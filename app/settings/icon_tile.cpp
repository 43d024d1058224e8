// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/icon_tile.h"

#include "settings/brand.h"
#include "settings/symbols.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace halvek {

void paintIconTile(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color) {
    // The tile is a square on the shorter side, centred in the rect. Its corner radius is 27% of
    // that side, so a 28 px tile gets about 7.56.
    const qreal size = qMin(rect.width(), rect.height());
    const QRectF square(rect.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    const qreal radius = size * 0.27;
    // save and restore leave the caller's painter settings as they were after the antialiasing
    // hint and pen changes below.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient fill(square.topLeft(), square.bottomLeft());
    // The gradient runs from a lightened tint at the top to the plain colour at the bottom.
    fill.setColorAt(0, lighter(color, 0.26));
    fill.setColorAt(1, color);
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    painter.fillPath(shape, fill);

    // The glyph is 54% of the tile: 28 px gives 15.12, rounded to 15.
    const qreal glyph = size * 0.54;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap image = symbolPixmap(symbol, qRound(glyph), Qt::white, ratio);
    if (!image.isNull()) {
        // The pixmap is in device pixels, so dividing by the ratio gives its logical size for
        // centring.
        const QSizeF drawn(image.width() / ratio, image.height() / ratio);
        painter.drawPixmap(QRectF(square.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn),
                           image, QRectF(image.rect()));
    }

    const qreal line = 0.5;
    QColor edge(255, 255, 255, 51);
    painter.setPen(QPen(edge, line));
    painter.setBrush(Qt::NoBrush);
    // The stroke is inset by half its width and the radius shrinks to match, so the 0.5 px edge
    // lies inside the filled shape.
    painter.drawRoundedRect(square.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius - line / 2,
                            radius - line / 2);
    painter.restore();
}

QPixmap iconTilePixmap(const QString& symbol, const QColor& color, int size, qreal devicePixelRatio) {
    // The backing size is in device pixels: 28 at ratio 2 gives 56x56. Setting the ratio makes it
    // paint at 28 logical pixels.
    QPixmap pixmap(qRound(size * devicePixelRatio), qRound(size * devicePixelRatio));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintIconTile(painter, QRectF(0, 0, size, size), symbol, color);
    return pixmap;
}

IconTile::IconTile(QString symbol, QColor color, int size, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), color_(std::move(color)), size_(size) {
    setFixedSize(size_, size_);
}

void IconTile::set(const QString& symbol, const QColor& color) {
    // An unchanged symbol and colour skip the repaint.
    if (symbol == symbol_ && color == color_) return;
    symbol_ = symbol;
    color_ = color;
    update();
}

void IconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintIconTile(painter, QRectF(rect()), symbol_, color_);
}

}  // namespace halvek
