// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_workspace.h"

#include <QDesktopServices>
#include <QUrl>

namespace halvek {

bool QtWorkspace::openUrl(const std::string& url) {
    // StrictMode makes a malformed address an invalid QUrl, which openUrl refuses by returning
    // false.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

bool QtWorkspace::openFile(const std::string& path) {
    // The path becomes a file URL, so characters such as spaces need no escaping.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace halvek
