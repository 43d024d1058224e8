// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/access_pane.h"
#include "notify/host_words.h"

#include "host/host_model.h"
#include "notify/text.h"
#include "platform/notification_center.h"

namespace halvek {

AccessPane::AccessPane(SettingsContext& context, QWidget* parent) : PaneWidget(context, parent) {
    auto* who = addSection(qs(L("Who May Connect")));
    remote_ = std::make_unique<FlagRow>(ctx_.host, "remote", qs(H(HostWord::reachRemote)),
                                        qs(L("Off: devices connect only on the same Wi-Fi. Changing this restarts the server; connected devices come back by themselves.")));
    who->addRow(remote_->row());
    rendezvous_ = new CommitField;
    rendezvous_->setObjectName("rendezvous");
    rendezvous_->setPlaceholderText("https://…");
    rendezvous_->setFixedWidth(240);
    rendezvous_->onFocusOut = [this] { saveRendezvous(); };
    connect(rendezvous_, &QLineEdit::returnPressed, this, [this] { saveRendezvous(); });
    who->addRow(titleLabel(qs(L("Rendezvous address")),
                           qs(L("The service that connects devices over the internet, such as https://rendezvous.example.org. Empty: none."))),
                rendezvous_);
    pinPairing_ = std::make_unique<FlagRow>(ctx_.host, "pinPairing", qs(L("New devices may link with the PIN")),
                                            qs(H(HostWord::pinOff)));
    who->addRow(pinPairing_->row());
    notify_ = switchRow(qs(L("Tell me when a device connects")), qs(H(HostWord::notifyHere)));
    notify_.toggle->setObjectName("notify");
    connect(notify_.toggle, &Toggle::clicked, this, [this](bool on) { switchNotify(on); });
    who->addRow(notify_.row);

    auto* what = addSection(qs(L("What a Device May Do")));
    clipboard_ = std::make_unique<ChoiceRow>(
        ctx_.host, "clipboard", qs(L("Share copied text")), qs(L("What is copied on one can be pasted on the other.")),
        std::vector<std::pair<std::string, std::string>>{{"both", "Both ways"},
                                                         {"toTablet", hostText(HostWord::clipToDevice)},
                                                         {"toMac", hostText(HostWord::clipToHost)},
                                                         {"off", "Off"}});
    what->addRow(clipboard_->row());
    sound_ = std::make_unique<FlagRow>(ctx_.host, "sound", qs(H(HostWord::playSound)),
                                       qs(H(HostWord::soundOff)));
    what->addRow(sound_->row());

    auto* leaving = addSection(qs(L("When the Last Device Leaves")));
    lock_ = std::make_unique<ChoiceRow>(
        ctx_.host, "lockOnLeave", qs(H(HostWord::lock)),
        qs(L("20 seconds after the device left, so a connection that drops and comes straight back does not lock it.")),
        std::vector<std::pair<std::string, std::string>>{
            {"never", "Never"}, {"away", "After a connection over the internet"}, {"always", "Always"}});
    leaving->addRow(lock_->row());
}

AccessPane::~AccessPane() = default;

void AccessPane::switchNotify(bool on) {
    if (!on) {
        ctx_.host.setFlag("notify", false);
        return;
    }
    // Ask the desktop first; until it answers the switch shows the setting as it is.
    notify_.toggle->setChecked(ctx_.host.flag("notify"));
    // The host model outlives the window, so the answer may come after the pane is gone.
    HostModel* host = &ctx_.host;
    ctx_.notifications.ask([host](bool granted) {
        if (granted) {
            host->setFlag("notify", true);
        } else {
            host->setNote(hostText(HostWord::notifyRefused));
        }
    });
}

void AccessPane::saveRendezvous() {
    const auto& state = ctx_.host.state();
    const std::string typed = rendezvous_->text().trimmed().toStdString();
    if (!state || typed == state->settings.rendezvous) return;
    // The field keeps what was typed; the server says when it is not an address it takes.
    shownRendezvous_ = typed;
    ctx_.host.setChoice("rendezvous", typed);
}

void AccessPane::refresh() {
    const auto& state = ctx_.host.state();
    remote_->refresh();
    // Never overwrite what is being typed.
    if (state && !rendezvous_->hasFocus() && state->settings.rendezvous != shownRendezvous_) {
        shownRendezvous_ = state->settings.rendezvous;
        rendezvous_->setText(qs(shownRendezvous_));
    }
    // Forced off by the server: the setting is kept, but it is not on.
    const bool forcedOff = state && state->remote.forcedOff;
    remote_->toggle()->setEnabled(!forcedOff);
    if (forcedOff) remote_->toggle()->setChecked(false);
    pinPairing_->refresh();
    notify_.toggle->setChecked(state && state->settings.notify);
    clipboard_->refresh();
    sound_->refresh();
    lock_->refresh();
}

}  // namespace halvek
