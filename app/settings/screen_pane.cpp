// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/screen_pane.h"
#include "notify/host_words.h"

#include "host/host_model.h"
#include "notify/text.h"
#include "settings/device_logic.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halvek {

namespace {

const std::vector<std::pair<std::string, std::string>> sides{{"left", hostText(HostWord::pickLeft)},
                                                             {"right", hostText(HostWord::pickRight)},
                                                             {"above", hostText(HostWord::pickAbove)},
                                                             {"below", hostText(HostWord::pickBelow)}};

}  // namespace

Arrangement::Arrangement(const std::string& side, QWidget* parent) : QWidget(parent) {
    side_ = side == "left" || side == "above" || side == "below" ? QString::fromStdString(side) : "right";
    setFixedSize(112, 78);
    setAccessibleName(qs(L("The device stands %@", sideWords(side))));
}

void Arrangement::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF mac(58, 38), device(44, 30);
    const qreal gap = 3;
    const bool row = side_ == "left" || side_ == "right";
    const QSizeF total = row ? QSizeF(mac.width() + gap + device.width(), mac.height())
                             : QSizeF(mac.width(), mac.height() + gap + device.height());
    const QPointF origin((width() - total.width()) / 2, (height() - total.height()) / 2);
    QRectF macRect, deviceRect;
    if (side_ == "left") {
        deviceRect = QRectF(origin + QPointF(0, (mac.height() - device.height()) / 2), device);
        macRect = QRectF(origin + QPointF(device.width() + gap, 0), mac);
    } else if (side_ == "above") {
        deviceRect = QRectF(origin + QPointF((mac.width() - device.width()) / 2, 0), device);
        macRect = QRectF(origin + QPointF(0, device.height() + gap), mac);
    } else if (side_ == "below") {
        macRect = QRectF(origin, mac);
        deviceRect = QRectF(origin + QPointF((mac.width() - device.width()) / 2, mac.height() + gap), device);
    } else {
        macRect = QRectF(origin, mac);
        deviceRect = QRectF(origin + QPointF(mac.width() + gap, (mac.height() - device.height()) / 2), device);
    }
    QFont small = roleFont(font(), TextRole::caption);
    small.setPointSizeF(small.pointSizeF() * 0.92);
    painter.setFont(small);

    QLinearGradient fill(macRect.topLeft(), macRect.bottomLeft());
    fill.setColorAt(0, lighter(brand(), 0.2));
    fill.setColorAt(1, brand());
    QPainterPath macShape;
    macShape.addRoundedRect(macRect, 8, 8);
    painter.fillPath(macShape, fill);
    painter.setPen(Qt::white);
    // "Computer" and its translations are longer than "Mac": smaller type rather than cut off.
    const QString hostLabel = qs(H(HostWord::diagramHost));
    QFont hostFont = small;
    while (QFontMetricsF(hostFont).horizontalAdvance(hostLabel) > macRect.width() - 6 && hostFont.pointSizeF() > 5)
        hostFont.setPointSizeF(hostFont.pointSizeF() - 0.5);
    painter.setFont(hostFont);
    painter.drawText(macRect, Qt::AlignCenter, hostLabel);
    painter.setFont(small);

    QColor deviceFill = systemColor(SystemColor::secondary, palette());
    deviceFill.setAlphaF(0.35f);
    QPainterPath deviceShape;
    deviceShape.addRoundedRect(deviceRect, 7, 7);
    painter.fillPath(deviceShape, deviceFill);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(deviceRect, Qt::AlignCenter, qs(L("Device")));
}

ScreenPane::ScreenPane(SettingsContext& context, QWidget* parent) : PaneWidget(context, parent) {
    screens_ = addSection(qs(L("Extra Screen")));
    auto* privacy = addSection(qs(L("Privacy")));
    curtain_ = std::make_unique<FlagRow>(ctx_.host, "curtain", qs(H(HostWord::curtain)), qs(H(HostWord::curtainNote)));
    privacy->addRow(curtain_->row());
    auto* sleep = addSection(qs(L("Sleep")));
    keepAwake_ = std::make_unique<FlagRow>(ctx_.host, "keepAwake", qs(H(HostWord::keepAwake)),
                                           qs(L("And its display on while a device shows the screen.")));
    sleep->addRow(keepAwake_->row());
    stayReachable_ = std::make_unique<FlagRow>(
        ctx_.host, "stayReachable", qs(L("Stay reachable")),
        qs(H(HostWord::stayReachableNote)));
    sleep->addRow(stayReachable_->row());
    wakeOnConnect_ = std::make_unique<FlagRow>(ctx_.host, "wakeOnConnect", qs(L("Wake the display when a device connects")));
    sleep->addRow(wakeOnConnect_->row());
}

ScreenPane::~ScreenPane() = default;

void ScreenPane::refresh() {
    rebuildScreens();
    keepAwake_->refresh();
    stayReachable_->refresh();
    wakeOnConnect_->refresh();
    curtain_->refresh();
}

void ScreenPane::rebuildScreens() {
    std::vector<HostClient> extra;
    if (const auto& state = ctx_.host.state())
        for (const auto& client : state->clients)
            if (client.extend) extra.push_back(client);
    if (screensShown_ && extra == shownScreens_) return;
    screensShown_ = true;
    shownScreens_ = extra;
    screens_->clearRows();
    if (extra.empty()) {
        auto* text = makeLabel(qs(L("No device is in use as an extra screen right now. On the device, open the Second Screen tab. After that you choose here where it stands.")),
                               TextRole::body, true, true);
        text->setObjectName("noScreens");
        screens_->addRow(formRow(text, nullptr));
        return;
    }
    for (const auto& client : extra) {
        const std::string side = client.side.value_or("right");
        auto* row = new QWidget;
        row->setObjectName("screen");
        row->setProperty("clientId", qlonglong(client.id));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(14, 10, 14, 10);
        layout->setSpacing(16);
        layout->addWidget(new Arrangement(side));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addStretch(1);
        texts->addWidget(makeLabel(qs(L("%@ stands", client.name)), TextRole::headline));
        texts->addWidget(makeLabel(qs(H(HostWord::pointerLeaves)),
                                   TextRole::subheadline, true, true));
        texts->addStretch(1);
        layout->addLayout(texts, 1);
        auto* picker = makePicker(sides);
        picker->setObjectName("side");
        selectValue(picker, side);
        const int64_t id = client.id;
        connect(picker, &QComboBox::activated, this, [this, picker, id](int index) {
            ctx_.host.move(id, picker->itemData(index).toString().toStdString());
        });
        layout->addWidget(picker, 0, Qt::AlignVCenter);
        screens_->addRow(row);
    }
}

}  // namespace halvek
