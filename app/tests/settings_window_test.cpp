// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window and its panes on the offscreen platform.
#include "settings_fixture.h"
#include "notify/text.h"
#include "notify/host_words.h"

#include "settings/access_pane.h"
#include "settings/connect_pane.h"
#include "settings/devices_pane.h"
#include "settings/form.h"
#include "settings/pane_look.h"
#include "settings/symbols.h"
#include "settings/general_pane.h"
#include "settings/screen_pane.h"
#include "settings/setup_view.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace halvek::test {
namespace {

using json = nlohmann::json;

// Tests that drive the settings window through SettingsFixture on the offscreen platform. Each
// test opens the window, optionally marks the server as running, and answers pending requests with
// JSON state documents through serve(). It then moves the fixture's scheduler forward in fake
// seconds and calls settle() to let queued work run. The checks cover the widgets, the request
// bodies and URLs returned by requests(), and the host actions recorded in calls. The last test
// needs no fixture: it checks that every symbol the panes use draws from an installed theme in a
// single colour.
class SettingsWindowTest : public SettingsFixture {};

TEST_F(SettingsWindowTest, showingTwiceKeepsOneWindowAndOneRefreshTimer) {
    open();
    QMainWindow* first = window->window();
    SettingsView* content = window->view();
    open(Pane::general);
    EXPECT_EQ(window->window(), first);
    EXPECT_EQ(window->view(), content) << "the content is made once";
    EXPECT_EQ(first->size(), QSize(880, 640));
    EXPECT_EQ(first->minimumSize(), QSize(800, 520));
    // The count is taken after both opens, so only requests made by the timer are measured.
    const size_t before = requests("/host/state").size();
    scheduler.advance(1.5);
    EXPECT_EQ(requests("/host/state").size(), before + 1) << "exactly one timer refreshes";
    first->close();
    settle();
    // Six more seconds with no new request shows the timer stopped when the window closed, not
    // merely that it has not fired yet.
    scheduler.advance(6);
    EXPECT_EQ(requests("/host/state").size(), before + 1) << "closing stops the refresh";
}

// A link code is requested only while the connect pane is shown. Leaving the pane or closing the
// window sends a request carrying end=1. Trace: opening on connect makes 1, switching to access
// makes 2 (the ending one), returning makes 3, and closing adds one more ending request.
TEST_F(SettingsWindowTest, linkCodesRunOnlyOnTheConnectPane) {
    running();
    open(Pane::connect);
    serve(stateDoc());
    ASSERT_EQ(requests("/link-code").size(), 1u);
    // Every link-code request is answered, so the pane holds a live code before it is left.
    for (size_t i = 0; i < http.sent.size(); ++i)
        if (http.sent[i].request.url.find("/link-code") != std::string::npos)
            http.reply(i, 200, R"({"code":"K7QX-P2MR","seconds":300})");
    window->nav().setPane(Pane::access);
    settle();
    ASSERT_EQ(requests("/link-code").size(), 2u);
    EXPECT_NE(requests("/link-code").back().find("end=1"), std::string::npos);
    window->nav().setPane(Pane::connect);
    settle();
    EXPECT_EQ(requests("/link-code").size(), 3u);
    window->window()->close();
    settle();
    EXPECT_NE(requests("/link-code").back().find("end=1"), std::string::npos);
}

TEST_F(SettingsWindowTest, argumentsChooseThePaneAndForceTheSetup) {
    // The unknown word "nothing" is passed over and the later valid --pane chooses the pane.
    // Tablets sits in row 2 of the sidebar.
    open(std::nullopt, {"Halvek", "--pane=nothing", "--pane=tablets"});
    EXPECT_EQ(window->nav().shownPane(), Pane::tablets);
    EXPECT_EQ(view().sidebar()->currentRow(), 2);
    // The window is destroyed so the second open builds a fresh one that reads --setup-fresh from
    // the start.
    window.reset();
    open(std::nullopt, {"Halvek", "--setup-fresh"});
    EXPECT_EQ(window->nav().setup(), true);
    EXPECT_EQ(view().currentContent(), view().setupView());
}

// What a second start of Halvek hands over: a named pane (an unknown word passed over), the
// setup; without either the window only comes up as it was.
TEST_F(SettingsWindowTest, argumentsHandedOverByALaterStartShowTheWindowAsTheyAsk) {
    open(Pane::access);
    // The window is closed first, so showFor must bring it back up as well as switch the pane.
    window->window()->close();
    settle();
    window->showFor({"--pane=bogus", "--pane=general"});
    settle();
    EXPECT_TRUE(window->window()->isVisible());
    EXPECT_EQ(window->nav().shownPane(), Pane::general);
    // Empty arguments only raise the window and leave the pane as it was.
    window->showFor({});
    EXPECT_EQ(window->nav().shownPane(), Pane::general);
    window->showFor({"--setup-fresh"});
    settle();
    EXPECT_EQ(window->nav().setup(), true);
    EXPECT_EQ(view().currentContent(), view().setupView());
}

// Before any state arrives, the window shows a "Starting…" placeholder with no restart button.
// General can still be chosen, but its name row stays hidden. A failed server then turns the
// status to "Needs attention" and shows its message, with buttons that call the host in the order
// they are pressed.
TEST_F(SettingsWindowTest, withoutStateOnlyGeneralShowsAndProblemsShowThePlaceholder) {
    open();
    EXPECT_EQ(view().statusText()->text(), "Starting…");
    EXPECT_TRUE(texts(view().currentContent()).contains("Starting…"));
    EXPECT_EQ(button(view().currentContent(), "Restart Server"), nullptr);
    window->nav().setPane(Pane::general);
    settle();
    EXPECT_EQ(view().currentContent(), view().pane(Pane::general));
    EXPECT_FALSE(view().pane(Pane::general)->findChild<QLineEdit*>("name")->isVisibleTo(window->window()))
        << "the name row needs a state";

    // The screen pane is chosen before the failure, so the placeholder must replace whatever pane
    // was selected.
    window->nav().setPane(Pane::screen);
    running(false, "Port 8765 is in use.");
    EXPECT_EQ(view().statusText()->text(), "Needs attention");
    EXPECT_TRUE(view().showsBackdrop());
    EXPECT_TRUE(texts(view().currentContent()).contains("Port 8765 is in use."));
    button(view().currentContent(), "Restart Server")->click();
    button(view().currentContent(), "Show Log")->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"restartServer", "showLog"}));
}

