// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/devices_pane.h"
#include "notify/host_words.h"

#include "host/host_model.h"
#include "notify/text.h"
#include "settings/connect_logic.h"
#include "settings/device_logic.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace halvek {

DevicesPane::DevicesPane(SettingsContext& context, QWidget* parent) : PaneWidget(context, parent) {
    const QPalette palette = QApplication::palette();
    linked_ = addSection(qs(L("Linked Devices")));
    auto* another = addSection(qs(L("Link Another")));
    auto* connectButton = makeButton(qs(L("Connect a Device…")));
    connect(connectButton, &QPushButton::clicked, this, [this] { ctx_.actions.connectTablet(); });
    another->addRow(tileLabel("qrcode", systemColor(SystemColor::gray, palette), qs(L("With the QR code or a link code")),
                              qs(L("Works on any network."))),
                    connectButton);

    auto* pinLabel = tileLabel("number", systemColor(SystemColor::gray, palette), qs(L("PIN for this Wi-Fi")), " ");
    pinSubtitle_ = pinLabel->findChild<QLabel*>("subtitle");
    auto* value = new QWidget;
    auto* valueLayout = new QHBoxLayout(value);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->setSpacing(12);
    pin_ = new QLabel;
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(pin_->font().pointSizeF() * 1.1);
    pin_->setFont(mono);
    pin_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pin_->setObjectName("pin");
    newPin_ = makeButton(qs(L("New PIN")));
    newPin_->setObjectName("newPin");
    connect(newPin_, &QPushButton::clicked, this, [this] { ctx_.host.newPin(); });
    switchedOff_ = makeLabel(qs(L("Switched off")), TextRole::body, true);
    switchedOff_->setObjectName("switchedOff");
    valueLayout->addWidget(pin_);
    valueLayout->addWidget(newPin_);
    valueLayout->addWidget(switchedOff_);
    another->addRow(pinLabel, value);
}

void DevicesPane::refresh() {
    const auto& state = ctx_.host.state();
    const bool pinOn = !state || state->settings.pinPairing;
    pinSubtitle_->setText(qs(pinOn ? L("For a device on the same network. Devices that are linked keep working after a new PIN.")
                                   : L("New devices link only with the QR code or link code (see Access).")));
    pinSubtitle_->show();
    pin_->setText(qs(groupedPin(state ? state->pin : "")));
    pin_->setVisible(pinOn);
    newPin_->setVisible(pinOn);
    newPin_->setEnabled(!(state && state->pinFixed));
    switchedOff_->setVisible(!pinOn);
    rebuildDevices();
}

void DevicesPane::disappear() {
    // The dialogs belong to the pane's visit: leaving it cancels them.
    if (renameDialog_) renameDialog_->reject();
    if (removeDialog_) removeDialog_->reject();
}

void DevicesPane::rebuildDevices() {
    const auto& state = ctx_.host.state();
    std::vector<HostDevice> devices = state ? state->devices : std::vector<HostDevice>{};
    const double now = ctx_.wallMillis();
    // "last seen" words age: redraw at most once a minute when nothing else changed.
    if (devicesShown_ && devices == shownDevices_ && now - shownAt_ < 60000) return;
    devicesShown_ = true;
    shownDevices_ = devices;
    shownAt_ = now;
    linked_->clearRows();
    if (devices.empty()) {
        auto* empty = makeLabel(qs(L("No device is linked yet.")), TextRole::body, true);
        empty->setObjectName("noDevices");
        auto* row = formRow(empty, nullptr);
        linked_->addRow(row);
        return;
    }
    const QColor indigo = systemColor(SystemColor::indigo, QApplication::palette());
    for (const auto& device : devices) {
        auto* buttons = new QWidget;
        auto* layout = new QHBoxLayout(buttons);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* rename = makeButton(qs(L("Rename")));
        rename->setObjectName("rename");
        auto* remove = makeButton(qs(L("Remove")), ButtonStyle::destructive);
        remove->setObjectName("remove");
        layout->addWidget(rename);
        layout->addWidget(remove);
        connect(rename, &QPushButton::clicked, this, [this, device] { openRename(device); });
        connect(remove, &QPushButton::clicked, this, [this, device] { openRemove(device); });
        auto* row = linked_->addRow(
            tileLabel(qs(deviceSymbol(device.kind, device.name, ctx_.locale)), indigo, qs(device.name),
                      qs(deviceDetail(device, now, ctx_.locale))),
            buttons);
        row->setObjectName("device");
        row->setProperty("deviceId", qs(device.id));
    }
}

void DevicesPane::openRename(const HostDevice& device) {
    renaming_ = device;
    renameDialog_ = new QDialog(window());
    renameDialog_->setAttribute(Qt::WA_DeleteOnClose);
    renameDialog_->setWindowTitle(qs(L("Rename Device")));
    auto* layout = new QVBoxLayout(renameDialog_);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(makeLabel(qs(L("Rename Device")), TextRole::headline));
    auto* form = new QFormLayout;
    nameField_ = new QLineEdit(qs(device.name));
    nameField_->setMinimumWidth(260);
    form->addRow(qs(L("Name")), nameField_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox;
    auto* rename = buttons->addButton(qs(L("Rename")), QDialogButtonBox::AcceptRole);
    rename->setDefault(true);
    buttons->addButton(qs(L("Cancel")), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, renameDialog_, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, renameDialog_, &QDialog::reject);
    connect(renameDialog_, &QDialog::finished, this, [this](int result) {
        // The name goes exactly as typed; the server decides what it accepts.
        if (result == QDialog::Accepted && renaming_) ctx_.host.rename(renaming_->id, nameField_->text().toStdString());
        renaming_.reset();
        renameDialog_ = nullptr;
        nameField_ = nullptr;
    });
    renameDialog_->open();
}

void DevicesPane::openRemove(const HostDevice& device) {
    removing_ = device;
    removeDialog_ = new QMessageBox(window());
    removeDialog_->setAttribute(Qt::WA_DeleteOnClose);
    removeDialog_->setIcon(QMessageBox::Warning);
    removeDialog_->setText(qs(L("Remove %@?", removing_ ? removing_->name : L("this device"))));
    removeDialog_->setInformativeText(qs(H(HostWord::removeDevice)));
    auto* remove = removeDialog_->addButton(qs(L("Remove")), QMessageBox::DestructiveRole);
    remove->setObjectName("confirmRemove");
    removeDialog_->addButton(qs(L("Cancel")), QMessageBox::RejectRole);
    connect(removeDialog_, &QMessageBox::finished, this, [this, remove] {
        if (removeDialog_ && removeDialog_->clickedButton() == remove && removing_) ctx_.host.remove(removing_->id);
        removing_.reset();
        removeDialog_ = nullptr;
    });
    removeDialog_->open();
}

}  // namespace halvek
