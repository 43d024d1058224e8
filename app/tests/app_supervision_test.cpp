// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"

#include <sys/stat.h>

using namespace halvek;
using namespace halvek::test;

namespace {
// Problem text expected after a crash, both while a restart is pending and after restarts run out.
const char* stoppedText = "The server stopped unexpectedly. See the log for details.";
}

using AppSupervision = AppFixture;

// A launch that is not a login start spawns one server and passes the host key in OSTRANE_CONTROL.
// It also shows the window once, with no pane, before any state arrives.
TEST_F(AppSupervision, launchStartsTheServerAndOpensTheWindow) {
    app->launch(false);
    ASSERT_EQ(processes.launched.size(), 1u);
    EXPECT_EQ(server().spec.environment.at("OSTRANE_CONTROL"), app->host().key());
    EXPECT_EQ(app->problem(), "");
    EXPECT_TRUE(app->firstLook());
    EXPECT_EQ(shown, (std::vector<std::optional<Pane>>{std::nullopt}));
    EXPECT_EQ(shell.look.tooltip, "Halvek is starting…");
}

// Even after a running line and a state answer, a login launch leaves the window closed, including
// the Connect pane the first state could open.
TEST_F(AppSupervision, aLoginLaunchNeverOpensTheWindowByItself) {
    app->launch(true);
    print("Halvek is running\n");
    answerState(stateDoc());
    EXPECT_EQ(processes.launched.size(), 1u);
    EXPECT_TRUE(shown.empty());
}

// Without config.json the launch stops before spawning. The problem names the rebuild command and
// the status icon warns, with no notification click and no window.
TEST_F(AppSupervision, withoutConfigurationNothingStarts) {
    std::filesystem::remove(dir / "Halvek.app/Contents/Resources/config.json");
    app->launch(false);
    EXPECT_TRUE(processes.launched.empty());
    EXPECT_EQ(app->problem(), "This copy of Halvek is incomplete. Build it again with: npm run app");
    EXPECT_TRUE(shell.look.warning);
    EXPECT_FALSE(notifications.click);
    EXPECT_TRUE(shown.empty());
}

// failWith makes the fake launch fail, and the system's text is appended to the problem. Thirty
// seconds later there is still no launch, so failed starts are not retried.
TEST_F(AppSupervision, aFailedLaunchShowsTheSystemsErrorAndIsNotRetried) {
    processes.failWith = "Permission denied";
    app->launch(true);
    EXPECT_EQ(app->problem(), "Could not start the server: Permission denied");
    clock.advance(30);
    EXPECT_TRUE(processes.launched.empty());
}

// Output arrives in chunks that split lines, and a line is acted on only once its newline arrives.
// So "PIN: 12" alone sets nothing, and "3456\n" completes 123456.
TEST_F(AppSupervision, linesAreHandledWholeAcrossChunks) {
    app->launch(true);
    print("PIN: 12");
    EXPECT_EQ(app->pin(), "");
    print("3456\nAddress: 10.0.0.2:8765");
    EXPECT_EQ(app->pin(), "123456");
    EXPECT_TRUE(app->addresses().empty());
    // The first address's newline arrives as "\r\n", and the expected list keeps that "\r". Spaces
    // and tabs around the second address are removed.
    print("\r\n  \tAddress:  100.64.1.1:8765 \t\nHalvek is running on port 8765\n");
    EXPECT_EQ(app->addresses(), (std::vector<std::string>{"10.0.0.2:8765\r", "100.64.1.1:8765"}));
    EXPECT_TRUE(app->running());
    EXPECT_EQ(app->model().pin(), "123456");
    EXPECT_TRUE(app->model().running());
    EXPECT_EQ(shell.look.tooltip, "Halvek is running");
}

// The port starts as 8765. A running line with a URL replaces it, and both the state request and
// the link-code request go to the new port.
TEST_F(AppSupervision, theRunningLineTellsThePortTheServerPicked) {
    app->launch(true);
    EXPECT_EQ(app->host().port(), "8765");
    print("Halvek is running at http://127.0.0.1:43123\n");
    ASSERT_FALSE(http.sent.empty());
    EXPECT_EQ(http.sent.back().request.url, "http://127.0.0.1:43123/host/state");
    // Without an address line the link codes are asked for on that port too.
    EXPECT_EQ(app->model().port(), "43123");
    app->pairing().begin();
    EXPECT_EQ(http.sent.back().request.url, "http://127.0.0.1:43123/link-code");
    app->pairing().end();

    // A line that names no port keeps the one known; a restarted server tells its own.
    for (auto [line, port] : {std::pair{"Halvek is running\n", "43123"}, {"Halvek is running on port 0:99999\n", "43123"},
                              {"Halvek is running at http://127.0.0.1:8080/\n", "8080"}}) {
        // A line with no port keeps 43123, "0:99999" is not taken as a port, and a URL with port
        // 8080 and a trailing slash switches to 8080.
        print(line);
        EXPECT_EQ(app->host().port(), port) << line;
        EXPECT_EQ(http.sent.back().request.url, std::string("http://127.0.0.1:") + port + "/host/state") << line;
    }
}

