// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app.h"
#include "notify/host_words.h"

#include "notify/text.h"
#include "platform/http_client.h"
#include "platform/login_item.h"
#include "platform/notification_center.h"
#include "platform/preferences.h"
#include "platform/scheduler.h"
#include "platform/workspace.h"
#include "shell/control_access.h"
#include "shell/private_folders.h"

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvek {

const char* App::blockedMessage = hostText(HostWord::blocked);

namespace {

std::optional<std::string> variable(const Environment& environment, const char* name) {
    auto it = environment.find(name);
    if (it == environment.end()) return std::nullopt;
    return it->second;
}

// Length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead one.
size_t sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

bool validSequence(const unsigned char* p, size_t n) {
    for (size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return false;
    if (n == 3) {
        if (p[0] == 0xE0 && p[1] < 0xA0) return false;  // overlong
        if (p[0] == 0xED && p[1] >= 0xA0) return false; // surrogates
    }
    if (n == 4) {
        if (p[0] == 0xF0 && p[1] < 0x90) return false;
        if (p[0] == 0xF4 && p[1] >= 0x90) return false;
    }
    return true;
}

// Splits `bytes` into its valid UTF-8 text and an unfinished last character, which the
// pipe cut in two and the next chunk completes. False when the chunk is not UTF-8.
bool splitUtf8(const std::string& bytes, std::string& text, std::string& rest) {
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0, n = bytes.size();
    while (i < n) {
        size_t len = sequenceLength(p[i]);
        if (len == 0) return false;
        if (i + len > n) {
            // Only a true prefix of a character may wait for the next chunk.
            for (size_t k = i + 1; k < n; ++k)
                if ((p[k] & 0xC0) != 0x80) return false;
            text = bytes.substr(0, i);
            rest = bytes.substr(i);
            return true;
        }
        if (!validSequence(p + i, len)) return false;
        i += len;
    }
    text = bytes;
    rest.clear();
    return true;
}

std::string trimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The port at the end of the running line ("Halvek is running at http://127.0.0.1:8765"):
// the server may have picked a free one, so it tells which.
std::optional<std::string> reportedPort(std::string line) {
    if (!line.empty() && line.back() == '/') line.pop_back();
    size_t digits = line.find_last_not_of("0123456789");
    if (digits == std::string::npos || digits + 1 == line.size() || line[digits] != ':') return std::nullopt;
    std::string port = line.substr(digits + 1);
    if (port.size() > 5 || std::stol(port) < 1 || std::stol(port) > 65535) return std::nullopt;
    return std::to_string(std::stol(port));
}

} // namespace

App::App(AppServices services, AppPlaces places, SettingsWindowFactory makeSettings)
    : services_(services),
      places_(std::move(places)),
      makeSettings_(std::move(makeSettings)),
      model_(controlPort(variable(places_.environment, "PORT"))),
      host_(services.http, makeControlKey(), controlPort(variable(places_.environment, "PORT"))),
      notices_(services.notifications, services.preferences, services.scheduler),
      self_(std::make_shared<App*>(this)) {}

App::~App() {
    for (auto& timer : timers_) timer.cancel();
    // The window and the controller refer to the models; they go first.
    settings_.reset();
    pairing_.reset();
}

std::function<void()> App::weakly(std::function<void(App&)> action) {
    std::weak_ptr<App*> self = self_;
    return [self, action] {
        if (auto app = self.lock()) action(**app);
    };
}

// The log holds the PIN: it is the user's alone, also when an older run made it readable by all.
void App::openLog() {
    const std::string& path = places_.logFile;
    if (path.empty()) return;
    makePrivateFolders(std::filesystem::path(path).parent_path().string());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    bool private_ = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (private_) log_.open(path, std::ios::binary | std::ios::app);
}

// The server keeps the devices' token hashes and the PIN there.
void App::prepareDataFolder() {
    if (!config_ || !config_->standalone) return;
    std::string folder = places_.installation.data();
    makePrivateFolders(folder);
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
}

void App::launch(bool loginLaunch) {
    updateIcon();
    openLog();
    config_ = readConfig(places_.installation);
    if (!config_) {
        problem_ = configProblem(places_.installation);
        updateIcon();
        return;
    }
    services_.notifications.onClicked([self = std::weak_ptr<App*>(self_)](const std::string& url) {
        auto app = self.lock();
        if (!app || !validHttpUrl(url)) return;
        (*app)->services_.workspace.openUrl(url);
    });
    std::weak_ptr<App*> self = self_;
    host_.onRestartNeeded = [self] {
        if (auto app = self.lock()) (*app)->restartServer();
    };
    host_.onState = [self](const std::optional<HostState>& old, const HostState& now) {
        if (auto app = self.lock()) (*app)->stateChanged(old, now);
    };
    start();
    if (loginLaunch) return;
    firstLook_ = true;
    if (auto* window = settings()) window->show(std::nullopt);
}

void App::start() {
    if (server_ || !config_) return;
    LaunchPreparation prepared =
        prepareLaunch(config_, places_.installation, places_.environment, host_.key(), services_.processes);
    if (!prepared.spec) {
        if (!prepared.problem.empty()) problem_ = prepared.problem;
        updateIcon();
        return;
    }
    prepareDataFolder();
    problem_.clear();
    blocked_ = false;
    desktopDown_ = false;
    pin_.clear();
    addresses_.clear();
    pages_.clear();
    tablets_.clear();
    running_ = false;
    pending_.clear();
    partialUtf8_.clear();

    // The callbacks must not own the process they belong to; they learn it after launch.
    auto handle = std::make_shared<std::weak_ptr<ChildProcess>>();
    std::weak_ptr<App*> self = self_;
    ProcessCallbacks callbacks;
    // A replaced server's last words still go to the log, but its lines no longer count:
    // they would mix with the new server's in one line buffer.
    auto oldOutput = std::make_shared<std::string>();
    callbacks.output = [self, handle, oldOutput](const std::string& bytes) {
        auto app = self.lock();
        auto process = handle->lock();
        if (!app || !process) return;
        if ((*app)->server_ == process) (*app)->read(bytes);
        else (*app)->logOnly(*oldOutput, bytes);
    };
    callbacks.ended = [self, handle] {
        auto app = self.lock();
        auto process = handle->lock();
        if (app && process) (*app)->ended(process);
    };
    std::string error;
    auto process = services_.processes.launch(*prepared.spec, callbacks, error);
    if (!process) {
        problem_ = L("Could not start the server: %@", error);
    } else {
        *handle = process;
        server_ = process;
    }
    updateIcon();
}

void App::read(const std::string& bytes) {
    std::string text, rest;
    if (!splitUtf8(partialUtf8_ + bytes, text, rest)) {
        partialUtf8_.clear();
        return;
    }
    partialUtf8_ = rest;
    if (log_.is_open()) {
        log_ << text;
        log_.flush();
    }
    pending_ += text;
    size_t start = 0;
    for (size_t lf; (lf = pending_.find('\n', start)) != std::string::npos; start = lf + 1)
        line(pending_.substr(start, lf - start));
    pending_.erase(0, start);
    updateIcon();
}

void App::logOnly(std::string& partial, const std::string& bytes) {
    std::string text, rest;
    if (!splitUtf8(partial + bytes, text, rest)) {
        partial.clear();
        return;
    }
    partial = rest;
    if (log_.is_open()) {
        log_ << text;
        log_.flush();
    }
}

void App::line(const std::string& raw) {
    std::string text = trimBlanks(raw);
    size_t colon = text.find(':');
    std::string value = colon == std::string::npos ? "" : trimBlanks(text.substr(colon + 1));
    if (startsWith(text, "Halvek is running")) {
        if (auto port = reportedPort(text)) {
            host_.setPort(*port);
            model_.setFallbackPort(*port);
        }
        running_ = true;
        restarts_ = 0;
        if (!desktopDown_) problem_ = blocked_ ? blockedMessage : "";
        updateIcon();
        pairing().serverStarted();
        host_.refresh();
    } else if (startsWith(text, "Computer name:") || startsWith(text, "Mac name:")) {
        model_.setMacName(value);
    } else if (startsWith(text, "Paired with the link code")) {
        pairing().codeUsed(value);
    } else if (startsWith(text, "Address:")) {
        addresses_.push_back(value);
    } else if (startsWith(text, "Open on a phone or tablet:")) {
        pages_.push_back(value);
    } else if (startsWith(text, "PIN:")) {
        pin_ = value;
    } else if (startsWith(text, "Device connected:")) {
        tablets_.push_back(value);
        pairing().deviceConnected();
        host_.refresh();
    } else if (startsWith(text, "Device disconnected:")) {
        auto it = std::find(tablets_.begin(), tablets_.end(), value);
        if (it != tablets_.end()) tablets_.erase(it);
        host_.refresh();
    } else if (startsWith(text, "Desktop not available:") || startsWith(text, "Desktop control stopped:")) {
        // The server's own words: why, and whether it keeps trying or Restart Server is needed.
        desktopDown_ = true;
        problem_ = text;
        host_.refresh();
    } else if (startsWith(text, "Linking with the PIN is paused")) {
        // The state says so, and the notice follows from it.
        host_.refresh();
    } else if (startsWith(text, "Desktop available again")) {
        if (desktopDown_) problem_ = blocked_ ? blockedMessage : "";
        desktopDown_ = false;
        host_.refresh();
    } else if (text.find("EADDRINUSE") != std::string::npos) {
        // Formatted here (the port is in it), so shown as it stands.
        long port = std::stol(host_.port());
        problem_ = H(config_ && config_->standalone ? HostWord::portInUse : HostWord::portInUseCheckout, host_.port(),
                     std::to_string(port < 65535 ? port + 1 : 8765));
    } else if (startsWith(text, "Could not listen")) {
        if (problem_.empty() || problem_ == blockedMessage) problem_ = text;
    } else if (text.find("Accessibility permission missing") != std::string::npos ||
               startsWith(text, "Pointer and keyboard control is not allowed")) {
        blocked_ = true;
        problem_ = blockedMessage;
    } else if (startsWith(text, "Accessibility is allowed") || startsWith(text, "Pointer and keyboard control is allowed")) {
        blocked_ = false;
        if (problem_ == blockedMessage) problem_.clear();
        host_.refresh();
    } else if (startsWith(text, "Screen Recording is allowed") || startsWith(text, "Screen capture is allowed") ||
               startsWith(text, "Update available:")) {
        host_.refresh();
    }
}

void App::ended(const std::shared_ptr<ChildProcess>& process) {
    if (leaving_ && leaving_ == process) {
        leaving_.reset();
        if (wanted_ && !server_) start();
        return;
    }
    if (!server_ || server_ != process) return;
    server_.reset();
    running_ = false;
    tablets_.clear();
    host_.serverStopped();
    if (problem_.empty()) problem_ = "The server stopped unexpectedly. See the log for details.";
    updateIcon();
    if (!wanted_ || restarts_ > 2) return;
    ++restarts_;
    timers_.push_back(services_.scheduler.after(3, weakly([](App& app) {
        if (app.wanted_ && !app.server_) app.start();
    })));
}

void App::stop() {
    host_.serverStopped();
    if (!server_) return;
    auto process = std::move(server_);
    server_.reset();
    process->closeInput();
    if (process->running()) process->terminate();
}

void App::restartServer() {
    restarts_ = 0;
    auto old = server_;
    stop();
    running_ = false;
    problem_.clear();
    updateIcon();
    if (leaving_) return;  // the waiting replacement starts the new server
    if (old && old->running()) {
        leaving_ = old;
        std::weak_ptr<ChildProcess> weakOld = old;
        timers_.push_back(services_.scheduler.after(5, weakly([weakOld](App& app) {
            auto process = weakOld.lock();
            if (!process || app.leaving_ != process) return;
            if (process->running()) process->kill();
            app.timers_.push_back(app.services_.scheduler.after(1, app.weakly([weakOld](App& app) {
                auto process = weakOld.lock();
                if (!process || app.leaving_ != process) return;
                app.leaving_.reset();
                if (app.wanted_ && !app.server_) app.start();
            })));
        })));
        return;
    }
    start();
}

void App::willTerminate() {
    wanted_ = false;
    stop();
}

void App::reopen() {
    if (auto* window = settings()) window->show(std::nullopt);
}

void App::openedAgain(const std::vector<std::string>& arguments) {
    if (std::find(arguments.begin(), arguments.end(), "--login") != arguments.end()) return;
    if (auto* window = settings()) window->showFor(arguments);
}

void App::stateChanged(const std::optional<HostState>& old, const HostState& now) {
    if (firstLook_) {
        firstLook_ = false;
        if (now.devices.empty())
            if (auto* window = settings()) window->show(Pane::connect);
    }
    notices_.stateChanged(old, now);
    showRemotePage();
}

// The Connect pane offers the rendezvous's page while the running server is online there.
void App::showRemotePage() {
    const auto& state = host_.state();
    const std::string page = running_ && state && state->page ? *state->page : "";
    if (page != model_.remotePage()) model_.setRemotePage(page);
}

void App::updateIcon() {
    // Drop timers that are done, so a long run does not pile them up.
    std::erase_if(timers_, [](const Timer& t) { return !t.pending(); });
    services_.shell.showStatus(statusLook());
    model_.setRunning(running_);
    model_.setProblem(problem_);
    model_.setPin(pin_);
    model_.setAddresses(addresses_);
    model_.setTablets(tablets_);
    model_.setPages(pages_);
    showRemotePage();
}

StatusLook App::statusLook() const {
    StatusLook look;
    look.warning = !problem_.empty();
    look.dimmed = problem_.empty() && tablets_.empty();
    look.description = look.warning ? L("Halvek needs attention") : L("Halvek");
    look.tooltip = !problem_.empty() ? L(problem_) : running_ ? L("Halvek is running") : L("Halvek is starting…");
    return look;
}

std::vector<MenuEntry> App::statusMenu() const {
    std::vector<MenuEntry> menu;
    if (!problem_.empty()) {
        for (auto& text : wrapHeader(L(problem_))) menu.push_back(MenuEntry::label(text));
    } else {
        menu.push_back(MenuEntry::label(running_ ? L("Halvek is running") : L("Halvek is starting…")));
    }
    menu.push_back(MenuEntry::line());
    const auto& state = host_.state();
    if (running_) {
        std::vector<std::string> names;
        if (state)
            for (auto& client : state->clients) names.push_back(client.name);
        else
            names = tablets_;
        for (auto& name : names) menu.push_back(MenuEntry::label(L("Connected: %@", name)));
        if (names.empty()) menu.push_back(MenuEntry::label(L("No device connected")));
        menu.push_back(MenuEntry::line());
    }
    if (state && state->update) {
        menu.push_back({.title = L("Download Halvek %@…", state->update->version),
                        .command = MenuCommand::downloadUpdate,
                        .icon = "arrow.down.circle"});
        menu.push_back(MenuEntry::line());
    }
    menu.push_back({.title = L("Connect a Device…"), .command = MenuCommand::showPairing});
    menu.push_back({.title = L("Settings…"), .command = MenuCommand::showSettings, .key = ","});
    if (!problem_.empty()) {
        menu.push_back(MenuEntry::line());
        menu.push_back({.title = server_ ? L("Restart Server") : L("Start Server"), .command = MenuCommand::restart});
        menu.push_back({.title = L("Show Log"), .command = MenuCommand::showLog});
    }
    menu.push_back(MenuEntry::line());
    menu.push_back({.title = L("Quit Halvek"), .command = MenuCommand::quit, .key = "q"});
    return menu;
}

void App::perform(MenuCommand command) {
    switch (command) {
    case MenuCommand::none: break;
    case MenuCommand::downloadUpdate: downloadUpdate(); break;
    case MenuCommand::showPairing: showPairing(); break;
    case MenuCommand::showSettings: showSettings(); break;
    case MenuCommand::restart: restartServer(); break;
    case MenuCommand::showLog: showLog(); break;
    case MenuCommand::quit: quit(); break;
    }
}

void App::showPairing() {
    if (auto* window = settings()) window->show(Pane::connect);
}

void App::showSettings() {
    if (auto* window = settings()) window->show(std::nullopt);
}

void App::showLog() { services_.workspace.openFile(places_.logFile); }

void App::downloadUpdate() {
    const auto& state = host_.state();
    if (state && state->update && validHttpUrl(state->update->url)) services_.workspace.openUrl(state->update->url);
}

void App::quit() { services_.shell.terminate(); }

bool App::inDock() const { return services_.preferences.boolValue("dock").value_or(true); }

void App::setDock(bool shown) {
    services_.preferences.setBool("dock", shown);
    services_.shell.setDockShown(shown);
    services_.scheduler.post(weakly([](App& app) { app.showSettings(); }));
}

void App::toggleLogin() {
    std::string error;
    if (services_.loginItem.setEnabled(!services_.loginItem.enabled(), error)) return;
    services_.shell.alert(L("Could not change Start at Login"),
                          error + "\n\n" + H(HostWord::loginHint));
}

void App::restartApp() {
    // The path travels as $0, never inside the script, so no name can change what runs.
    services_.processes.startDetached("/bin/sh", {"-c", "sleep 1.5; exec \"$0\"", places_.executable});
    services_.shell.terminate();
}

SettingsActions App::actions() {
    std::weak_ptr<App*> self = self_;
    auto with = [self](auto fn) {
        return [self, fn](auto... args) {
            if (auto app = self.lock()) return fn(**app, args...);
            return decltype(fn(std::declval<App&>(), args...))();
        };
    };
    SettingsActions a;
    a.connectTablet = with([](App& app) { app.showPairing(); });
    a.restartServer = with([](App& app) { app.restartServer(); });
    a.showLog = with([](App& app) { app.showLog(); });
    a.loginEnabled = with([](App& app) { return app.services_.loginItem.enabled(); });
    a.toggleLogin = with([](App& app) { app.toggleLogin(); });
    a.dockShown = with([](App& app) { return app.inDock(); });
    a.setDock = with([](App& app, bool shown) { app.setDock(shown); });
    a.restartApp = with([](App& app) { app.restartApp(); });
    return a;
}

Pairing& App::pairing() {
    if (!pairing_) pairing_ = std::make_unique<Pairing>(model_, services_.http, services_.scheduler, host_.key());
    return *pairing_;
}

SettingsWindowCalls* App::settings() {
    if (!settings_ && makeSettings_)
        settings_ = makeSettings_(SettingsWindowParts{host_, model_, pairing(), actions(), services_.scheduler,
                                                      services_.notifications, services_.workspace});
    return settings_.get();
}

} // namespace halvek