// The status line counts clients: the single client in stateDoc gives the singular form, an empty
// array falls back to "Running", and five clients give the plural.
TEST_F(SettingsWindowTest, statusLineCountsConnectedDevices) {
    running();
    open();
    json doc = stateDoc();
    serve(doc);
    EXPECT_EQ(view().statusText()->text(), "1 device connected");
    doc["clients"] = json::array();
    // refresh() is called before each serve, so a new state request is waiting to be answered.
    host.refresh();
    serve(doc);
    EXPECT_EQ(view().statusText()->text(), "Running");
    for (int i = 1; i <= 5; ++i) doc["clients"].push_back(clientDoc(i, std::string("T").append(std::to_string(i))));
    host.refresh();
    serve(doc);
    EXPECT_EQ(view().statusText()->text(), "5 devices connected");
}

// The toolbar action depends on the pane: elsewhere it starts connecting a device, and on the
// connect pane it asks for a fresh code.
TEST_F(SettingsWindowTest, toolbarActionConnectsOrMakesANewCode) {
    running();
    open();
    serve(stateDoc());
    EXPECT_EQ(view().toolbarAction()->text(), "Connect a Device");
    view().toolbarAction()->click();
    EXPECT_EQ(calls.back(), "connectTablet");
    window->nav().setPane(Pane::connect);
    settle();
    EXPECT_EQ(view().toolbarAction()->text(), "New Code");
    const size_t before = requests("fresh=1").size();
    // The last request sent is the link code that the switch to connect asked for. Answering it
    // gives the pane a code before the click asks for a fresh one.
    http.reply(http.sent.size() - 1, 200, R"({"code":"K7QX-P2MR","seconds":300})");
    view().toolbarAction()->click();
    EXPECT_EQ(requests("fresh=1").size(), before + 1);
}

// A note from the host raises an alert with a fixed title and the note as detail. Its first button
// clears the note, and the alert then disappears.
TEST_F(SettingsWindowTest, noteShowsTheAlertAndConfirmingEmptiesIt) {
    running();
    open();
    serve(stateDoc());
    host.setNote("The name is too long.");
    settle();
    ASSERT_NE(view().alert(), nullptr);
    EXPECT_EQ(view().alert()->text(), "That did not work");
    EXPECT_EQ(view().alert()->informativeText(), "The name is too long.");
    view().alert()->buttons().first()->click();
    settle();
    EXPECT_EQ(host.note(), "");
    EXPECT_EQ(view().alert(), nullptr);
}

// The first state that lacks a permission turns the setup on. "Set Up Later" turns it off and
// shows the normal content.
TEST_F(SettingsWindowTest, firstStateDecidesTheSetupOnce) {
    running();
    open();
    json doc = stateDoc();
    doc["permissions"]["screen"] = false;
    serve(doc);
    EXPECT_EQ(window->nav().setup(), true);
    EXPECT_EQ(view().currentContent(), view().setupView());
    button(view().setupView(), "Set Up Later")->click();
    settle();
    EXPECT_EQ(window->nav().setup(), false);
    EXPECT_NE(view().currentContent(), view().setupView());
}