// Each "Open on a phone or tablet:" line adds a page. Here the browser page is the second one
// listed.
TEST_F(AppSupervision, theDevicePagesAddressesAreKeptForTheConnectPane) {
    app->launch(true);
    print("Open on a phone or tablet: http://100.64.0.7:8765/\nOpen on a phone or tablet: http://192.168.1.20:8765/\n");
    EXPECT_EQ(app->model().pages(),
              (std::vector<std::string>{"http://100.64.0.7:8765/", "http://192.168.1.20:8765/"}));
    EXPECT_EQ(app->model().browserPage(), "http://192.168.1.20:8765/");
    // Ending the server and waiting the three-second restart delay brings a new server, which
    // starts with no pages.
    server().finish();
    clock.advance(3);
    EXPECT_TRUE(app->model().pages().empty()) << "a new server prints its own";
}

// Connect lines append the name with surrounding spaces trimmed, duplicates included. A disconnect
// removes one matching entry, and an unknown name removes nothing.
TEST_F(AppSupervision, connectionLinesKeepTheListOfDevices) {
    app->launch(true);
    print("Halvek is running\n");
    size_t requests = http.sent.size();
    print("  Device connected:  Tab  \nDevice connected: Tab\nDevice connected: Phone\n");
    EXPECT_EQ(app->tablets(), (std::vector<std::string>{"Tab", "Tab", "Phone"}));
    EXPECT_FALSE(shell.look.dimmed);
    print("Device disconnected: Tab\nDevice disconnected: Nobody\n");
    EXPECT_EQ(app->tablets(), (std::vector<std::string>{"Tab", "Phone"}));
    EXPECT_EQ(app->model().tablets(), app->tablets());
    // Five connection lines give five state requests, including one for the disconnect of an
    // unknown name.
    EXPECT_EQ(http.sent.size(), requests + 5);  // every connection line refreshes
    // The server names the computer as its platform does.
    for (const char* line : {"Computer name: Desk\n", "Mac name: Studio\n"}) print(line);
    // "Computer name:" and "Mac name:" set the same field and the later line wins: Studio, then
    // Desk.
    EXPECT_EQ(app->model().macName(), "Studio");
    print("Computer name: Desk\n");
    EXPECT_EQ(app->model().macName(), "Desk");
}

