// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"
#include "shell/main_menu.h"
#include "shell/status_menu.h"

using namespace halvek;
using namespace halvek::test;

namespace {

// Turns each separator into "---" so that whole menus, separators included, can be compared as one
// list of strings.
std::vector<std::string> titles(const std::vector<MenuEntry>& menu) {
    std::vector<std::string> out;
    for (auto& e : menu) out.push_back(e.separator ? "---" : e.title);
    return out;
}

// Counts UTF-8 characters rather than bytes by skipping continuation bytes, whose top two bits are
// 10. A three-byte character such as "→" therefore counts once, which is how the 46-character
// limit is measured.
size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

TEST(StatusMenu, wrapsLongProblemsBelow47Characters) {
    std::string problem;
    while (problem.size() < 100) problem += "word ab ";
    // "word ab " is 8 bytes long, so 100 bytes is 12 whole pieces plus "word". The text then ends
    // without a space, so rejoining the lines with single spaces can match it exactly, which
    // proves that wrapping breaks only at spaces.
    problem.resize(100);
    auto lines = wrapHeader(problem);
    EXPECT_GE(lines.size(), 3u);
    std::string joined;
    for (auto& l : lines) {
        EXPECT_LE(characters(l), 46u) << l;
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, problem);

    auto blocked = wrapHeader(App::blockedMessage);  // "→" counts as one character
    for (auto& l : blocked) EXPECT_LE(characters(l), 46u) << l;
    // A single word longer than the limit is not cut. It takes a line of its own, and the rest
    // moves to the next line.
    EXPECT_EQ(wrapHeader(std::string(60, 'x') + " y"), (std::vector<std::string>{std::string(60, 'x'), "y"}));
    EXPECT_EQ(wrapHeader(std::string(46, 'x')).size(), 1u);
    EXPECT_EQ(wrapHeader("aaaa " + std::string(41, 'b')).size(), 1u);  // 46 characters stay together
    EXPECT_EQ(wrapHeader("aaaa " + std::string(42, 'b')).size(), 2u);  // 47 do not
}

using StatusItem = AppFixture;

TEST_F(StatusItem, menuFollowsTheServersState) {
    // Before the server has printed anything, the header says it is starting, and no device
    // section is shown.
    app->launch(true);
    EXPECT_EQ(titles(app->statusMenu()),
              (std::vector<std::string>{"Halvek is starting…", "---", "Connect a Device…", "Settings…", "---", "Quit Halvek"}));

    // The server's printed lines alone are enough to set the header and the connected device.
    print("Halvek is running\nDevice connected: Tab\n");
    EXPECT_EQ(titles(app->statusMenu()),
              (std::vector<std::string>{"Halvek is running", "---", "Connected: Tab", "---", "Connect a Device…",
                                        "Settings…", "---", "Quit Halvek"}));

    // Once a state document is answered, its client list replaces the printed device, and its
    // "update" entry adds a Download item with its own separators.
    auto doc = stateDoc();
    doc["clients"] = {clientDoc(1, "Phone"), clientDoc(2, "Tablet")};
    doc["update"] = {{"version", "2.0"}, {"url", "https://example.org/halvek-2.0.zip"}};
    answerState(doc);
    auto menu = app->statusMenu();
    EXPECT_EQ(titles(menu),
              (std::vector<std::string>{"Halvek is running", "---", "Connected: Phone", "Connected: Tablet", "---",
                                        "Download Halvek 2.0…", "---", "Connect a Device…", "Settings…", "---",
                                        "Quit Halvek"}));
    // Connected entries only report who is there and cannot be chosen.
    EXPECT_FALSE(menu[2].enabled);
    EXPECT_EQ(menu[5].icon, "arrow.down.circle");
    EXPECT_EQ(menu[8].key, ",");
    EXPECT_EQ(menu.back().key, "q");
    // The Download item opens the URL from the state document through the workspace.
    app->perform(menu[5].command);
    EXPECT_EQ(workspace.urls, std::vector<std::string>{"https://example.org/halvek-2.0.zip"});

    doc["clients"] = nlohmann::json::array();
    doc["update"]["url"] = "javascript:alert(1)";
    // Asks the host for its state again, so that the changed document answered next is the one the
    // menu shows.
    app->host().refresh();
    answerState(doc);
    menu = app->statusMenu();
    // With an empty client list, one disabled-style placeholder line takes the place of the device
    // names.
    EXPECT_EQ(menu[2].title, "No device connected");
    app->downloadUpdate();
    EXPECT_EQ(workspace.urls.size(), 1u);  // not a valid address: nothing opens
}

TEST_F(StatusItem, aProblemOffersRestartOrStartAndTheLog) {
    app->launch(true);
    // A printed problem line turns the lower part of the menu into Restart Server and Show Log.
    print("Accessibility permission missing\n");
    auto menu = app->statusMenu();
    auto t = titles(menu);
    EXPECT_EQ(std::vector<std::string>(t.end() - 5, t.end()),
              (std::vector<std::string>{"---", "Restart Server", "Show Log", "---", "Quit Halvek"}));
    // The header that shows the problem is disabled text, not a command.
    EXPECT_FALSE(menu[0].enabled);
    EXPECT_GE(menu.size(), 2u);
    app->perform(MenuCommand::showLog);
    // Show Log opens the log file inside the fixture's "state" folder.
    EXPECT_EQ(workspace.files, std::vector<std::string>{dir / "state/Ostrane.log"});
}

TEST_F(StatusItem, iconIsDimmedOnlyWhenAllIsWellAndNobodyIsConnected) {
    app->launch(true);
    // While the server is running and nothing is connected, the icon is dimmed and has no warning.
    print("Halvek is running\n");
    EXPECT_FALSE(shell.look.warning);
    EXPECT_TRUE(shell.look.dimmed);
    EXPECT_EQ(shell.look.description, "Halvek");
    print("Device connected: Tab\n");
    // A connected device is enough to undim the icon.
    EXPECT_FALSE(shell.look.dimmed);
    // After a listen failure the icon shows a warning, is not dimmed even with nobody connected,
    // and the message becomes the tooltip.
    print("Device disconnected: Tab\nCould not listen: boom\n");
    EXPECT_TRUE(shell.look.warning);
    EXPECT_FALSE(shell.look.dimmed);
    EXPECT_EQ(shell.look.tooltip, "Could not listen: boom");
    EXPECT_EQ(shell.look.description, "Halvek needs attention");
}

TEST_F(StatusItem, menuCommandsOpenTheWindowAndQuit) {
    app->launch(true);
    // showPairing opens the window on the connect pane, and showSettings opens it without a chosen
    // pane.
    app->perform(MenuCommand::showPairing);
    app->perform(MenuCommand::showSettings);
    EXPECT_EQ(shown, (std::vector<std::optional<Pane>>{Pane::connect, std::nullopt}));
    app->perform(MenuCommand::quit);
    EXPECT_EQ(shell.terminations, 1);
}

TEST_F(StatusItem, dockPreferenceDefaultsToShownAndReopensTheWindow) {
    app->launch(true);
    auto actions = app->actions();
    EXPECT_TRUE(actions.dockShown());
    // Any stored string that is not a boolean still counts as shown.
    preferences.setString("dock", "yes");  // not a flag: shown
    EXPECT_TRUE(actions.dockShown());
    // Hiding the dock does not reopen the window at once. The reopening waits for the clock's next
    // ready jobs, as the empty list before runReady shows.
    actions.setDock(false);
    EXPECT_EQ(shell.dock, false);
    EXPECT_FALSE(actions.dockShown());
    EXPECT_TRUE(shown.empty());
    clock.runReady();
    EXPECT_EQ(shown, (std::vector<std::optional<Pane>>{std::nullopt}));
    // Connecting a tablet opens the window on the connect pane.
    actions.connectTablet();
    EXPECT_EQ(shown.back(), Pane::connect);
}

TEST_F(StatusItem, loginItemToggleReportsFailuresInAnAlert) {
    app->launch(true);
    auto actions = app->actions();
    EXPECT_FALSE(actions.loginEnabled());
    actions.toggleLogin();
    EXPECT_TRUE(actions.loginEnabled());
    // When the login item fails, the setting keeps its previous value and one alert reports the
    // failure text followed by a hint to add the program by hand.
    loginItem.failWith = "Read-only file system";
    actions.toggleLogin();
    EXPECT_TRUE(actions.loginEnabled());
    ASSERT_EQ(shell.alerts.size(), 1u);
    EXPECT_EQ(shell.alerts[0].first, "Could not change Start at Login");
    EXPECT_EQ(shell.alerts[0].second,
              "Read-only file system\n\nYou can also add Halvek yourself to the programs that start at login, in the desktop's settings.");
}

TEST_F(StatusItem, restartAppPassesThePathAsAnArgumentNotInTheScript) {
    app->launch(true);
    // The app's path is passed to the shell as $0 instead of being pasted into the script text.
    // The script waits 1.5 seconds, then replaces itself with the app, and the app terminates
    // once.
    app->actions().restartApp();
    ASSERT_EQ(processes.detached.size(), 1u);
    EXPECT_EQ(processes.detached[0].first, "/bin/sh");
    EXPECT_EQ(processes.detached[0].second,
              (std::vector<std::string>{"-c", "sleep 1.5; exec \"$0\"", dir / "Halvek.app/Contents/MacOS/Halvek"}));
    EXPECT_EQ(shell.terminations, 1);
}

TEST_F(StatusItem, actionsDoNothingOnceTheAppIsGone) {
    app->launch(true);
    auto actions = app->actions();
    // Actions copied out before the app is destroyed do nothing afterwards: no process is started,
    // nothing terminates, and login reports off.
    app.reset();
    actions.restartApp();
    EXPECT_FALSE(actions.loginEnabled());
    EXPECT_TRUE(processes.detached.empty());
    EXPECT_EQ(shell.terminations, 0);
}

TEST(MainMenu, holdsTheApplicationEditAndWindowMenus) {
    // There are exactly three menus: application, Edit and Window. Items are compared as
    // "title/key", so "About Halvek/" shows that About has no shortcut key.
    auto menus = mainMenu();
    ASSERT_EQ(menus.size(), 3u);
    std::vector<std::string> app;
    for (auto& item : menus[0].items) app.push_back(item.separator ? "---" : item.title + "/" + item.key);
    EXPECT_EQ(app, (std::vector<std::string>{"About Halvek/", "---", "Settings…/,", "Connect a Device…/n", "---",
                                             "Hide Halvek/h", "---", "Quit Halvek/q"}));
    EXPECT_EQ(menus[1].title, "Edit");
    EXPECT_EQ(menus[1].items.size(), 4u);
    EXPECT_EQ(menus[2].title, "Window");
    EXPECT_EQ(menus[2].items[1].key, "w");
}
