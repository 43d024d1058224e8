// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_main_menu.h"

#include "notify/text.h"
#include "shell/main_menu.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace halvek {

namespace {

// The standard editing actions reach whichever text widget has the focus.
void edit(MainCommand command) {
    // If no widget has the focus, or it is not a text editor, none of the casts below match and
    // the command does nothing.
    QWidget* w = QApplication::focusWidget();
    // A generic lambda lets one switch serve the three editor classes, which share these method
    // names; commands that are not edits reach `default` and are ignored.
    auto apply = [command](auto* editor) {
        switch (command) {
        case MainCommand::cut: editor->cut(); break;
        case MainCommand::copy: editor->copy(); break;
        case MainCommand::paste: editor->paste(); break;
        case MainCommand::selectAll: editor->selectAll(); break;
        default: break;
        }
    };
    if (auto* e = qobject_cast<QLineEdit*>(w)) apply(e);
    else if (auto* e = qobject_cast<QTextEdit*>(w)) apply(e);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) apply(e);
}

} // namespace

void installMainMenu(QMenuBar& bar, QWidget& window, MainMenuHandlers handlers) {
    // Clearing first lets the menu be installed again on the same bar without its menus appearing
    // twice.
    bar.clear();
    for (auto& menu : mainMenu()) {
        // An empty title marks the application menu, which is named "Halvek" and not passed
        // through L.
        QMenu* m = bar.addMenu(menu.title.empty() ? QString("Halvek") : QString::fromStdString(L(menu.title)));
        for (auto& item : menu.items) {
            if (item.separator) {
                m->addSeparator();
                continue;
            }
            QAction* action = m->addAction(QString::fromStdString(L(item.title)));
            if (!item.key.empty())
                action->setShortcut(QKeySequence("Ctrl+" + QString::fromStdString(item.key).toUpper()));
            MainCommand command = item.command;
            QWidget* w = &window;
            // With `w` as the context object the connection ends when the window is destroyed; an
            // empty handler makes its item do nothing.
            QObject::connect(action, &QAction::triggered, w, [command, w, handlers] {
                switch (command) {
                case MainCommand::about:
                    QMessageBox::about(w, QString::fromStdString(L("About Halvek")),
                                       "Halvek " + QCoreApplication::applicationVersion());
                    break;
                case MainCommand::showSettings:
                    if (handlers.showSettings) handlers.showSettings();
                    break;
                case MainCommand::showPairing:
                    if (handlers.showPairing) handlers.showPairing();
                    break;
                case MainCommand::hide: w->hide(); break;
                case MainCommand::quit:
                    if (handlers.quit) handlers.quit();
                    break;
                case MainCommand::minimize: w->showMinimized(); break;
                case MainCommand::close: w->close(); break;
                // Commands without a case here are treated as edits of the focused widget.
                default: edit(command); break;
                }
            });
        }
    }
}

} // namespace halvek