// Each case runs on a fresh App. It prints the lines in order, then checks the problem text, the
// blocked flag and the model's copy of the problem.
TEST_F(AppSupervision, problemLinesFollowTheirRules) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string problem;
        bool blocked;
    };
    std::string blocked = App::blockedMessage;
    // One Halvek per session: the port's holder is another program, and the text says which port.
    std::string inUse = "Port 8765 is in use by another program, so devices cannot reach Halvek. Quit that program, or "
                        "start Halvek with another port, for example: PORT=8766 ./scripts/run";
    // Each line is matched against the rules in a fixed order and the first match decides. So a
    // running line that mentions EADDRINUSE clears the problem, and a desktop line is kept whole
    // even when its reason names other rules. In the listen-after-blocked case the text changes
    // while blocked stays true.
    const Case cases[] = {
        {"port in use, then could not listen", {"Error: listen EADDRINUSE: 127.0.0.1:8765", "Could not listen on 8765"}, inUse, false},
        {"could not listen alone", {"  Could not listen on 8765: EACCES  "}, "Could not listen on 8765: EACCES", false},
        {"blocked survives running", {"hostbridge: Accessibility permission missing", "Halvek is running"}, blocked, true},
        {"allowed clears blocked", {"Accessibility permission missing", "Accessibility is allowed"}, "", false},
        {"the Linux lines: blocked", {"Pointer and keyboard control is not allowed: x", "Halvek is running"}, blocked, true},
        {"the Linux lines: allowed", {"Pointer and keyboard control is not allowed: x", "Pointer and keyboard control is allowed."},
         "", false},
        {"could not listen replaces blocked", {"Accessibility permission missing", "Could not listen x"}, "Could not listen x", true},
        {"running clears a listen problem", {"Could not listen x", "Halvek is running"}, "", false},
        {"the first rule wins", {"Halvek is running; EADDRINUSE"}, "", false},
        {"desktop not available", {"Halvek is running", "Desktop not available: cannot open display :0. Trying again in 2 seconds."},
         "Desktop not available: cannot open display :0. Trying again in 2 seconds.", false},
        {"desktop control stopped", {"Desktop control stopped: hostbridge ended again and again. Choose Restart Server to try again."},
         "Desktop control stopped: hostbridge ended again and again. Choose Restart Server to try again.", false},
        {"a reason that names another rule", {"Desktop not available: EADDRINUSE Accessibility permission missing"},
         "Desktop not available: EADDRINUSE Accessibility permission missing", false},
        {"the desktop comes back", {"Desktop not available: x", "Desktop available again."}, "", false},
        {"coming back leaves other problems", {"Could not listen x", "Desktop available again."}, "Could not listen x", false},
    };
    for (auto& c : cases) {
        make();
        app->launch(true);
        for (auto& l : c.lines) print(l + "\n");
        EXPECT_EQ(app->problem(), c.problem) << c.what;
        EXPECT_EQ(app->blocked(), c.blocked) << c.what;
        EXPECT_EQ(app->model().problem(), c.problem) << c.what;
    }
    // A standalone bundle carries its own server script and node. Its port-in-use advice ends with
    // "halvek" instead of the run script.
    writeConfig(R"({"standalone":true})");
    dir.write("Halvek.app/Contents/Resources/server/mac/server.js", "");
    dir.write("Halvek.app/Contents/MacOS/node", "", true);
    make();
    app->launch(true);
    print("EADDRINUSE\n");
    EXPECT_EQ(app->problem(), "Port 8765 is in use by another program, so devices cannot reach Halvek. Quit that "
                              "program, or start Halvek with another port, for example: PORT=8766 halvek");
}

// Each listed line makes exactly one /host/state request on the default port; an unrecognised line
// makes none.
TEST_F(AppSupervision, refreshingLinesAskForTheState) {
    app->launch(true);
    for (auto line : {"Screen Recording is allowed", "Screen capture is allowed.", "Pointer and keyboard control is allowed.",
                      "Update available: 2.0", "Accessibility is allowed",
                      "Halvek is running", "Desktop not available: x", "Desktop available again.",
                      "Linking with the PIN is paused after 10 wrong PINs."}) {
        size_t before = http.sent.size();
        print(std::string(line) + "\n");
        ASSERT_EQ(http.sent.size(), before + 1) << line;
        EXPECT_EQ(http.sent.back().request.url, "http://127.0.0.1:8765/host/state");
    }
    size_t before = http.sent.size();
    print("Something else entirely\n");
    EXPECT_EQ(http.sent.size(), before);
}

// After each crash the stopped text shows. The restart comes at three seconds, not at 2.9, and
// clears the text. The fourth crash is left alone: four launches, no server, and the restart entry
// reads Start Server.
TEST_F(AppSupervision, aCrashingServerIsRestartedThreeTimesThreeSecondsApart) {
    app->launch(true);
    for (int restart = 1; restart <= 3; ++restart) {
        server().finish();
        EXPECT_EQ(app->problem(), stoppedText);
        clock.advance(2.9);
        EXPECT_EQ(processes.launched.size(), size_t(restart));
        clock.advance(0.1);
        ASSERT_EQ(processes.launched.size(), size_t(restart + 1));
        EXPECT_EQ(app->problem(), "");  // a new start clears it
    }
    server().finish();
    clock.advance(60);
    EXPECT_EQ(processes.launched.size(), 4u);
    EXPECT_EQ(app->problem(), stoppedText);
    EXPECT_FALSE(app->server());
    auto menu = app->statusMenu();
    auto restart = std::find_if(menu.begin(), menu.end(), [](auto& e) { return e.command == MenuCommand::restart; });
    ASSERT_NE(restart, menu.end());
    EXPECT_EQ(restart->title, "Start Server");
}

// Eight crashes, each after a running line, give nine launches. Reaching running resets the count,
// so the three-restart limit is never hit.
TEST_F(AppSupervision, aRunningLineBetweenCrashesResetsTheCount) {
    app->launch(true);
    for (int i = 0; i < 8; ++i) {
        print("Halvek is running\n");
        server().finish();
        clock.advance(3);
    }
    EXPECT_EQ(processes.launched.size(), 9u);
    EXPECT_TRUE(server().alive);
}

