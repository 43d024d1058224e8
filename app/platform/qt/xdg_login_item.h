// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/login_item.h"

#include <optional>
#include <string>

namespace halvek {

// Start at login as an XDG autostart entry ($XDG_CONFIG_HOME/autostart/halvek.desktop,
// else ~/.config/autostart). Its command adds "--login", so such a start opens no window.
class XdgLoginItem final : public LoginItem {
public:
    XdgLoginItem(std::string executable, std::string configHome);
    bool enabled() const override;
    bool setEnabled(bool on, std::string& error) override;
    std::string entryPath() const;

    // The Exec value for a program path, quoted and escaped as desktop entries require;
    // nothing for a path that no entry can hold (a line break or a control character).
    static std::optional<std::string> execLine(const std::string& executable);

private:
    std::string executable_;
    std::string configHome_;
};

} // namespace halvek
