#pragma once

#include "platform/timer.h"
#include "shell/observable.h"
#include "shell/settings_window_calls.h"

#include <QMainWindow>

class QLabel;
class QPushButton;

namespace halvek {

// A plain window with the server's state, the PIN, the addresses and, on the Connect pane,
// the link code: what Halvek shows until the full settings window takes its place. It
// keeps the state fresh every 1.5 s while open and runs link codes only while it shows
// the Connect pane.
class StatusWindow final : public QMainWindow, public SettingsWindowCalls {
public:
    explicit StatusWindow(SettingsWindowParts parts);
    ~StatusWindow() override;

    void show(std::optional<Pane> pane) override;
    void syncPairing() override;
    std::optional<Pane> pane() const { return pane_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void redraw();
    void redrawSoon();

    SettingsWindowParts parts_;
    std::optional<Pane> pane_ = Pane::overview;
    Timer refresh_;
    Timer countdown_;
    Observable::Subscription watchHost_, watchModel_;
    bool redrawQueued_ = false;
    QLabel* status_;
    QLabel* details_;
    QLabel* code_;
    QPushButton* restart_;
    QPushButton* log_;
};

} // namespace halvek
