// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_app_shell.h"

#include "platform/qt/status_icon.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace halvek {

// The menu has no Qt parent and is owned by menu_. It is refilled each time it is about to show,
// so its entries reflect the state at that moment.
QtAppShell::QtAppShell() : menu_(std::make_unique<QMenu>()) {
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { rebuildMenu(); });
    // Without a tray, tray_ stays null, and redraw returns without drawing.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(this);
        tray_->setContextMenu(menu_.get());
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // A double click reopens the window when a handler is attached, while a single click
            // opens the menu.
            if (reason == QSystemTrayIcon::DoubleClick && handlers_.reopen) handlers_.reopen();
            // Many panels give the left click no menu of its own; give it the status menu.
            else if (reason == QSystemTrayIcon::Trigger) menu_->popup(QCursor::pos());
        });
        tray_->show();
    }
    // The icon follows the panel's text colour when the palette changes (dark and light).
    qApp->installEventFilter(this);
}

QtAppShell::~QtAppShell() = default;

bool QtAppShell::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets every event continue to its usual receiver.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) redraw();
    return false;
}

void QtAppShell::attach(Handlers handlers) { handlers_ = std::move(handlers); }

bool QtAppShell::trayAvailable() const { return tray_ != nullptr; }

void QtAppShell::showStatus(const StatusLook& look) {
    // A call is skipped only when the look is unchanged and an icon is already set. The first call
    // draws even when its look equals the default, since no icon exists yet.
    if (look == look_ && tray_ && !tray_->icon().isNull()) return;
    look_ = look;
    redraw();
}

void QtAppShell::redraw() {
    if (!tray_) return;
    QColor ink = QApplication::palette().color(QPalette::WindowText);
    // The scale is at least 2: a screen ratio of 1.0 draws at 2, and 3.0 draws at 3, so the icon
    // stays sharp on scaled panels.
    qreal scale = QGuiApplication::primaryScreen() ? std::max<qreal>(2, QGuiApplication::primaryScreen()->devicePixelRatio()) : 2;
    QImage image = look_.warning ? drawWarningIcon(ink, scale) : drawStatusIcon(ink, scale, look_.dimmed);
    tray_->setIcon(QIcon(QPixmap::fromImage(image)));
    tray_->setToolTip(QString::fromStdString(look_.tooltip));
}

void QtAppShell::rebuildMenu() {
    // Without a menu handler, the menu keeps whatever it last held.
    if (!handlers_.menu) return;
    fill(*menu_, handlers_.menu(), handlers_.perform);
}

void QtAppShell::fill(QMenu& menu, const std::vector<MenuEntry>& entries, std::function<void(MenuCommand)> perform) {
    menu.clear();
    for (auto& entry : entries) {
        if (entry.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(entry.title));
        action->setEnabled(entry.enabled);
        // Only this symbol name has a theme icon here; other names leave the entry without one.
        if (entry.icon == "arrow.down.circle") action->setIcon(QIcon::fromTheme("go-down"));
        // A key "q" becomes the shortcut Ctrl+Q.
        if (!entry.key.empty()) action->setShortcut(QKeySequence("Ctrl+" + QString::fromStdString(entry.key).toUpper()));
        if (entry.command != MenuCommand::none && perform) {
            MenuCommand command = entry.command;
            // Queued: the menu closes before the command opens windows or quits.
            QObject::connect(action, &QAction::triggered, &menu, [perform, command] {
                QTimer::singleShot(0, qApp, [perform, command] { perform(command); });
            });
        }
    }
}

void QtAppShell::setDockShown(bool shown) {
    dockShown_ = shown;
    // A window without a taskbar entry is a tool window; flags apply when next shown.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Only windows carrying the "halvekMainWindow" property change; dialogs and other windows
        // keep their flags.
        if (!window->property("halvekMainWindow").toBool()) continue;
        bool visible = window->isVisible();
        // Changing a window flag hides a visible window in Qt, so one that was showing is shown
        // again.
        window->setWindowFlag(Qt::Tool, !shown);
        if (visible) window->show();
    }
}

void QtAppShell::alert(const std::string& message, const std::string& informative) {
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(QString::fromStdString(message));
    box.setInformativeText(QString::fromStdString(informative));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.raise();
    box.activateWindow();
    // exec runs a nested event loop and returns only when the user dismisses the box, blocking the
    // caller until then.
    box.exec();
}

void QtAppShell::terminate() {
    // Quitting waits for the next turn of the event loop, so the caller and any open menu finish
    // first.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

} // namespace halvek
