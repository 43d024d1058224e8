// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fakes.h"
#include "shell/app.h"
#include "state_documents.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace halvek::test {

// An App on fakes with a development checkout that passes every launch check.
struct AppFixture : ::testing::Test {
    // Scratch folder that holds the checkout, the bundle, the state log and the data. Paths below
    // are built with its / operator.
    TempFolder dir;
    ManualScheduler clock;
    FakeProcesses processes;
    FakeHttp http;
    MemoryPreferences preferences;
    FakeNotifications notifications;
    FakeLoginItem loginItem;
    FakeWorkspace workspace;
    FakeShell shell;
    // Panes the fake window was asked to show, in order. nullopt means a show with no pane chosen.
    std::vector<std::optional<Pane>> shown;
    std::vector<std::vector<std::string>> handedOver;  // arguments of later starts, as the window got them
    std::unique_ptr<App> app;

    // Lays out an empty server script and an executable node, then a config pointing at both, so
    // the launch checks pass before the App is made.
    void SetUp() override {
        dir.write("src/mac/server.js", "");
        dir.write("bin/node", "", true);
        writeConfig(R"({"root":")" + (dir / "src") + R"(","node":")" + (dir / "bin/node") + "\"}");
        make();
    }
    void writeConfig(const std::string& text) { dir.write("Halvek.app/Contents/Resources/config.json", text); }
    // Replaces the App with a new one on the same fakes, so a test can call it again after
    // rewriting the config or removing folders.
    void make() {
        AppServices services{clock, processes, http, preferences, notifications, loginItem, workspace, shell};
        // HOME is the temp folder and the log goes to state/Ostrane.log, so tests can read back
        // what the server printed.
        AppPlaces places{Installation{dir / "Halvek.app", dir / "share"}, dir / "Halvek.app/Contents/MacOS/Halvek",
                         dir / "state/Ostrane.log", Environment{{"HOME", dir.path()}}};
        app = std::make_unique<App>(services, places, [this](SettingsWindowParts) {
            return std::make_unique<FakeWindow>(shown, handedOver);
        });
    }
    // The most recently launched child, which is the current server after any restart.
    FakeChild& server() { return processes.last(); }
    void print(const std::string& text) { server().print(text); }
    // Answers the latest unanswered request to "/host/state" with `doc`.
    void answerState(const nlohmann::json& doc) {
        // Walks backwards so the newest waiting state request is answered. The i-- > 0 form visits
        // index zero and then stops without wrapping.
        for (size_t i = http.sent.size(); i-- > 0;) {
            if (!http.sent[i].answered && http.sent[i].request.url.find("/host/state") != std::string::npos) {
                http.reply(i, 200, doc.dump());
                return;
            }
        }
        ADD_FAILURE() << "no state request waiting";
    }
};

} // namespace halvek::test
