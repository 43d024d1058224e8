// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace halvek {

// Starting Halvek when the user logs in. The state is read from the system every time.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    virtual bool enabled() const = 0;
    // False with the system's error text when the change failed; nothing changed then.
    virtual bool setEnabled(bool on, std::string& error) = 0;
};

} // namespace halvek
