// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_preferences.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace halvek {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

QtPreferences::QtPreferences() : settings_(QSettings::IniFormat, QSettings::UserScope, "Halvek", "Halvek") {}
QtPreferences::QtPreferences(const QString& file) : settings_(file, QSettings::IniFormat) {}

// The INI format keeps no types: values are written tagged ("b:", "s:", "l:"), so
// a value of another kind reads as absent rather than being coerced.
std::optional<bool> QtPreferences::boolValue(const std::string& key) const {
    QVariant v = settings_.value(q(key));
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    QString s = v.toString();
    if (s == "b:true") return true;
    if (s == "b:false") return false;
    return std::nullopt;
}

std::optional<std::string> QtPreferences::stringValue(const std::string& key) const {
    QVariant v = settings_.value(q(key));
    if (v.typeId() != QMetaType::QString || !v.toString().startsWith("s:")) return std::nullopt;
    return v.toString().mid(2).toStdString();
}

std::optional<std::vector<std::string>> QtPreferences::stringList(const std::string& key) const {
    QVariant v = settings_.value(q(key));
    if (v.typeId() != QMetaType::QString || !v.toString().startsWith("l:")) return std::nullopt;
    QJsonDocument doc = QJsonDocument::fromJson(v.toString().mid(2).toUtf8());
    if (!doc.isArray()) return std::nullopt;
    std::vector<std::string> out;
    for (auto item : doc.array()) {
        if (!item.isString()) return std::nullopt;
        out.push_back(item.toString().toStdString());
    }
    return out;
}

void QtPreferences::setBool(const std::string& key, bool value) {
    settings_.setValue(q(key), value ? "b:true" : "b:false");
    settings_.sync();
}

void QtPreferences::setString(const std::string& key, const std::string& value) {
    settings_.setValue(q(key), "s:" + q(value));
    settings_.sync();
}

void QtPreferences::setStringList(const std::string& key, const std::vector<std::string>& value) {
    // The INI format reads a one-element list back as a plain text, so lists go as JSON.
    QJsonArray list;
    for (auto& s : value) list.append(q(s));
    settings_.setValue(q(key), "l:" + QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    settings_.sync();
}

void QtPreferences::remove(const std::string& key) {
    settings_.remove(q(key));
    settings_.sync();
}

} // namespace halvek