// A port-in-use problem outlives the server's end instead of becoming the stopped text. The host
// state and device list are cleared.
TEST_F(AppSupervision, aProblemShownWhenTheServerEndsIsKept) {
    app->launch(true);
    print("listen EADDRINUSE\n");
    std::string problem = app->problem();
    server().finish();
    EXPECT_EQ(app->problem(), problem);
    EXPECT_FALSE(app->host().state());
    EXPECT_TRUE(app->tablets().empty());
}

// Restart closes the old server's input and terminates it, but launches nothing until that server
// ends. A second restart while waiting adds nothing; after the end exactly one server runs.
TEST_F(AppSupervision, restartWaitsForTheOldServerAndNeverStartsTwo) {
    app->launch(true);
    print("Halvek is running\nDevice connected: Tab\n");
    auto first = processes.launched[0];
    app->restartServer();
    EXPECT_TRUE(first->inputClosed);
    EXPECT_TRUE(first->terminated);
    EXPECT_FALSE(app->running());
    EXPECT_EQ(processes.launched.size(), 1u);
    app->restartServer();  // the first replacement still waits
    clock.advance(4);
    EXPECT_EQ(processes.launched.size(), 1u);
    first->finish();  // the old one ends: the new one starts at once
    EXPECT_EQ(processes.launched.size(), 2u);
    EXPECT_EQ(processes.alive(), 1u);
    clock.advance(10);
    EXPECT_EQ(processes.launched.size(), 2u);
}

// An old server still alive 5 seconds after termination is killed, and the new one has started a
// second later. The old one's late finish starts nothing more.
TEST_F(AppSupervision, anOldServerThatIgnoresTerminationIsKilledAfterFiveSeconds) {
    app->launch(true);
    auto first = processes.launched[0];
    app->restartServer();
    clock.advance(4.9);
    EXPECT_FALSE(first->killed);
    clock.advance(0.1);
    EXPECT_TRUE(first->killed);
    EXPECT_EQ(processes.launched.size(), 1u);
    clock.advance(1);
    EXPECT_EQ(processes.launched.size(), 2u);
    first->finish();  // late end of the old process: nothing more starts
    EXPECT_EQ(processes.launched.size(), 2u);
}

// Three automatic restarts were used up and the fourth crash left the server stopped. The menu's
// restart launches at once and sets restarts() back to zero.
TEST_F(AppSupervision, restartOfAStoppedServerStartsAtOnceAndResetsTheCount) {
    app->launch(true);
    for (int i = 0; i < 4; ++i) {
        server().finish();
        clock.advance(3);
    }
    EXPECT_EQ(app->restarts(), 3);
    app->perform(MenuCommand::restart);
    EXPECT_EQ(processes.launched.size(), 5u);
    EXPECT_EQ(app->restarts(), 0);
}

// willTerminate closes input and terminates. The child's later end starts nothing, even after 30
// seconds.
TEST_F(AppSupervision, quittingClosesInputTerminatesAndNeverRestarts) {
    app->launch(true);
    auto child = processes.launched[0];
    app->willTerminate();
    EXPECT_TRUE(child->inputClosed);
    EXPECT_TRUE(child->terminated);
    child->finish();
    clock.advance(30);
    EXPECT_EQ(processes.launched.size(), 1u);
}

// The log is emptied at launch and output is written as printed, "\r\n" included. A character
// split across chunks is rejoined ("caf\xC3" then "\xA9" gives café), and a line with invalid
// bytes is left out of the log.
TEST_F(AppSupervision, outputGoesToTheLogExactlyAndBrokenUtf8IsDropped) {
    std::string log = dir / "state/Ostrane.log";
    dir.write("state/Ostrane.log", "old run\n");
    app->launch(true);
    EXPECT_EQ(TempFolder::read(log), "");
    print("PIN: 1\r\n");
    print("caf\xC3");  // a character cut by the pipe
    print("\xA9 ok\n");
    print("bad \xFF\xFE\n");
    print("PIN: 2\n");
    EXPECT_EQ(TempFolder::read(log), "PIN: 1\r\ncafé ok\nPIN: 2\n");
    EXPECT_EQ(app->pin(), "2");
}

