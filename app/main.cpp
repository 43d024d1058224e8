// SPDX-License-Identifier: GPL-3.0-or-later
// Halvek: the tray application that starts and supervises the server.

#include "notify/language.h"
#include "platform/linux/display_check.h"
#include "platform/linux/session_lock.h"
#include "platform/qt/dbus_notification_center.h"
#include "platform/qt/qt_app_shell.h"
#include "platform/qt/qt_http_client.h"
#include "platform/qt/qt_preferences.h"
#include "platform/qt/qt_process_launcher.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_session_listener.h"
#include "platform/qt/qt_translations.h"
#include "platform/qt/qt_workspace.h"
#include "platform/qt/unix_signals.h"
#include "platform/qt/xdg_login_item.h"
#include "shell/app.h"
#include "shell/app_places.h"
#include "shell/command_line.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

using namespace halvek;

int main(int argc, char** argv) {
    // Before Qt: help and version need no display, and a mistake starts nothing.
    CommandLine commandLine = readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
    case CommandLine::Action::help: std::fputs(usage().c_str(), stdout); return 0;
    case CommandLine::Action::version: std::printf("Halvek %s\n", HALVEK_VERSION); return 0;
    case CommandLine::Action::mistake:
        std::fprintf(stderr, "halvek: %s\n\n%s", commandLine.mistake.c_str(), usage().c_str());
        return 64;
    case CommandLine::Action::run: break;
    }
    for (const auto& note : commandLine.notes) std::fprintf(stderr, "halvek: %s\n", note.c_str());

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    Environment environment = currentEnvironment();
    // One Halvek per session: a later start hands its arguments to the running one and ends
    // before it touches the log, the server or the display.
    auto runtimeDir = environment.find("XDG_RUNTIME_DIR");
    SessionLock session(sessionFolder(runtimeDir == environment.end() ? std::nullopt : std::optional(runtimeDir->second),
                                      stateHome(environment)));
    std::string sessionError;
    switch (session.claim(arguments, 10, sessionError)) {
    case SessionLock::Outcome::handedOver: return 0;
    case SessionLock::Outcome::failed: std::fprintf(stderr, "halvek: %s\n", sessionError.c_str()); return 1;
    case SessionLock::Outcome::first: break;
    }
    if (std::string problem = displayProblem(environment, arguments, xDisplayAnswers); !problem.empty()) {
        std::fprintf(stderr, "halvek: %s\n", problem.c_str());
        return 69;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName("Halvek");
    QApplication::setOrganizationName("Halvek");
    QApplication::setDesktopFileName("halvek");
    // Closing the window leaves Halvek running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    QtPreferences preferences;
    std::vector<std::string> systemLanguages;
    for (auto& name : QLocale::system().uiLanguages()) systemLanguages.push_back(name.toStdString());
    installTranslations(interfaceLanguage(preferences, systemLanguages));

    bool loginLaunch = QApplication::arguments().contains("--login");
    std::string executable = QApplication::applicationFilePath().toStdString();

    QtScheduler scheduler;
    QtProcessLauncher processes;
    QtHttpClient http;
    DBusNotificationCenter notifications;
    XdgLoginItem loginItem(executable, configHome(environment));
    QtWorkspace workspace;
    QtAppShell shell;
    shell.setDockShown(preferences.boolValue("dock").value_or(true));

    App app({scheduler, processes, http, preferences, notifications, loginItem, workspace, shell},
            appPlaces(executable, environment), settingsWindowFactory());
    shell.attach({[&] { return app.statusMenu(); }, [&](MenuCommand c) { app.perform(c); }, [&] { app.reopen(); }});
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&] { app.willTerminate(); });
    UnixSignals quitOnSignal([] { QCoreApplication::quit(); });
    QtSessionListener laterStarts(session.socketPath(), [&](std::vector<std::string> handed) { app.openedAgain(handed); });
    if (!laterStarts.listening())
        std::fprintf(stderr, "halvek: later starts cannot reach this one (%s): %s\n", session.socketPath().c_str(),
                     laterStarts.error().c_str());

    app.launch(loginLaunch);
    // Without a tray there is nothing else to reach Halvek by: show the window.
    if (!shell.trayAvailable() && (loginLaunch || !app.config())) app.showSettings();
    return application.exec();
}
