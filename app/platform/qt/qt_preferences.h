// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/preferences.h"

#include <QSettings>

namespace halvek {

// The user's preferences in Halvek's own QSettings file (~/.config/Halvek/Halvek.conf).
class QtPreferences final : public Preferences {
public:
    QtPreferences();
    // For tests: a file of their own.
    explicit QtPreferences(const QString& file);
    std::optional<bool> boolValue(const std::string& key) const override;
    std::optional<std::string> stringValue(const std::string& key) const override;
    std::optional<std::vector<std::string>> stringList(const std::string& key) const override;
    void setBool(const std::string& key, bool value) override;
    void setString(const std::string& key, const std::string& value) override;
    void setStringList(const std::string& key, const std::vector<std::string>& value) override;
    void remove(const std::string& key) override;

private:
    mutable QSettings settings_;
};

} // namespace halvek