// On a desktop that grants permissions program by program, the setup restarts the server once for
// a permission that is granted locally but still reported missing. It clears that mark when the
// server reports the permission as granted.
TEST_F(SettingsWindowTest, setupRestartsTheServerOncePerMissingPermission) {
    permissions.pages = true;  // a desktop with a grant per program, and its settings pages
    running();
    open();
    json doc = stateDoc();
    doc["permissions"]["ax"] = false;
    serve(doc);
    ASSERT_EQ(view().currentContent(), view().setupView());
    // Locally granted while each served document still says false. Four such rounds must lead to
    // only one restart, marked with "ax".
    permissions.ax = true;
    for (int i = 0; i < 4; ++i) {
        scheduler.advance(1);
        serve(doc);
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "restartServer"), 1);
    EXPECT_EQ(view().setupView()->logic().restartedFor(), "ax");
    QWidget* step1 = view().setupView()->findChild<QWidget*>("step1");
    // Until the server agrees, step one keeps its Allow button and step three cannot connect a
    // device.
    EXPECT_TRUE(button(step1, "Allow…"));
    QWidget* step3 = view().setupView()->findChild<QWidget*>("step3");
    EXPECT_FALSE(button(step3, "Connect a Device…")->isEnabled());

    // Once the server reports the grant, the restart mark clears and the Allow and "Set Up Later"
    // buttons go. Connecting from step three ends the setup and asks the host to connect a device.
    doc["permissions"]["ax"] = true;
    scheduler.advance(1);
    serve(doc);
    scheduler.advance(1);
    settle();
    EXPECT_EQ(view().setupView()->logic().restartedFor(), "");
    EXPECT_EQ(button(step1, "Allow…"), nullptr);
    EXPECT_TRUE(button(step3, "Connect a Device…")->isEnabled());
    EXPECT_EQ(button(view().setupView(), "Set Up Later"), nullptr);
    button(step3, "Connect a Device…")->click();
    settle();
    EXPECT_EQ(window->nav().setup(), false);
    EXPECT_EQ(calls.back(), "connectTablet");
}

// A server that has not heard from its helper yet reports both permissions missing with
// "known": false (a loaded machine, a slow desktop). That decides no setup and restarts
// nothing: one server for the whole first minute, whatever the window shows.
TEST_F(SettingsWindowTest, permissionsNotKnownYetDecideNoSetupAndRestartNothing) {
    // With "known" false, both false permissions mean nothing yet. Serving this every second for a
    // minute must leave the setup undecided (nullopt) and start no restart.
    json doc = stateDoc();
    doc["permissions"] = {{"ax", false}, {"screen", false}, {"known", false}};
    auto aMinute = [&] {
        for (int second = 0; second < 60; ++second) {
            scheduler.advance(1);
            serve(doc);
        }
    };
    running();
    open();
    serve(doc);
    aMinute();
    EXPECT_EQ(window->nav().setup(), std::nullopt);
    // Once known and allowed, the split view stays.
    scheduler.advance(1.5);
    serve(stateDoc());
    EXPECT_EQ(window->nav().setup(), false);

    // The setup on screen, on a desktop with a grant per program: no restart either.
    permissions.pages = true;
    // A fresh window is opened with --setup on a desktop with settings pages. Even with the setup
    // on screen, a minute of unknown permissions restarts nothing.
    window.reset();
    open(std::nullopt, {"Halvek", "--setup"});
    aMinute();
    EXPECT_EQ(view().currentContent(), view().setupView());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "restartServer"), 0);
}

// In a fresh setup, pressing Allow asks the desktop once. After exactly 12 seconds the button is
// unchanged, and at 13 it becomes "Reopen Halvek", which restarts the app rather than the server.
TEST_F(SettingsWindowTest, freshSetupKeepsBothStepsOpenAndTurnsToReopenAfterTwelveSeconds) {
    permissions.pages = true;
    running();
    // The screen permission is withdrawn only after running() and before the window opens.
    permissions.screen = false;
    open(std::nullopt, {"Halvek", "--setup-fresh"});
    serve(stateDoc());
    QWidget* step2 = view().setupView()->findChild<QWidget*>("step2");
    ASSERT_TRUE(button(step2, "Allow…"));
    button(step2, "Allow…")->click();
    EXPECT_EQ(permissions.screenRequests, 1);
    scheduler.advance(12);
    settle();
    EXPECT_TRUE(button(step2, "Allow…")) << "not yet: 12 seconds exactly";
    scheduler.advance(1);
    settle();
    ASSERT_TRUE(button(step2, "Reopen Halvek"));
    button(step2, "Reopen Halvek")->click();
    EXPECT_EQ(calls.back(), "restartApp");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "restartServer"), 0);
}

