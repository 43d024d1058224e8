// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"
#include "settings/brand.h"
#include "settings/setup_logic.h"
#include "settings/settings_context.h"
#include "shell/observable.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace halvek {

class IconTile;

// The first-run setup that fills the window: the two permissions step by step, then
// linking a first device. It checks the permissions once a second while shown.
class SetupView : public QWidget {
    Q_OBJECT
public:
    SetupView(SettingsContext& context, bool fresh, QWidget* parent = nullptr);
    ~SetupView() override;
    // Starts afresh (view-local values and the tick) each time the setup is shown.
    void start();
    void stop();
    void refresh();
    const SetupLogic& logic() const { return logic_; }

private:
    struct Step {
        QWidget* marker;
        QLabel* number;
        QLabel* check;
        QLabel* subtitle;
        QLabel* allowed;
        QPushButton* button;
    };
    Step makeStep(QWidget* card, int number, const char* symbol, SystemColor color, const char* title);
    void tick();

    SettingsContext& ctx_;
    bool fresh_;
    SetupLogic logic_;
    Timer tick_;
    Step ax_{}, screen_{}, connect_{};
    QPushButton* later_;
    QLabel* laterNote_;
};

}  // namespace halvek
