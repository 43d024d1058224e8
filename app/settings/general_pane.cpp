// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/general_pane.h"
#include "notify/host_words.h"

#include "host/host_model.h"
#include "notify/language.h"
#include "notify/text.h"
#include "platform/http_client.h"
#include "platform/scheduler.h"
#include "platform/workspace.h"
#include "settings/bound_controls.h"
#include "pairing/pairing_model.h"
#include "settings/general_logic.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace halvek {

GeneralPane::GeneralPane(SettingsContext& context, QWidget* parent) : PaneWidget(context, parent) {
    thisMac_ = addSection(qs(H(HostWord::thisHostSection)));
    login_ = switchRow(qs(L("Start at login")));
    login_.toggle->setObjectName("login");
    // The toggle has already flipped itself before this runs, so afterwards it is reset from the
    // real login setting. A request that did not take effect then springs back.
    connect(login_.toggle, &Toggle::clicked, this, [this] {
        ctx_.actions.toggleLogin();
        // Show what really happened; a failure is reported by the action itself.
        login_.toggle->setChecked(ctx_.actions.loginEnabled());
    });
    thisMac_->addRow(login_.row);
    dock_ = switchRow(qs(H(HostWord::inDock)), qs(H(HostWord::inDockOff)));
    dock_.toggle->setObjectName("dock");
    // The dock switch passes on the new checked state and does not read it back.
    connect(dock_.toggle, &Toggle::clicked, this, [this](bool on) { ctx_.actions.setDock(on); });
    thisMac_->addRow(dock_.row);

    std::vector<std::pair<std::string, std::string>> languages;
    // An empty code stands for following the system language, so it is listed under the label
    // "Automatic".
    for (const auto& [code, name] : appLanguages()) languages.push_back({code, code.empty() ? "Automatic" : name});
    language_ = makePicker(languages);
    language_->setObjectName("language");
    connect(language_, &QComboBox::activated, this, [this](int index) {
        const std::string code = language_->itemData(index).toString().toStdString();
        // Picking the current language again does nothing. Any other choice is saved and the app
        // restarts, because a new language takes effect only after the restart.
        if (code == languageCode_) return;
        languageCode_ = code;
        setPickedLanguage(ctx_.preferences, code);
        ctx_.actions.restartApp();
    });
    thisMac_->addRow(titleLabel(qs(L("Language")), qs(H(HostWord::languageNote))),
                     language_);

    auto* field = new CommitField;
    // The name is saved both when the field loses focus and when Return is pressed. nameToSave
    // drops unchanged text, so the second of the two saves does nothing.
    field->onFocusOut = [this] { saveName(); };
    name_ = field;
    name_->setObjectName("name");
    name_->setAlignment(Qt::AlignRight);
    name_->setFixedWidth(220);
    connect(name_, &QLineEdit::returnPressed, this, [this] { saveName(); });
    // The row is kept so that refresh can hide it while there is no host state.
    nameRow_ = thisMac_->addRow(titleLabel(qs(L("Name shown on your devices")), qs(H(HostWord::emptyName))), name_);

    version_ = addSection(qs(H(HostWord::versionSection)));
    android_ = addSection(qs(L("Android App")));
    addresses_ = addSection(qs(L("Addresses")), qs(H(HostWord::addressesNote)));

    auto* help = addSection(qs(L("Help")));
    auto* restart = makeButton(qs(L("Restart Server")));
    restart->setObjectName("restartServer");
    connect(restart, &QPushButton::clicked, this, [this] { ctx_.actions.restartServer(); });
    help->addRow(titleLabel(qs(L("Server"))), restart);
    auto* log = makeButton(qs(L("Show Log")));
    log->setObjectName("showLog");
    connect(log, &QPushButton::clicked, this, [this] { ctx_.actions.showLog(); });
    help->addRow(titleLabel(qs(L("Log"))), log);
}

// Cancelling the timer stops its callback from calling rebuild on a pane that has been destroyed.
GeneralPane::~GeneralPane() { copiedTimer_.cancel(); }

void GeneralPane::appear() {
    login_.toggle->setChecked(ctx_.actions.loginEnabled());
    dock_.toggle->setChecked(ctx_.actions.dockShown());
    languageCode_ = pickedLanguage(ctx_.preferences);
    selectValue(language_, languageCode_);
    const auto& state = ctx_.host.state();
    shownName_ = state ? state->settings.name : "";
    name_->setText(qs(shownName_));
    copied_ = false;
    // This reset goes back to the initial value, which no key built by rebuild can equal, because
    // rebuild keys start with "state" or "none". So each time the pane appears it rebuilds fully.
    shownKey_.assign(1, '\x01');  // GCC 12 warns (-Wrestrict) wrongly about assigning the literal
    refresh();
}

