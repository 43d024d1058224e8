#pragma once

#include "host/host_state.h"
#include "settings/pane_widget.h"

#include <vector>

class QLabel;
class QPushButton;

namespace halvek {

class IconTile;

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
    std::vector<HostClient> shownClients_;
    bool clientsShown_ = false;
};

// One connected device: its tile, name and activity, what it does, its facts, and
// Disconnect.
QWidget* connectedDeviceRow(const HostClient& client, const std::string& locale, std::function<void()> disconnect);

// The application's own icon (two screens on the brand colour), drawn at `size`.
QPixmap appIconPixmap(int size, qreal devicePixelRatio);

}  // namespace halvek
