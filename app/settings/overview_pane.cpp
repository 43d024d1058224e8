// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/overview_pane.h"
#include "notify/host_words.h"

#include "host/host_model.h"
#include "notify/text.h"
#include "pairing/pairing_model.h"
#include "settings/device_logic.h"
#include "settings/flow_layout.h"
#include "settings/icon_tile.h"
#include "settings/overview_logic.h"
#include "settings/settings_nav.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halvek {

QPixmap appIconPixmap(int size, qreal devicePixelRatio) {
    QPixmap pixmap(qRound(size * devicePixelRatio), qRound(size * devicePixelRatio));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF square(s * 0.1, s * 0.1, s * 0.8, s * 0.8);
    QLinearGradient fill(square.topLeft(), square.bottomLeft());
    fill.setColorAt(0, lighter(brand(), 0.3));
    fill.setColorAt(1, brand());
    QPainterPath tile;
    tile.addRoundedRect(square, s * 0.19, s * 0.19);
    painter.fillPath(tile, fill);
    // The two screens of the status icon: the back one outlined, the front one solid.
    // The drawing spans 700 by 550 design units; it fills 72% of the tile's width, centred.
    const qreal unit = square.width() * 0.72 / 700.0;
    const QPointF origin = square.center() - QPointF(350 * unit, 275 * unit);
    auto at = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(origin.x() + (x - 162) * unit, origin.y() + (y - 242) * unit, w * unit, h * unit);
    };
    const QRectF back = at(162, 242, 520, 380), front = at(372, 432, 490, 360);
    painter.setPen(QPen(Qt::white, 26 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(back.adjusted(13 * unit, 13 * unit, -13 * unit, -13 * unit), 70 * unit, 70 * unit);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(front, 78 * unit, 78 * unit);
    return pixmap;
}

ConnectedDevice::ConnectedDevice(const HostClient& client, std::string locale, std::function<void()> disconnect)
    : client_(client), locale_(std::move(locale)) {
    setObjectName("client");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 11, 14, 11);
    layout->setSpacing(13);
    tile_ = new IconTile({}, Qt::gray, 44);
    layout->addWidget(tile_, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    name_ = makeLabel({}, TextRole::headline);
    name_->setObjectName("name");
    nameRow->addWidget(name_);
    dot_ = new Dot(Qt::gray, 7);
    nameRow->addWidget(dot_);
    activity_ = makeLabel({}, TextRole::subheadline, true);
    activity_->setObjectName("activity");
    nameRow->addWidget(activity_);
    nameRow->addStretch(1);
    column->addLayout(nameRow);
    role_ = makeLabel({}, TextRole::body, true, true);
    role_->setObjectName("role");
    column->addWidget(role_);
    chips_ = new QWidget;
    new FlowLayout(chips_, 6);
    column->addWidget(chips_);
    layout->addLayout(column, 1);
    layout->addSpacing(8);
    auto* button = makeButton(qs(L("Disconnect")));
    QObject::connect(button, &QPushButton::clicked, this, [disconnect] { disconnect(); });
    layout->addWidget(button, 0, Qt::AlignVCenter);
    update(client);
}

void ConnectedDevice::update(const HostClient& client) {
    const bool changed = !drawn_ || !(client == client_);
    const bool factsChanged = !drawn_ || (changed && clientFacts(client, locale_) != clientFacts(client_, locale_));
    drawn_ = true;
    client_ = client;
    if (!changed) return;
    const QPalette palette = QApplication::palette();
    setProperty("clientId", qlonglong(client.id));
    tile_->set(qs(deviceSymbol(client.kind, client.name, locale_)),
               systemColor(client.idle ? SystemColor::gray : SystemColor::indigo, palette));
    name_->setText(qs(client.name));
    dot_->setColor(systemColor(client.idle ? SystemColor::gray : SystemColor::green, palette));
    activity_->setText(qs(clientActivity(client)));
    role_->setText(qs(clientRole(client)));
    if (!factsChanged) return;
    QLayout* facts = chips_->layout();
    while (QLayoutItem* item = facts->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& fact : clientFacts(client, locale_)) facts->addWidget(factChip(qs(fact.symbol), qs(fact.text)));
}

OverviewPane::OverviewPane(SettingsContext& context, QWidget* parent) : PaneWidget(context, parent) {
    top_ = addSection();
    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(16);
    headerTile_ = new IconTile("hourglass", Qt::gray, 62);
    layout->addWidget(headerTile_, 0, Qt::AlignVCenter);
    appIcon_ = new QLabel;
    appIcon_->setFixedSize(62, 62);
    appIcon_->setPixmap(appIconPixmap(62, qApp->devicePixelRatio()));
    layout->addWidget(appIcon_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = makeLabel({}, TextRole::title3);
    title_->setObjectName("title");
    subtitle_ = makeLabel({}, TextRole::body, true, true);
    subtitle_->setObjectName("subtitle");
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    layout->addLayout(texts, 1);
    layout->addSpacing(12);
    auto* connectButton = new QPushButton(qs(L("Connect a Device…")));
    styleButton(connectButton, ButtonStyle::filled, true);
    connect(connectButton, &QPushButton::clicked, this, [this] { ctx_.actions.connectTablet(); });
    layout->addWidget(connectButton, 0, Qt::AlignVCenter);
    top_->addRow(header);
    permissionsRow_ = new QWidget;
    permissionsRow_->setObjectName("permissionsRow");
    auto* holder = new QVBoxLayout(permissionsRow_);
    holder->setContentsMargins(0, 0, 0, 0);
    top_->addRow(permissionsRow_);

    connected_ = addSection(qs(L("Connected Now")));
}

void OverviewPane::refresh() {
    const auto& state = ctx_.host.state();
    const auto& m = ctx_.model;
    OverviewHeader header = overviewHeader(m.problem(), m.running(), state);
    const QPalette palette = QApplication::palette();
    headerTile_->setVisible(!header.symbol.empty());
    appIcon_->setVisible(header.symbol.empty());
    headerTile_->set(qs(header.symbol), systemColor(header.warning ? SystemColor::orange : SystemColor::gray, palette));
    title_->setText(qs(header.title));
    subtitle_->setText(qs(header.subtitle));
    rebuildPermissions();
    rebuildClients();
}

void OverviewPane::rebuildPermissions() {
    const auto& state = ctx_.host.state();
    const int shown = !state ? 0 : permissionsInOrder(*state) ? 1 : 2;
    if (shown == shownPermissions_) return;
    shownPermissions_ = shown;
    top_->setRowVisible(permissionsRow_, state.has_value());
    if (permissionsContent_) {
        permissionsContent_->hide();
        permissionsContent_->deleteLater();
        permissionsContent_ = nullptr;
    }
    if (!state) return;
    const bool ok = shown == 1;
    const QPalette palette = QApplication::palette();
    QWidget* value = nullptr;
    if (ok) {
        value = stateBadge(qs(L("In order")), true);
    } else {
        auto* show = makeButton(qs(L("Show")));
        show->setObjectName("showPermissions");
        connect(show, &QPushButton::clicked, this, [this] { ctx_.nav.setPane(Pane::permissions); });
        value = show;
    }
    permissionsContent_ = formRow(
        tileLabel("hand.raised.fill", systemColor(SystemColor::green, palette), qs(L("Permissions")),
                  qs(ok ? L("Mouse, keyboard and screen are allowed") : H(HostWord::stillBlocking))),
        value);
    permissionsRow_->layout()->addWidget(permissionsContent_);
}

void OverviewPane::rebuildClients() {
    const auto& state = ctx_.host.state();
    const std::vector<HostClient> clients = state ? state->clients : std::vector<HostClient>{};
    // The same connections in the same order: update their rows in place.
    bool sameRows = clientsShown_ && clients.size() == rows_.size() && (!clients.empty() || emptyShown_);
    for (size_t i = 0; sameRows && i < clients.size(); ++i) sameRows = rows_[i]->clientId() == clients[i].id;
    if (sameRows) {
        for (size_t i = 0; i < clients.size(); ++i) rows_[i]->update(clients[i]);
        return;
    }
    clientsShown_ = true;
    rows_.clear();
    connected_->clearRows();
    emptyShown_ = clients.empty();
    const QPalette palette = QApplication::palette();
    if (clients.empty()) {
        auto* row = new QWidget;
        row->setObjectName("noClients");
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(14, 12, 14, 12);
        layout->setSpacing(12);
        layout->addWidget(new IconTile("iphone.slash", systemColor(SystemColor::gray, palette), 34));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(makeLabel(qs(L("No device connected"))));
        texts->addWidget(makeLabel(qs(L("Open Halvek on a phone or tablet that is linked, or connect a new one.")),
                                   TextRole::subheadline, true, true));
        layout->addLayout(texts, 1);
        connected_->addRow(row);
    }
    for (const auto& client : clients) {
        const int64_t id = client.id;
        auto* row = new ConnectedDevice(client, ctx_.locale, [this, id] { ctx_.host.disconnect(id); });
        rows_.push_back(row);
        connected_->addRow(row);
    }
}

}  // namespace halvek
