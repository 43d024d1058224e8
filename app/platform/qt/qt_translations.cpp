// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_translations.h"

#include "notify/text.h"

#include <QCoreApplication>
#include <QTranslator>

namespace halvek {

bool installTranslations(const std::string& language) {
    // One static translator: removing it before each load replaces the language rather than
    // stacking translators.
    static QTranslator translator;  // lives as long as the application uses its texts
    QCoreApplication::removeTranslator(&translator);
    if (language.empty()) {
        installTextLookup(nullptr);
        return false;
    }
    if (!translator.load(QString::fromStdString("halvek_" + language), ":/i18n")) {
        installTextLookup(nullptr);
        return false;
    }
    QCoreApplication::installTranslator(&translator);
    installTextLookup([](const std::string& english) {
        // A text without a translation comes back empty, so the English text is used as it is.
        QString found = translator.translate("Halvek", english.c_str());
        return found.isEmpty() ? english : found.toStdString();
    });
    return true;
}

} // namespace halvek