// Without settings pages, the setup and the permissions pane must use no platform-specific
// wording. A missing permission is stated with a pointer to the log instead of a button that could
// do nothing.
TEST_F(SettingsWindowTest, onADesktopWithNothingToAllowTheSetupAndPermissionsSayWhatIsTrue) {
    running();
    open(std::nullopt, {"Halvek", "--setup"});
    json doc = stateDoc();
    doc["permissions"]["screen"] = false;
    serve(doc);
    SetupView* setup = view().setupView();
    QStringList shown = texts(setup);
    for (const QString& text : shown) {
        EXPECT_FALSE(text.contains("Mac") || text.contains("System Settings")) << text.toStdString();
    }
    EXPECT_TRUE(shown.contains(QString::fromStdString(hostText(HostWord::setupIntro))));
    QWidget* step1 = setup->findChild<QWidget*>("step1");
    QWidget* step2 = setup->findChild<QWidget*>("step2");
    EXPECT_TRUE(texts(step1).contains("Pointer and Keyboard"));
    EXPECT_TRUE(texts(step1).contains("Allowed"));
    EXPECT_TRUE(texts(step2).contains("Not allowed on this desktop right now. The log tells why."));
    EXPECT_EQ(button(step2, "Allow…"), nullptr) << "no button that could only do nothing";

    // Leaving the setup through the "later" button lets show() put up the permissions pane itself.
    view().setupView()->findChild<QPushButton*>("later")->click();
    window->show(Pane::permissions);
    settle();
    QWidget* pane = view().pane(Pane::permissions);
    shown = texts(pane);
    EXPECT_TRUE(shown.contains("What This Desktop Allows"));
    EXPECT_TRUE(shown.contains("Screen and Sound"));
    EXPECT_TRUE(shown.contains(QString::fromStdString(hostText(HostWord::permissionsFooter))));
    // No button to open the desktop's settings is offered when this desktop has none.
    EXPECT_EQ(pane->findChild<QPushButton*>("openSettings"), nullptr);
    for (const QString& text : shown) EXPECT_FALSE(text.contains("macOS") || text.contains("Mac's")) << text.toStdString();
}

// Overview rows: a client with every fact set gets four chips and worded texts for route and side.
// A client with width 0 that is idle gets one chip and the background text. A blocked permission
// adds a warning whose Show button opens the permissions pane.
TEST_F(SettingsWindowTest, overviewShowsClientsWithTheirFactsAndDisconnects) {
    running();
    open();
    json doc = stateDoc();
    json full = clientDoc(8, "Anna's Phone");
    full["from"] = "internet";
    full["relay"] = true;
    full["rtt"] = 41;
    full["extend"] = true;
    full["side"] = "above";
    full["since"] = "2025-03-12T14:05:00.250Z";
    json bare = clientDoc(9, "Kitchen");
    bare["w"] = 0;
    bare["idle"] = true;
    doc["clients"] = json::array({full, bare});
    doc["permissions"]["ax"] = false;
    // Setup is turned off first, so the false "ax" permission produces the overview warning
    // instead of switching to the setup.
    window->nav().setSetup(false);
    serve(doc);
    QWidget* pane = view().pane(Pane::overview);
    auto rows = pane->findChildren<QWidget*>("client");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChildren<QLabel*>("chip").size(), 4);
    EXPECT_TRUE(texts(rows[0]).contains("Internet, through a relay"));
    EXPECT_TRUE(texts(rows[0]).contains("Extra screen, above this computer"));
    EXPECT_EQ(rows[1]->findChildren<QLabel*>("chip").size(), 1) << "no size, no round trip, no time";
    EXPECT_TRUE(texts(rows[1]).contains("In the background"));
    EXPECT_TRUE(texts(pane).contains("This desktop is still blocking something"));
    button(rows[1], "Disconnect")->click();
    // Disconnect posts only the client's id.
    EXPECT_EQ(requests("/host/disconnect").back(), R"({"id":9})");

    // A refresh with a new round trip updates the row in place: the button under the
    // pointer stays the same widget.
    QAbstractButton* disconnect = button(rows[0], "Disconnect");
    // Only the round trip changes. The row must be updated in place, keeping the same button
    // object, while the text shows the new value.
    doc["clients"][0]["rtt"] = 57;
    host.refresh();
    serve(doc);
    EXPECT_EQ(button(rows[0], "Disconnect"), disconnect);
    EXPECT_TRUE(texts(rows[0]).contains("57 ms"));
    button(pane, "Show")->click();
    settle();
    EXPECT_EQ(window->nav().shownPane(), Pane::permissions);
}