// A standalone setup passes the data folder in OSTRANE_DATA. The launch turns an existing 0644 log
// into 0600 and an existing 0755 data folder into 0700.
TEST_F(AppSupervision, theLogAndTheDataFolderAreForTheUserAlone) {
    namespace fs = std::filesystem;
    writeConfig(R"({"standalone":true})");
    dir.write("Halvek.app/Contents/Resources/server/mac/server.js", "");
    dir.write("Halvek.app/Contents/MacOS/node", "", true);
    dir.write("state/Ostrane.log", "PIN: 123456\n");
    fs::permissions(dir / "state/Ostrane.log", fs::perms(0644));
    fs::create_directories(dir / "share/Halvek");
    fs::permissions(dir / "share/Halvek", fs::perms(0755));
    make();
    app->launch(true);
    ASSERT_EQ(processes.launched.size(), 1u);
    EXPECT_EQ(server().spec.environment.at("OSTRANE_DATA"), dir / "share/Halvek");
    EXPECT_EQ(fs::status(dir / "state/Ostrane.log").permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(fs::status(dir / "share/Halvek").permissions() & fs::perms::all, fs::perms(0700));
    // Also when neither exists yet, with a umask that lets everyone in: every folder made is the user's alone.
    fs::remove_all(dir / "state");
    fs::remove_all(dir / "share");
    // With umask 0, newly made files would be open to everyone, yet the log must come out 0600 and
    // each folder made 0700. The old umask is restored before the checks.
    mode_t previous = ::umask(0);
    make();
    app->launch(true);
    ::umask(previous);
    EXPECT_EQ(fs::status(dir / "state/Ostrane.log").permissions() & fs::perms::all, fs::perms(0600));
    for (const char* folder : {"state", "share", "share/Halvek"}) {
        EXPECT_EQ(fs::status(dir / folder).permissions() & fs::perms::all, fs::perms(0700)) << folder;
    }
}

// After a restart the old process's output still reaches the log in order, but its lines are not
// parsed. The PIN stays empty until the new server prints one.
TEST_F(AppSupervision, aReplacedServersOutputIsLoggedButNotRead) {
    app->launch(true);
    print("Halvek is running\nPIN: 1\n");
    auto old = processes.launched[0];
    app->restartServer();
    old->print("Stopping\nPIN: 9\n");
    old->finish();
    EXPECT_EQ(app->pin(), "");
    server().print("PIN: 2\n");
    EXPECT_EQ(app->pin(), "2");
    EXPECT_EQ(TempFolder::read(dir / "state/Ostrane.log"), "Halvek is running\nPIN: 1\nStopping\nPIN: 9\nPIN: 2\n");
}

// A restart followed by the old server's end brings a second launch, with the PIN, addresses and
// device list all empty.
TEST_F(AppSupervision, aNewServerStartsWithFreshLists) {
    app->launch(true);
    print("Halvek is running\nPIN: 1\nAddress: a:1\nDevice connected: X\n");
    app->restartServer();
    server().finish();
    EXPECT_EQ(processes.launched.size(), 2u);
    EXPECT_EQ(app->pin(), "");
    EXPECT_TRUE(app->addresses().empty());
    EXPECT_TRUE(app->model().tablets().empty());
}

// Without linked devices, the first state shows Connect after the initial show; with devices, only
// the initial show happens. Either way firstLook becomes false.
TEST_F(AppSupervision, theFirstStateOpensConnectOnlyWithoutLinkedDevices) {
    for (bool linked : {false, true}) {
        shown.clear();
        make();
        app->launch(false);
        print("Halvek is running\n");
        auto doc = stateDoc();
        if (!linked) doc["devices"] = nlohmann::json::array();
        answerState(doc);
        auto expected = linked ? std::vector<std::optional<Pane>>{std::nullopt}
                               : std::vector<std::optional<Pane>>{std::nullopt, Pane::connect};
        EXPECT_EQ(shown, expected) << linked;
        EXPECT_FALSE(app->firstLook());
    }
}

// Answering the latest request with restart true terminates the server, and its end launches a new
// one at once.
TEST_F(AppSupervision, aRestartReplyRestartsTheServer) {
    app->launch(true);
    print("Halvek is running\n");
    app->host().setFlag("remote", false);
    http.reply(http.sent.size() - 1, 200, R"({"ok":true,"restart":true})");
    EXPECT_TRUE(processes.launched[0]->terminated);
    processes.launched[0]->finish();
    EXPECT_EQ(processes.launched.size(), 2u);
}

// Later starts are handed to the window unless they carry --login, and none of them starts another
// server.
TEST_F(AppSupervision, aLaterStartInTheSessionBringsUpTheWindowUnlessItIsALoginStart) {
    app->launch(true);
    app->openedAgain({"--pane=connect"});
    app->openedAgain({"--login"});
    app->openedAgain({});
    EXPECT_EQ(handedOver, (std::vector<std::vector<std::string>>{{"--pane=connect"}, {}}));
    EXPECT_EQ(processes.launched.size(), 1u);
}
