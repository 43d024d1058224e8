// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settings_context.h"
#include "shell/observable.h"
#include "shell/pane.h"

#include <QWidget>

#include <map>
#include <optional>

class QLabel;
class QListWidget;
class QMessageBox;
class QPushButton;
class QStackedWidget;

namespace halvek {

class ConnectPane;
class Dot;
class PaneWidget;
class SetupView;

// The placeholder while the server's state is unknown: "Starting…", or the problem with
// Restart Server and Show Log.
class NotRunning : public QWidget {
    Q_OBJECT
public:
    explicit NotRunning(SettingsContext& context, QWidget* parent = nullptr);
    void refresh();

private:
    SettingsContext& ctx_;
    QLabel* symbol_;
    QLabel* text_;
    QWidget* buttons_;
};

// The window's content: the first-run setup, or the sidebar of panes with the status line
// and the detail area with its toolbar action, backdrop, placeholder and error alert.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(SettingsContext& context, bool freshSetup, std::function<void()> newCode, QWidget* parent = nullptr);
    ~SettingsView() override;

    // Applies every model change; runs on the main loop's next turn after a change.
    void refresh();
    // The window was closed or shown again: timers of the shown pane or setup stop or start.
    void setWindowShown(bool shown);

    // For tests and the screenshot tool.
    PaneWidget* pane(Pane pane) const { return panes_.at(pane); }
    QWidget* currentContent() const;
    SetupView* setupView() const { return setup_; }
    QPushButton* toolbarAction() const { return action_; }
    QLabel* statusText() const { return statusText_; }
    Dot* statusDot() const { return statusDot_; }
    QMessageBox* alert() const { return alert_; }
    QListWidget* sidebar() const { return sidebar_; }
    bool showsBackdrop() const;

private:
    void scheduleRefresh();

    SettingsContext& ctx_;
    std::function<void()> newCode_;
    std::vector<Observable::Subscription> subscriptions_;
    bool refreshPending_ = false;

    QStackedWidget* root_;
    SetupView* setup_;
    QWidget* split_;
    QListWidget* sidebar_;
    Dot* statusDot_;
    QLabel* statusText_;
    class DetailArea* detail_;
    QLabel* title_;
    QPushButton* action_;
    QStackedWidget* content_;
    NotRunning* notRunning_;
    std::map<Pane, PaneWidget*> panes_;
    QWidget* shown_ = nullptr;
    std::optional<bool> shownSetup_;
    bool windowShown_ = true;
    QMessageBox* alert_ = nullptr;
};

}  // namespace halvek