// Devices pane: a fixed PIN is shown, but "New PIN" stays disabled. Rename and remove each go
// through a dialog, and switching PIN pairing off replaces the PIN with "Switched off".
TEST_F(SettingsWindowTest, devicesRenameRemoveAndPin) {
    running();
    open(Pane::tablets);
    json doc = stateDoc();
    doc["devices"].push_back({{"id", "d2"}, {"name", "Old Pad"}, {"kind", "tablet"}, {"connected", false}});
    doc["pinFixed"] = true;
    serve(doc);
    auto* pane = static_cast<DevicesPane*>(view().pane(Pane::tablets));
    auto rows = pane->findChildren<QWidget*>("device");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(texts(rows[0]).contains("connected now"));
    EXPECT_TRUE(texts(pane).contains("123 456"));
    EXPECT_FALSE(button(pane, "New PIN")->isEnabled());

    button(rows[1], "Rename")->click();
    ASSERT_NE(pane->nameField(), nullptr);
    EXPECT_EQ(pane->nameField()->text(), "Old Pad");
    // Cancelling the rename dialog must send no request.
    pane->renameDialog()->reject();
    settle();
    EXPECT_TRUE(requests("/host/device").empty()) << "Cancel sends nothing";
    button(rows[1], "Rename")->click();
    // The name is sent exactly as typed, with its leading space; this pane does no trimming.
    pane->nameField()->setText(" Studio Pad");
    pane->renameDialog()->accept();
    settle();
    EXPECT_EQ(json::parse(requests("/host/device").back()),
              json({{"id", "d2"}, {"do", "rename"}, {"name", " Studio Pad"}}));

    button(rows[1], "Remove")->click();
    ASSERT_NE(pane->removeDialog(), nullptr);
    EXPECT_EQ(pane->removeDialog()->text(), "Remove Old Pad?");
    // The confirm button is found by its object name, so the test does not depend on its label.
    pane->removeDialog()->findChild<QAbstractButton*>("confirmRemove")->click();
    settle();
    EXPECT_EQ(json::parse(requests("/host/device").back()), json({{"id", "d2"}, {"do", "remove"}}));

    doc["settings"]["pinPairing"] = false;
    host.refresh();
    serve(doc);
    EXPECT_TRUE(texts(pane).contains("Switched off"));
    EXPECT_EQ(button(pane, "New PIN"), nullptr);
}

// Access pane: a forced-off remote switch shows as off and cannot be used, and an unknown
// clipboard value selects nothing (index -1). Turning notifications on asks the desktop first.
// When that is refused, no setting is sent and a note explains why. Turning them off sends false
// without asking again.
TEST_F(SettingsWindowTest, accessSwitchesSendSettingsAndNotificationsAskFirst) {
    running();
    open(Pane::access);
    json doc = stateDoc();
    doc["remote"]["forcedOff"] = true;
    doc["settings"]["clipboard"] = "sideways";
    serve(doc);
    QWidget* pane = view().pane(Pane::access);
    EXPECT_FALSE(pane->findChild<Toggle*>("remote")->isEnabled());
    EXPECT_FALSE(pane->findChild<Toggle*>("remote")->isChecked()) << "forced off shows as off, whatever the setting";
    EXPECT_EQ(pane->findChild<QComboBox*>("clipboard")->currentIndex(), -1);

    notifications.granted = false;
    pane->findChild<Toggle*>("notify")->click();
    settle();
    EXPECT_EQ(notifications.asked, 1);
    EXPECT_TRUE(requests("/host/set").empty());
    EXPECT_EQ(host.note(), "This desktop does not let Halvek show notifications. Allow them in the desktop's settings, "
                           "then switch this on again.");
    // The alert for the refusal is dismissed so it does not stay open for the next step.
    view().alert()->buttons().first()->click();
    settle();

    notifications.granted = true;
    pane->findChild<Toggle*>("notify")->click();
    settle();
    EXPECT_EQ(requests("/host/set").back(), R"({"notify":true})");
    EXPECT_TRUE(pane->findChild<Toggle*>("notify")->isChecked());
    pane->findChild<Toggle*>("notify")->click();
    settle();
    EXPECT_EQ(notifications.asked, 2) << "switching off asks nothing";
    EXPECT_EQ(requests("/host/set").back(), R"({"notify":false})");

    auto* lock = pane->findChild<QComboBox*>("lockOnLeave");
    lock->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand. Index 2 maps to "always".
    emit lock->activated(2);
    EXPECT_EQ(requests("/host/set").back(), R"({"lockOnLeave":"always"})");
}

