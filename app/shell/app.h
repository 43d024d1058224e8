// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_model.h"
#include "notify/notices.h"
#include "pairing/pairing.h"
#include "pairing/pairing_model.h"
#include "platform/app_shell.h"
#include "platform/process.h"
#include "platform/timer.h"
#include "shell/launch_config.h"
#include "shell/settings_window_calls.h"
#include "shell/status_menu.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

class HttpClient;
class LoginItem;
class NotificationCenter;
class Preferences;
class Scheduler;
class Workspace;

// The platform services App works through; all outlive it.
struct AppServices {
    Scheduler& scheduler;
    ProcessLauncher& processes;
    HttpClient& http;
    Preferences& preferences;
    NotificationCenter& notifications;
    LoginItem& loginItem;
    Workspace& workspace;
    AppShell& shell;
};

// Where things are and what this run was started with.
struct AppPlaces {
    Installation installation;
    std::string executable;   // relaunched by restartApp
    std::string logFile;      // emptied at every launch
    Environment environment;  // Halvek's own
};

// The application object: owns the server process, the log file, the models and the one
// settings window; supervises the server (start, the line rules, restarts, replacement,
// stop) and answers the status menu and the window's actions. Main thread only; process
// output, process ends and HTTP answers arrive there through the platform services.
class App {
public:
    App(AppServices services, AppPlaces places, SettingsWindowFactory makeSettings = nullptr);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The launch sequence. A login launch never opens the window by itself.
    void launch(bool loginLaunch);
    void start();
    // A chunk of raw server output.
    void read(const std::string& bytes);
    void ended(const std::shared_ptr<ChildProcess>& process);
    void stop();
    void restartServer();
    void willTerminate();
    void reopen();
    // Another start of Halvek in this session handed over its arguments: the window comes
    // up as they ask, unless that start was a login item's.
    void openedAgain(const std::vector<std::string>& arguments);
    void stateChanged(const std::optional<HostState>& old, const HostState& now);
    void showRemotePage();

    // Status item and menu.
    void updateIcon();
    StatusLook statusLook() const;
    std::vector<MenuEntry> statusMenu() const;
    void perform(MenuCommand command);

    void showPairing();
    void showSettings();
    void showLog();
    void downloadUpdate();
    void quit();
    bool inDock() const;
    void setDock(bool shown);
    void toggleLogin();
    void restartApp();
    SettingsActions actions();
    // The settings window, made on first use; null without a factory.
    SettingsWindowCalls* settings();

    // Read access for the window and tests.
    const std::optional<Config>& config() const { return config_; }
    const std::string& problem() const { return problem_; }
    bool running() const { return running_; }
    bool wanted() const { return wanted_; }
    int restarts() const { return restarts_; }
    const std::string& pin() const { return pin_; }
    const std::vector<std::string>& addresses() const { return addresses_; }
    const std::vector<std::string>& tablets() const { return tablets_; }
    bool blocked() const { return blocked_; }
    bool firstLook() const { return firstLook_; }
    const std::shared_ptr<ChildProcess>& server() const { return server_; }
    const std::shared_ptr<ChildProcess>& leaving() const { return leaving_; }
    const std::string& logFile() const { return places_.logFile; }
    HostModel& host() { return host_; }
    PairingModel& model() { return model_; }
    Pairing& pairing();
    Notices& notices() { return notices_; }

    static const char* blockedMessage;

private:
    void line(const std::string& text);
    void logOnly(std::string& partialUtf8, const std::string& bytes);
    void openLog();
    void prepareDataFolder();
    std::function<void()> weakly(std::function<void(App&)> action);

    AppServices services_;
    AppPlaces places_;
    SettingsWindowFactory makeSettings_;

    std::optional<Config> config_;
    std::shared_ptr<ChildProcess> server_;
    bool wanted_ = true;
    int restarts_ = 0;
    std::string pending_;
    std::string partialUtf8_;
    bool running_ = false;
    std::string pin_;
    std::vector<std::string> addresses_;
    std::vector<std::string> pages_;  // the device page's addresses
    std::vector<std::string> tablets_;
    std::string problem_;
    bool blocked_ = false;
    bool desktopDown_ = false;  // the server said the desktop cannot be controlled now
    std::shared_ptr<ChildProcess> leaving_;
    PairingModel model_;
    HostModel host_;
    bool firstLook_ = false;
    std::ofstream log_;
    Notices notices_;
    std::unique_ptr<Pairing> pairing_;
    std::unique_ptr<SettingsWindowCalls> settings_;
    std::vector<Timer> timers_;
    std::shared_ptr<App*> self_;
};

} // namespace halvek