void GeneralPane::saveName() {
    auto name = nameToSave(name_->text().toStdString(), ctx_.host.state());
    if (!name) return;
    // The local copy changes at once, so the field is not reset by the state it shows.
    shownName_ = *name;
    ctx_.host.setChoice("name", *name);
}

void GeneralPane::refresh() {
    const auto& state = ctx_.host.state();
    thisMac_->setRowVisible(nameRow_, state.has_value());
    if (state) {
        // The host's own name is the placeholder, so an empty field shows the name that will be
        // used.
        name_->setPlaceholderText(qs(state->ownName));
        // Never overwrite what is being typed.
        if (!name_->hasFocus() && state->settings.name != shownName_) {
            shownName_ = state->settings.name;
            name_->setText(qs(shownName_));
        }
    }
    rebuild();
}

void GeneralPane::rebuild() {
    const auto& state = ctx_.host.state();
    const auto link = state ? androidLink(state->addresses) : std::nullopt;
    // The key collects everything the three rebuilt sections show, so an equal key means the
    // current rows are still correct. A missing version adds a fixed marker rather than an empty
    // part.
    std::string key = state ? "state" : "none";
    if (state) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict) wrongly about "|" + std::string.
        for (const std::string& part :
             {state->version.value_or("\x02"), state->update ? state->update->version + " " + state->update->url : "",
              std::to_string(state->apk), link.value_or("")})
            key.append("|").append(part);
        if (copied_) key += "|copied";
        for (const auto& address : state->addresses) key += "|" + address;
    }
    // Returning early avoids tearing down and recreating the rows on every refresh when nothing
    // visible has changed.
    if (key == shownKey_) return;
    shownKey_ = key;

    version_->clearRows();
    version_->setVisible(state && state->version);
    if (state && state->version) {
        QPushButton* download = nullptr;
        // The download button is offered only when the update URL passes validHttpUrl. Otherwise
        // the row is added with no value widget.
        if (state->update && validHttpUrl(state->update->url)) {
            download = makeButton(qs(L("Download %@", state->update->version)), ButtonStyle::filled);
            download->setObjectName("download");
            // The URL is copied into the lambda because the state it came from can be replaced
            // before the click.
            const std::string url = state->update->url;
            connect(download, &QPushButton::clicked, this, [this, url] { ctx_.workspace.openUrl(url); });
        }
        version_->addRow(titleLabel(qs(L("Version %@", *state->version)), qs(versionNote(*state))), download);
    }

    android_->clearRows();
    // The Android section appears only with a build number above zero and an address from which
    // androidLink could make a link.
    android_->setVisible(state && state->apk > 0 && link);
    if (state && state->apk > 0 && link) {
        auto* copy = makeButton(qs(copied_ ? L("Copied") : L("Copy Link")));
        copy->setObjectName("copyLink");
        const std::string copiedLink = *link;
        connect(copy, &QPushButton::clicked, this, [this, copiedLink] {
            QApplication::clipboard()->clear();
            QApplication::clipboard()->setText(qs(copiedLink));
            // The revert is scheduled only on the first click. Later clicks while "Copied" is
            // shown do not push it back, so the label reverts once the first delay has passed.
            if (!copied_) copiedTimer_ = ctx_.scheduler.after(2.0, [this] {
                copied_ = false;
                rebuild();
            });
            copied_ = true;
            // rebuild is deferred to the event loop, so this button's row is replaced only after
            // its click handler has returned. The "copied" part of the key makes the change from
            // copied_ take effect.
            QTimer::singleShot(0, this, [this] { rebuild(); });
        });
        android_->addRow(titleLabel(qs(L("Android app, build %@", std::to_string(state->apk))),
                                    qs(L("Open this in the device's browser to install it: %@", *link))),
                         copy);
    }

    addresses_->clearRows();
    addresses_->setVisible(state.has_value());
    if (state) {
        // With no addresses, the offline note is the only row, and the loop below adds nothing.
        if (state->addresses.empty()) {
            auto* none = makeLabel(qs(H(HostWord::offline)), TextRole::body, true);
            none->setObjectName("noAddresses");
            addresses_->addRow(formRow(none, nullptr));
        }
        QFont mono(QStringLiteral("DejaVu Sans Mono"));
        // The style hint lets Qt fall back to some monospace font when the named family is not
        // installed.
        mono.setStyleHint(QFont::Monospace);
        for (const auto& address : state->addresses) {
            auto* label = new QLabel(qs(address));
            label->setFont(mono);
            // Text selection lets an address be copied by hand.
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setObjectName("address");
            addresses_->addRow(formRow(label, nullptr));
        }
    }
}

}  // namespace halvek