// The screen pane shows a "no screens" label until a client extends the screen. It then draws the
// arrangement and offers a side menu. Picking index 2 posts the client id with "above". An empty
// side clears the menu (index -1) while the drawing keeps its last side.
TEST_F(SettingsWindowTest, screenPaneListsExtraScreensAndMovesThem) {
    running();
    open(Pane::screen);
    json doc = stateDoc();
    serve(doc);
    QWidget* pane = view().pane(Pane::screen);
    EXPECT_NE(pane->findChild<QLabel*>("noScreens"), nullptr);
    doc["clients"][0]["extend"] = true;
    host.refresh();
    serve(doc);
    auto* arrangement = pane->findChild<Arrangement*>();
    ASSERT_NE(arrangement, nullptr);
    EXPECT_EQ(arrangement->drawnSide(), "right");
    auto* side = pane->findChild<QComboBox*>("side");
    EXPECT_EQ(side->currentData().toString(), "right");
    side->setCurrentIndex(2);
    emit side->activated(2);
    EXPECT_EQ(json::parse(requests("/host/side").back()), json({{"id", 7}, {"side", "above"}}));
    doc["clients"][0]["side"] = "";
    host.refresh();
    serve(doc);
    EXPECT_EQ(pane->findChild<QComboBox*>("side")->currentIndex(), -1);
    EXPECT_EQ(pane->findChild<Arrangement*>()->drawnSide(), "right");
}

// The curtain switch reads off when the state has no curtain setting. Clicking it sends true, and
// a state that carries true checks the switch.
TEST_F(SettingsWindowTest, screenPaneSwitchesTheCurtainForEveryDevice) {
    running();
    open(Pane::screen);
    json doc = stateDoc();
    serve(doc);
    QWidget* pane = view().pane(Pane::screen);
    auto* curtain = pane->findChild<Toggle*>("curtain");
    ASSERT_NE(curtain, nullptr);
    EXPECT_FALSE(curtain->isChecked()) << "absent from the state: off";
    EXPECT_TRUE(texts(pane).contains(QString::fromStdString(hostText(HostWord::curtain))));
    curtain->click();
    settle();
    EXPECT_EQ(requests("/host/set").back(), R"({"curtain":true})");
    doc["settings"]["curtain"] = true;
    host.refresh();
    serve(doc);
    EXPECT_TRUE(curtain->isChecked());
}

// With the server down, both code buttons are disabled. Once it runs, the next second brings a
// link-code request. A 125-second code shows 2:05 (2×60+5), and six seconds later 119 seconds
// shows as 1:59.
TEST_F(SettingsWindowTest, connectPaneCountsDownOnTheClockAndEnablesItsButtons) {
    open(Pane::connect);
    serve(stateDoc());
    QWidget* pane = view().pane(Pane::connect);
    EXPECT_FALSE(button(pane, "Copy Code")->isEnabled());
    EXPECT_FALSE(button(pane, "New Code")->isEnabled()) << "server not running";
    running();
    scheduler.advance(1);
    settle();
    ASSERT_FALSE(requests("/link-code").empty());
    http.reply(http.sent.size() - 1, 200, R"({"code":"K7QX-P2MR","seconds":125})");
    settle();
    auto* countdown = pane->findChild<QLabel*>("countdown");
    EXPECT_EQ(countdown->text(), "Valid for 2:05");
    scheduler.advance(6);
    settle();
    EXPECT_EQ(countdown->text(), "Valid for 1:59");
    EXPECT_TRUE(button(pane, "Copy Code")->isEnabled());
    button(pane, "Copy Code")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "K7QX-P2MR");
    // The PIN label shows its placeholder here because no PIN appears in this state.
    EXPECT_EQ(pane->findChild<QLabel*>("pin")->text(), "––– –––");
}

// The Android link is built from the second of the two addresses given, as the expected text
// shows. After copying, the button reads "Copied" for two seconds from the first press. A second
// press at 1.5 seconds does not extend this, so at 2.1 seconds it reads "Copy Link" again.
TEST_F(SettingsWindowTest, connectPaneOffersTheAndroidLinkOrTheStoreAndShowsCopiedForTwoSeconds) {
    running();
    model.setAddresses({"100.64.0.9:8765", "192.168.1.5:8765"});
    open(Pane::connect);
    json doc = stateDoc();
    serve(doc);
    QWidget* pane = view().pane(Pane::connect);
    EXPECT_TRUE(texts(pane).contains("http://192.168.1.5:8765/Ostrane.apk"));
    button(pane, "Copy Link")->click();
    settle();
    EXPECT_EQ(QApplication::clipboard()->text(), "http://192.168.1.5:8765/Ostrane.apk");
    scheduler.advance(1.5);
    settle();
    ASSERT_TRUE(button(pane, "Copied"));
    button(pane, "Copied")->click();  // a second press does not extend the first
    settle();
    scheduler.advance(0.6);
    settle();
    EXPECT_TRUE(button(pane, "Copy Link")) << "2 seconds after the first press";

    // With no addresses the link section disappears. With apk set to 0 the pane points at the
    // stores instead.
    model.setAddresses({});
    settle();
    EXPECT_FALSE(texts(pane).contains("No App on an Android Device Yet?")) << "no address: no third section";
    EXPECT_FALSE(texts(pane).contains("No App on the Device Yet?"));
    doc["apk"] = 0;
    host.refresh();
    serve(doc);
    EXPECT_TRUE(texts(pane).contains("No App on the Device Yet?"));
    EXPECT_TRUE(texts(pane).contains("Get Halvek"));
}

