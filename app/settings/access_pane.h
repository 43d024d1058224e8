// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/bound_controls.h"
#include "settings/pane_widget.h"

#include <memory>

namespace halvek {

// Who may connect and what a connected device may do.
class AccessPane : public PaneWidget {
    Q_OBJECT
public:
    explicit AccessPane(SettingsContext& context, QWidget* parent = nullptr);
    ~AccessPane() override;
    void refresh() override;

private:
    void switchNotify(bool on);
    void saveRendezvous();

    std::unique_ptr<FlagRow> remote_;
    CommitField* rendezvous_ = nullptr;
    std::string shownRendezvous_;  // what the field was last given, so a state does not undo typing
    std::unique_ptr<FlagRow> pinPairing_;
    SwitchRow notify_;
    std::unique_ptr<ChoiceRow> clipboard_;
    std::unique_ptr<FlagRow> sound_;
    std::unique_ptr<ChoiceRow> lock_;
};

}  // namespace halvek
