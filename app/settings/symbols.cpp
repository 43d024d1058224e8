// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/symbols.h"

#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QStandardPaths>

#include <array>

namespace halvek {

namespace {

struct SymbolIcon {
    const char* symbol;
    const char* file;      // relative to the icons folder of the data directories
    bool struckThrough;    // the theme has no crossed-out form: draw the stroke ourselves
};

constexpr std::array<SymbolIcon, 24> table{{
    {"house.fill", "Adwaita/scalable/places/user-home-symbolic.svg", false},
    {"qrcode", "breeze/actions/16/view-barcode-qr.svg", false},
    {"ipad.landscape", "Adwaita/scalable/devices/tablet-symbolic.svg", false},
    {"iphone", "Adwaita/scalable/devices/phone-apple-iphone-symbolic.svg", false},
    {"iphone.slash", "Adwaita/scalable/devices/phone-apple-iphone-symbolic.svg", true},
    {"lock.fill", "Adwaita/scalable/status/system-lock-screen-symbolic.svg", false},
    {"display", "Adwaita/scalable/devices/video-display-symbolic.svg", false},
    {"hand.raised.fill", "Adwaita/scalable/legacy/preferences-system-privacy-symbolic.svg", false},
    {"gear", "Adwaita/scalable/emblems/emblem-system-symbolic.svg", false},
    {"arrow.clockwise", "Adwaita/scalable/actions/view-refresh-symbolic.svg", false},
    {"plus", "Adwaita/scalable/actions/list-add-symbolic.svg", false},
    {"hourglass", "Adwaita/scalable/status/content-loading-symbolic.svg", false},
    {"exclamationmark.triangle", "Adwaita/scalable/status/dialog-warning-symbolic.svg", false},
    {"exclamationmark.triangle.fill", "Adwaita/scalable/status/dialog-warning-symbolic.svg", false},
    {"checkmark.circle.fill", "Adwaita/scalable/emblems/emblem-default-symbolic.svg", false},
    {"number", "Adwaita/scalable/devices/input-dialpad-symbolic.svg", false},
    {"arrow.down.app.fill", "Adwaita/scalable/places/folder-download-symbolic.svg", false},
    {"globe", "Adwaita/scalable/legacy/web-browser-symbolic.svg", false},
    {"wifi", "Adwaita/scalable/status/network-wireless-signal-excellent-symbolic.svg", false},
    {"rectangle.dashed", "Adwaita/scalable/actions/view-fullscreen-symbolic.svg", false},
    {"timer", "Adwaita/scalable/status/power-profile-performance-symbolic.svg", false},
    {"clock", "Adwaita/scalable/actions/document-open-recent-symbolic.svg", false},
    {"accessibility", "Adwaita/scalable/legacy/preferences-desktop-accessibility-symbolic.svg", false},
    {"record.circle", "Adwaita/scalable/actions/media-record-symbolic.svg", false},
}};

const SymbolIcon* find(const QString& symbol) {
    for (const auto& entry : table)
        if (symbol == QLatin1String(entry.symbol)) return &entry;
    return nullptr;
}

}  // namespace

QStringList knownSymbols() {
    QStringList names;
    for (const auto& entry : table) names << QString::fromLatin1(entry.symbol);
    return names;
}

QString symbolFile(const QString& symbol) {
    const SymbolIcon* entry = find(symbol);
    if (!entry) return {};
    QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    roots << QStringLiteral("/usr/share") << QStringLiteral("/usr/local/share");
    for (const QString& root : roots) {
        QString path = root + QStringLiteral("/icons/") + QString::fromLatin1(entry->file);
        if (QFile::exists(path)) return path;
    }
    return {};
}

QPixmap symbolPixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio) {
    const SymbolIcon* entry = find(symbol);
    QString file = symbolFile(symbol);
    if (!entry || file.isEmpty() || size <= 0) return {};
    const int px = qMax(1, qRound(size * devicePixelRatio));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QIcon(file).paint(&painter, QRect(0, 0, px, px));
        // Symbolic icons are shapes in one colour: keep the shape, replace the colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
        if (entry->struckThrough) {
            // Cut a gap along the stroke so it reads on any background, then draw it.
            QLineF stroke(px * 0.12, px * 0.12, px * 0.88, px * 0.88);
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.setPen(QPen(Qt::black, px * 0.2, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(stroke);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setPen(QPen(color, px * 0.09, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(stroke);
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace halvek