// When the server offers pages, the pane shows the browser address and a QR code for it, and hides
// the store text. The browser QR has no accessible name until a code exists.
TEST_F(SettingsWindowTest, connectPaneShowsTheBrowserAddressAndACodeForTheCamera) {
    running();
    model.setAddresses({"100.64.0.9:8765", "192.168.1.5:8765"});
    model.setPages({"http://100.64.0.9:8765/", "http://192.168.1.5:8765/"});
    open(Pane::connect);
    json doc = stateDoc();
    doc["apk"] = 0;
    serve(doc);
    QWidget* pane = view().pane(Pane::connect);
    EXPECT_EQ(pane->findChild<QLabel*>("browserAddress")->text(), "http://192.168.1.5:8765/");
    EXPECT_TRUE(texts(pane).contains("In a Browser"));
    EXPECT_FALSE(texts(pane).contains("Get Halvek")) << "no store to point at when the page stands in for an app";
    auto* browserQr = pane->findChild<QWidget*>("browserQr");
    EXPECT_EQ(browserQr->accessibleName(), "") << "no code yet";

    // A text lookup is installed to show that the QR code's accessible name passes through the
    // same lookup as the visible texts.
    installTextLookup([](const std::string& english) { return english == "QR code" ? "QR-Code" : english; });
    scheduler.advance(1);
    settle();
    // Only unanswered link-code requests are answered, so earlier replies are not sent twice.
    for (size_t i = 0; i < http.sent.size(); ++i)
        if (!http.sent[i].answered && http.sent[i].request.url.find("/link-code") != std::string::npos)
            http.reply(i, 200, R"({"code":"K7QX-P2MR","seconds":300})");
    settle();
    EXPECT_EQ(pane->findChild<QWidget*>("qr")->accessibleName(), "QR-Code") << "the name is looked up like every text";
    installTextLookup(nullptr);
    EXPECT_EQ(browserQr->accessibleName(), "QR code for the browser");
    // The browser link carries the code after "#code=". The QR text for device apps combines the
    // code with both addresses.
    EXPECT_EQ(model.browserLink(), "http://192.168.1.5:8765/#code=K7QX-P2MR");
    EXPECT_EQ(model.qrText(), "OSTRANE:K7QX-P2MR/192.168.1.5:8765/100.64.0.9:8765") << "device apps read the same text";

    // Without pages, the browser section goes and the store text comes back.
    model.setPages({});
    settle();
    EXPECT_TRUE(texts(pane).contains("Get Halvek")) << "a server without the page: the text that points at the device apps in the stores";
    EXPECT_FALSE(texts(pane).contains("In a Browser"));
}

// Without a state, General shows only the local computer's switches and help. The switches start
// from the fixture's login and dock values, and the sections that need server data stay hidden.
// Each control calls the host in the order pressed.
TEST_F(SettingsWindowTest, generalWithoutStateShowsOnlyThisMacAndHelp) {
    login = true;
    dock = false;
    open(Pane::general);
    QWidget* pane = view().pane(Pane::general);
    EXPECT_TRUE(pane->findChild<Toggle*>("login")->isChecked());
    EXPECT_FALSE(pane->findChild<Toggle*>("dock")->isChecked());
    const QStringList shown = texts(pane);
    EXPECT_TRUE(shown.contains("This Computer"));
    EXPECT_TRUE(shown.contains("Help"));
    for (auto hidden : {"Halvek for Linux", "Android App", "Addresses", "Name shown on your devices"})
        EXPECT_FALSE(shown.contains(hidden)) << hidden;
    pane->findChild<Toggle*>("dock")->click();
    pane->findChild<Toggle*>("login")->click();
    button(pane, "Restart Server")->click();
    button(pane, "Show Log")->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"setDock(true)", "toggleLogin", "restartServer", "showLog"}));
}

TEST_F(SettingsWindowTest, aDarkAppearanceRedrawsTheWindowInTheLighterTint) {
    running();
    open(Pane::access);
    serve(stateDoc());
    // The light palette is kept so it can be restored, and the check first confirms that the tint
    // is not already there.
    const QPalette light = QApplication::palette();
    EXPECT_FALSE(view().sidebar()->styleSheet().contains("142,140,255"));
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(40, 40, 43));
    dark.setColor(QPalette::WindowText, QColor(236, 236, 238));
    QApplication::setPalette(dark);
    settle();
    // Both results are captured before the light palette is restored, so a failing check cannot
    // leave the dark palette set for later tests.
    const bool tinted = view().sidebar()->styleSheet().contains("142,140,255");
    const Pane shown = window->nav().shownPane();
    QApplication::setPalette(light);
    settle();
    EXPECT_TRUE(tinted);
    EXPECT_EQ(shown, Pane::access) << "the selection survives";
    EXPECT_EQ(view().currentContent(), view().pane(Pane::access));
}

