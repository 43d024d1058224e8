// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"
#include "settings/pane_widget.h"

#include <optional>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

namespace halvek {

// The linked devices with Rename and Remove, and the two ways to link another.
class DevicesPane : public PaneWidget {
    Q_OBJECT
public:
    explicit DevicesPane(SettingsContext& context, QWidget* parent = nullptr);
    void refresh() override;
    void disappear() override;

    // The open dialogs, for tests and the window.
    QDialog* renameDialog() const { return renameDialog_; }
    QMessageBox* removeDialog() const { return removeDialog_; }
    QLineEdit* nameField() const { return nameField_; }

private:
    void openRename(const HostDevice& device);
    void openRemove(const HostDevice& device);
    void rebuildDevices();

    FormSection* linked_;
    std::vector<HostDevice> shownDevices_;
    bool devicesShown_ = false;
    QLabel* pinSubtitle_;
    QLabel* pin_;
    QPushButton* newPin_;
    QLabel* switchedOff_;

    std::optional<HostDevice> renaming_;
    std::optional<HostDevice> removing_;
    QDialog* renameDialog_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QMessageBox* removeDialog_ = nullptr;
    double shownAt_ = 0;
};

}  // namespace halvek
