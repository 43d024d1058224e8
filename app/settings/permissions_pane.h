// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/pane_widget.h"

namespace halvek {

// Whether the desktop allows input and screen capture, as the server reports it.
class PermissionsPane : public PaneWidget {
    Q_OBJECT
public:
    explicit PermissionsPane(SettingsContext& context, QWidget* parent = nullptr);
    void refresh() override;

private:
    FormSection* section_;
    int shown_ = -1;
};

}  // namespace halvek