// The rendezvous field shows the saved address, sends it trimmed on Enter, and sends nothing when
// the trimmed text equals the saved value.
TEST_F(SettingsWindowTest, accessRendezvousAddressIsShownAndSavedTrimmed) {
    running();
    open(Pane::access);
    json doc = stateDoc();
    doc["settings"]["rendezvous"] = "https://old.example.org";
    serve(doc);
    auto* field = view().pane(Pane::access)->findChild<QLineEdit*>("rendezvous");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "https://old.example.org");
    field->setText(" https://r.example.org ");
    emit field->returnPressed();
    EXPECT_EQ(requests("/host/set").back(), R"({"rendezvous":"https://r.example.org"})");
    const size_t sent = requests("/host/set").size();
    doc["settings"]["rendezvous"] = "https://r.example.org";
    serve(doc);
    emit field->returnPressed();
    EXPECT_EQ(requests("/host/set").size(), sent) << "unchanged: nothing sent";
}

// The name field keeps what is typed while it has focus, even when a refreshed state carries
// another name. It sends the text trimmed and sends nothing when it is unchanged. Re-choosing the
// current language does nothing, while a new language stores the list and restarts the app.
TEST_F(SettingsWindowTest, generalNameSavesTrimmedAndIsNotOverwrittenWhileTyping) {
    running();
    open(Pane::general);
    json doc = stateDoc();
    serve(doc);
    auto* pane = static_cast<GeneralPane*>(view().pane(Pane::general));
    QLineEdit* name = pane->nameField();
    ASSERT_TRUE(name->isVisibleTo(window->window()));
    name->setFocus();
    name->setText("  Atelier ");
    doc["settings"]["name"] = "Elsewhere";
    host.refresh();
    serve(doc);
    EXPECT_EQ(name->text(), "  Atelier ") << "typing is never overwritten";
    emit name->returnPressed();
    EXPECT_EQ(requests("/host/set").back(), R"({"name":"Atelier"})");
    const size_t sent = requests("/host/set").size();
    emit name->returnPressed();
    EXPECT_EQ(requests("/host/set").size(), sent) << "unchanged: nothing sent";

    auto* language = pane->findChild<QComboBox*>("language");
    emit language->activated(language->currentIndex());
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "restartApp") == calls.end());
    language->setCurrentIndex(2);
    emit language->activated(2);
    EXPECT_EQ(calls.back(), "restartApp");
    // Index 2 of the language menu stores the single entry "de", as the expectation shows.
    EXPECT_EQ(preferences.stringList("languages").value_or(std::vector<std::string>{}),
              std::vector<std::string>{"de"});
    EXPECT_TRUE(texts(pane).contains("192.168.1.5:8765"));
    EXPECT_TRUE(button(pane, "Copy Link"));
}

}  // namespace
}  // namespace halvek::test

namespace halvek::test {
namespace {

// Every pane icon and each symbol listed here must be known, and each known symbol must map to an
// installed theme file. Drawn at 24 pixels in white, it must paint more than 20 opaque pixels, all
// of them pure white. An unknown name gives a null pixmap.
TEST(SettingsSymbols, everySymbolMapsToAnInstalledThemeIconDrawnInOneColour) {
    widgetApp();
    QStringList needed;
    for (Pane pane : allPanes) needed << QString::fromStdString(paneIcon(pane));
    needed << "iphone" << "ipad.landscape" << "iphone.slash" << "globe" << "wifi" << "rectangle.dashed" << "timer"
           << "clock" << "checkmark.circle.fill" << "exclamationmark.triangle.fill" << "exclamationmark.triangle"
           << "hourglass" << "number" << "arrow.down.app.fill" << "accessibility" << "record.circle" << "plus"
           << "arrow.clockwise";
    for (const QString& symbol : needed) EXPECT_TRUE(knownSymbols().contains(symbol)) << symbol.toStdString();
    for (const QString& symbol : knownSymbols()) {
        ASSERT_FALSE(symbolFile(symbol).isEmpty()) << symbol.toStdString() << ": theme not installed";
        QImage image = symbolPixmap(symbol, 24, Qt::white).toImage();
        int white = 0, other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QColor c = image.pixelColor(x, y);
                // Fully transparent pixels are skipped, so only painted pixels count toward white
                // or other.
                if (c.alpha() == 0) continue;
                (c.red() == 255 && c.green() == 255 && c.blue() == 255 ? white : other)++;
            }
        EXPECT_GT(white, 20) << symbol.toStdString() << " draws nothing";
        EXPECT_EQ(other, 0) << symbol.toStdString() << " is not drawn in one colour";
    }
    EXPECT_TRUE(symbolPixmap("no.such.symbol", 24, Qt::white).isNull());
}

}  // namespace
}  // namespace halvek::test
