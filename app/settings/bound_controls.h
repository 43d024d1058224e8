// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/form.h"

#include <QComboBox>

#include <string>
#include <utility>
#include <vector>

namespace halvek {

class HostModel;

// A switch row bound to one on/off server setting through the host model.
class FlagRow {
public:
    FlagRow(HostModel& host, std::string key, const QString& title, const QString& description = {});
    QWidget* row() const { return row_.row; }
    Toggle* toggle() const { return row_.toggle; }
    void refresh();

private:
    HostModel& host_;
    std::string key_;
    SwitchRow row_;
};

// A picker row bound to one text-valued server setting; a value that is none of the
// options leaves it without a selection.
class ChoiceRow {
public:
    ChoiceRow(HostModel& host, std::string key, const QString& title, const QString& description,
              std::vector<std::pair<std::string, std::string>> options);
    QWidget* row() const { return row_; }
    QComboBox* picker() const { return picker_; }
    void refresh();

private:
    HostModel& host_;
    std::string key_;
    QWidget* row_;
    QComboBox* picker_;
};

// A picker offering `options` (value and English label), labels looked up.
QComboBox* makePicker(const std::vector<std::pair<std::string, std::string>>& options);
// Selects the option with `value`, or none.
void selectValue(QComboBox* picker, const std::string& value);

}  // namespace halvek
