// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/bound_controls.h"

#include "host/host_model.h"
#include "notify/text.h"

namespace halvek {

FlagRow::FlagRow(HostModel& host, std::string key, const QString& title, const QString& description)
    : host_(host), key_(std::move(key)), row_(switchRow(title, description)) {
    row_.toggle->setObjectName(QString::fromStdString(key_));
    QObject::connect(row_.toggle, &Toggle::clicked, row_.toggle, [this](bool on) { host_.setFlag(key_, on); });
}

void FlagRow::refresh() { row_.toggle->setChecked(host_.flag(key_)); }

QComboBox* makePicker(const std::vector<std::pair<std::string, std::string>>& options) {
    auto* picker = new QComboBox;
    for (const auto& [value, label] : options)
        picker->addItem(QString::fromStdString(L(label)), QString::fromStdString(value));
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker->setMinimumWidth(150);
    return picker;
}

void selectValue(QComboBox* picker, const std::string& value) {
    picker->setCurrentIndex(picker->findData(QString::fromStdString(value)));
}

ChoiceRow::ChoiceRow(HostModel& host, std::string key, const QString& title, const QString& description,
                     std::vector<std::pair<std::string, std::string>> options)
    : host_(host), key_(std::move(key)) {
    picker_ = makePicker(options);
    picker_->setObjectName(QString::fromStdString(key_));
    picker_->setAccessibleName(title);
    row_ = formRow(titleLabel(title, description), picker_);
    QObject::connect(picker_, &QComboBox::activated, picker_, [this](int index) {
        host_.setChoice(key_, picker_->itemData(index).toString().toStdString());
    });
}

void ChoiceRow::refresh() { selectValue(picker_, host_.choice(key_)); }

}  // namespace halvek
