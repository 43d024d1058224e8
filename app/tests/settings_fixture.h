// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings window on the offscreen platform with a real host model and pairing
// controller over fake HTTP, a virtual clock, and recorders for the actions.

#include "fakes.h"
#include "state_documents.h"

#include "host/host_model.h"
#include "pairing/pairing.h"
#include "pairing/pairing_model.h"
#include "settings/permission_access.h"
#include "settings/settings_view.h"
#include "settings/settings_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace halvek::test {

// A single QApplication serves the whole test process. It is built lazily on first call, after the
// offscreen platform is forced into the environment. `argc` and `argv` are static because
// QApplication requires them to outlive it. The application is never deleted.
inline QApplication& widgetApp() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// `ax` and `screen` answer the permission queries, and each request only bumps a counter. Opening
// a settings page records the page and succeeds only when `pages` is true.
class FakePermissions final : public PermissionAccess {
public:
    bool accessibilityTrusted() override { return ax; }
    bool screenCaptureAllowed() override { return screen; }
    void requestAccessibility() override { ++axRequests; }
    void requestScreenCapture() override { ++screenRequests; }
    bool hasSettingsPages() override { return pages; }
    bool openSettingsPage(const std::string& page) override {
        opened.push_back(page);
        return pages;
    }
    bool ax = true, screen = true, pages = false;
    int axRequests = 0, screenRequests = 0;
    std::vector<std::string> opened;
};

class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture() { widgetApp(); }
    // The window is destroyed before the remaining windows are closed. `settle()` then runs
    // whatever that teardown posted.
    ~SettingsFixture() override {
        window.reset();
        QApplication::closeAllWindows();
        settle();
    }

    // Every action records its name in `calls`. `loginEnabled` and `dockShown` read `login` and
    // `dock` through `this` each time they are asked, so a test can change those fields later.
    void make(std::vector<std::string> arguments = {"Halvek"}) {
        actions.connectTablet = [this] { calls.push_back("connectTablet"); };
        actions.restartServer = [this] { calls.push_back("restartServer"); };
        actions.showLog = [this] { calls.push_back("showLog"); };
        actions.loginEnabled = [this] { return login; };
        actions.toggleLogin = [this] { calls.push_back("toggleLogin"); };
        actions.dockShown = [this] { return dock; };
        actions.setDock = [this](bool on) { calls.push_back(on ? "setDock(true)" : "setDock(false)"); };
        actions.restartApp = [this] { calls.push_back("restartApp"); };
        window = std::make_unique<SettingsWindow>(
            SettingsWindowParts{host, model, pairing, actions, scheduler, notifications, workspace},
            SettingsWindowExtras{permissions, preferences, std::move(arguments)});
    }

    // Only the first call builds the window. Later calls reuse it and ignore `arguments`.
    void open(std::optional<Pane> pane = std::nullopt, std::vector<std::string> arguments = {"Halvek"}) {
        if (!window) make(std::move(arguments));
        window->show(pane);
        settle();
    }

    // Lets posted work and the next turn of the event loop run.
    void settle() {
        // Three rounds are run because work done in one round (scheduler tasks, posted events,
        // other events) can post more for the next.
        for (int i = 0; i < 3; ++i) {
            scheduler.runReady();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Answers every open state request with the document.
    void serve(const nlohmann::json& doc) {
        // `size()` is read again on every pass, so a state request sent while replying is answered
        // too. Requests already answered, or for other paths, are left alone.
        for (size_t i = 0; i < http.sent.size(); ++i)
            if (!http.sent[i].answered && http.sent[i].request.url.find("/host/state") != std::string::npos)
                http.reply(i, 200, doc.dump());
        settle();
    }
    void running(bool on = true, const std::string& problem = "") {
        model.setRunning(on);
        model.setProblem(problem);
        settle();
    }

    // Collects every request whose URL contains `path`, in sending order, taking the body when
    // there is one and otherwise the URL.
    std::vector<std::string> requests(const std::string& path) const {
        std::vector<std::string> out;
        for (const auto& s : http.sent)
            if (s.request.url.find(path) != std::string::npos) out.push_back(s.request.body.value_or(s.request.url));
        return out;
    }

    // Dereferences without a check, so `make()` or `open()` must have run first.
    SettingsView& view() { return *window->view(); }
    template <typename T = QWidget>
    T* find(QWidget* in, const QString& name) {
        return in->findChild<T*>(name);
    }
    // Visible labels' texts under a widget, in creation order.
    QStringList texts(QWidget* in) {
        QStringList out;
        for (auto* label : in->findChildren<QLabel*>())
            if (label->isVisibleTo(window->window()) && !label->text().isEmpty()) out << label->text();
        return out;
    }
    // Returns the first visible button whose text matches exactly, or null if there is none.
    QAbstractButton* button(QWidget* in, const QString& text) {
        for (auto* b : in->findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisibleTo(window->window())) return b;
        return nullptr;
    }

    // Members are built in declaration order. `scheduler` and `http` must come before `host` and
    // `pairing`, which take them by reference in their initializers.
    ManualScheduler scheduler;
    FakeHttp http;
    HostModel host{http, "key", "8765"};
    PairingModel model;
    Pairing pairing{model, http, scheduler, "key"};
    FakeNotifications notifications;
    FakeWorkspace workspace;
    FakePermissions permissions;
    MemoryPreferences preferences;
    SettingsActions actions;
    std::vector<std::string> calls;
    bool login = false, dock = true;
    std::unique_ptr<SettingsWindow> window;
};

}  // namespace halvek::test
