// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/pane_look.h"
#include "shell/observable.h"

#include <optional>

namespace halvek {

// What the settings window shows: the selected pane and whether the first-run setup
// fills it (absent: not decided until the first state arrives). Observers are told
// before each change.
class SettingsNav : public Observable {
public:
    explicit SettingsNav(const NavStart& start = {}) : pane_(start.pane), setup_(start.setup) {}

    // An absent pane counts as overview wherever it is read.
    const std::optional<Pane>& pane() const { return pane_; }
    Pane shownPane() const { return pane_.value_or(Pane::overview); }
    const std::optional<bool>& setup() const { return setup_; }

    void setPane(std::optional<Pane> pane) {
        willChange();
        pane_ = pane;
    }
    void setSetup(std::optional<bool> setup) {
        willChange();
        setup_ = setup;
    }

private:
    std::optional<Pane> pane_;
    std::optional<bool> setup_;
};

}  // namespace halvek
