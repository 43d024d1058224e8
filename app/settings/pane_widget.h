// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/form.h"
#include "settings/settings_context.h"

namespace halvek {

// A pane of the settings window. The view calls refresh() after any model change (on the
// main loop's next turn, so the new values are in place) and appear() each time the pane
// is brought on screen.
class PaneWidget : public FormPage {
    Q_OBJECT
public:
    explicit PaneWidget(SettingsContext& context, QWidget* parent = nullptr) : FormPage(parent), ctx_(context) {}
    virtual void refresh() = 0;
    virtual void appear() { refresh(); }
    virtual void disappear() {}

protected:
    SettingsContext& ctx_;
};

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace halvek
