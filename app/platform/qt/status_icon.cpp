// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/status_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace halvek {

namespace {

constexpr qreal unit = 3.0 / 110.0;

// The design grid maps to points with its origin at (162, 242) and half a point of margin.
QRectF designRect(qreal x, qreal y, qreal w, qreal h) {
    return QRectF((x - 162) * unit + 0.5, (y - 242) * unit + 0.5, w * unit, h * unit);
}

QImage canvas(qreal scale) {
    QImage image(QSize(qRound(21 * scale), qRound(16 * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage drawStatusIcon(const QColor& ink, qreal scale, bool dimmed) {
    QImage image = canvas(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF back = designRect(162, 242, 520, 380);
    const QRectF front = designRect(372, 432, 490, 360);
    const qreal backRadius = 84 * unit, frontRadius = 78 * unit;

    // The back screen as an outline.
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(back.adjusted(0.7, 0.7, -0.7, -0.7), backRadius - 0.7, backRadius - 0.7);

    // The front screen replaces what lies below it...
    QPainterPath frontPath;
    frontPath.addRoundedRect(front, frontRadius, frontRadius);
    p.setPen(Qt::NoPen);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillPath(frontPath, ink);

    // ...and is lighter where it covers the back screen.
    QPainterPath backPath;
    backPath.addRoundedRect(back, backRadius, backRadius);
    p.setClipPath(backPath);
    QColor light = ink;
    light.setAlphaF(0.55 * ink.alphaF());
    p.fillPath(frontPath, light);
    p.end();

    if (dimmed) {
        QImage faded = canvas(scale);
        QPainter f(&faded);
        f.setOpacity(0.45);
        f.drawImage(QPointF(0, 0), image);
        return faded;
    }
    return image;
}

QImage drawWarningIcon(const QColor& ink, qreal scale) {
    QImage image = canvas(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(10.5, 1);
    triangle.lineTo(19.5, 15);
    triangle.lineTo(1.5, 15);
    triangle.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(1.2);
    stroker.setJoinStyle(Qt::RoundJoin);
    p.fillPath(triangle.united(stroker.createStroke(triangle)), ink);
    // The exclamation mark is cut out of the triangle.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(9.7, 5.2, 1.6, 5.6), 0.8, 0.8);
    p.drawEllipse(QPointF(10.5, 12.6), 0.95, 0.95);
    return image;
}

} // namespace halvek
