// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace halvek {

// Paints a tile: a rounded square filled top to bottom from a lighter shade to `color`,
// with the symbol in white at 54% of its size and a faint white hairline inside the edge.
void paintIconTile(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color);

// The tile as a pixmap, for list rows and other places that take an icon.
QPixmap iconTilePixmap(const QString& symbol, const QColor& color, int size, qreal devicePixelRatio);

// A coloured square with a white symbol, `size` pixels square (24 by default).
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(QString symbol, QColor color, int size = 24, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QColor color() const { return color_; }
    void set(const QString& symbol, const QColor& color);

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString symbol_;
    QColor color_;
    int size_;
};

}  // namespace halvek
