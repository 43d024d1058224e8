// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"
#include "settings/pane_widget.h"

#include <vector>

class QLabel;
class QPushButton;

namespace halvek {

class IconTile;
class ConnectedDevice;

// The first pane: is the server running and reachable, are the permissions in order, and
// which devices are connected now.
class OverviewPane : public PaneWidget {
    Q_OBJECT
public:
    explicit OverviewPane(SettingsContext& context, QWidget* parent = nullptr);
    void refresh() override;

private:
    void rebuildPermissions();
    void rebuildClients();

    IconTile* headerTile_;
    QLabel* appIcon_;
    QLabel* title_;
    QLabel* subtitle_;
    FormSection* top_;
    QWidget* permissionsRow_;
    QWidget* permissionsContent_ = nullptr;
    int shownPermissions_ = -1;
    FormSection* connected_;
    std::vector<ConnectedDevice*> rows_;
    bool clientsShown_ = false;
    bool emptyShown_ = false;
};

// One connected device: its tile, name and activity, what it does, its facts, and
// Disconnect. It is updated in place as the state refreshes, so a button being pressed
// stays where it is.
class ConnectedDevice : public QWidget {
    Q_OBJECT
public:
    ConnectedDevice(const HostClient& client, std::string locale, std::function<void()> disconnect);
    void update(const HostClient& client);
    int64_t clientId() const { return client_.id; }

private:
    HostClient client_;
    bool drawn_ = false;
    std::string locale_;
    IconTile* tile_;
    QLabel* name_;
    class Dot* dot_;
    QLabel* activity_;
    QLabel* role_;
    QWidget* chips_;
};

// The application's own icon (two screens on the brand colour), drawn at `size`.
QPixmap appIconPixmap(int size, qreal devicePixelRatio);

}  // namespace halvek
