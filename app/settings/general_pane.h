// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"
#include "settings/pane_widget.h"

#include <QLineEdit>

class QComboBox;
class QLabel;
class QPushButton;

namespace halvek {

// The application's own settings and the facts worth copying: start at login, taskbar
// presence, language, the name on devices, version and update, the Android app, the
// addresses, and help.
class GeneralPane : public PaneWidget {
    Q_OBJECT
public:
    explicit GeneralPane(SettingsContext& context, QWidget* parent = nullptr);
    ~GeneralPane() override;
    void refresh() override;
    void appear() override;

    QLineEdit* nameField() const { return name_; }

private:
    void saveName();
    void rebuild();

    SwitchRow login_;
    SwitchRow dock_;
    QComboBox* language_;
    std::string languageCode_;
    QWidget* nameRow_;
    QLineEdit* name_;
    std::string shownName_;
    FormSection* thisMac_;
    FormSection* version_;
    FormSection* android_;
    FormSection* addresses_;
    std::string shownKey_ = "\x01";
    bool copied_ = false;
    Timer copiedTimer_;
};

}  // namespace halvek
