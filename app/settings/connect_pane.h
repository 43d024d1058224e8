// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"
#include "settings/pane_widget.h"

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace halvek {

class FormSection;
class QrView;

// Linking a device: the QR code and link code with their countdown, the steps, the PIN
// and where to get the app.
class ConnectPane : public PaneWidget {
    Q_OBJECT
public:
    ConnectPane(SettingsContext& context, std::function<void()> newCode, QWidget* parent = nullptr);
    ~ConnectPane() override;
    void refresh() override;
    void appear() override;
    void disappear() override;
    // The state's `apk` was above 0 when the pane was shown.
    void setHasApk(bool hasApk);

private:
    void updateCountdown();
    void rebuildAppSection();

    std::function<void()> newCode_;
    bool hasApk_ = false;
    bool copied_ = false;
    Timer countdownTimer_;
    Timer copiedTimer_;
    std::string shownApk_ = "\x01";

    QrView* qr_;
    QLabel* codeLabel_;
    QLabel* countdown_;
    QPushButton* copyCode_;
    QPushButton* newCodeButton_;
    QWidget* linked_;
    QLabel* linkedText_;
    QLabel* pinSubtitle_;
    QLabel* pin_;
    FormSection* browserSection_;
    QrView* browserQr_;
    QLabel* browserAddress_;
    FormSection* appSection_;
    QPushButton* copyLink_ = nullptr;
};

}  // namespace halvek
