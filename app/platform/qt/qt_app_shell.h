// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_shell.h"
#include "shell/status_menu.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace halvek {

// The tray icon with its menu, the taskbar presence of the window, alerts and quitting.
// Without a system tray (a bare X server, the offscreen platform) there is no icon and
// `trayAvailable()` is false; the application then shows its window instead.
class QtAppShell final : public QObject, public AppShell {
    Q_OBJECT
public:
    struct Handlers {
        std::function<std::vector<MenuEntry>()> menu;  // called each time the menu opens
        std::function<void(MenuCommand)> perform;
        std::function<void()> reopen;                  // a double click on the icon
    };

    QtAppShell();
    ~QtAppShell() override;
    void attach(Handlers handlers);
    bool trayAvailable() const;

    void showStatus(const StatusLook& look) override;
    void setDockShown(bool shown) override;
    void alert(const std::string& message, const std::string& informative) override;
    void terminate() override;

    // Whether the settings window should show in the taskbar; windows read it when shown.
    bool dockShown() const { return dockShown_; }
    const StatusLook& look() const { return look_; }

    // Fills a Qt menu from entries; used for the tray menu.
    static void fill(QMenu& menu, const std::vector<MenuEntry>& entries, std::function<void(MenuCommand)> perform);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildMenu();
    void redraw();

    Handlers handlers_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* tray_ = nullptr;
    StatusLook look_;
    bool dockShown_ = true;
};

} // namespace halvek
