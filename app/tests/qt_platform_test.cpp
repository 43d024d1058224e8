// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt implementations of the platform interfaces, against real processes, a real HTTP
// server on an ephemeral port, and real files.

#include "host/host_model.h"
#include "platform/qt/qt_app_shell.h"
#include "platform/qt/qt_http_client.h"
#include "platform/qt/qt_preferences.h"
#include "platform/qt/qt_process_launcher.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/status_icon.h"
#include "platform/qt/xdg_login_item.h"
#include "qt_test_app.h"
#include "state_documents.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>

using namespace halvek;
using namespace halvek::test;

namespace {

// Only two variables, so the child's sorted env output can be matched as exactly "ONLY=this" then
// "PATH=…", with nothing inherited.
Environment baseEnvironment() { return {{"PATH", "/usr/bin:/bin"}, {"ONLY", "this"}}; }

// outputAtEnd is the output at the moment the end callback ran; comparing it with output later
// shows that no bytes came after the end.
struct Collected {
    std::string output;
    bool ended = false;
    std::string outputAtEnd;
};

// Both callbacks hold c by reference, so c must outlive any report the child can still send.
ProcessCallbacks collect(Collected& c) {
    return {[&c](const std::string& bytes) { c.output += bytes; },
            [&c] {
                c.ended = true;
                c.outputAtEnd = c.output;
            }};
}

} // namespace

TEST(QtProcessLauncher, runsWithExactlyTheGivenEnvironmentFolderAndPipes) {
    QtTestApp qt;
    TempFolder dir;
    QtProcessLauncher launcher;
    Collected c;
    std::string error;
    // Echoes a line of input, reports its world, and ends when its input closes.
    std::string script =
        "read line; echo \"got $line\"; pwd; env | sort | grep -v '^_=\\|^PWD=\\|^SHLVL='; "
        "grep SigBlk /proc/self/status; ls /proc/self/fd | wc -l; echo oops >&2; cat; echo closed";
    auto child = launcher.launch({"/bin/sh", {"-c", script}, dir.path(), baseEnvironment()}, collect(c), error);
    ASSERT_TRUE(child) << error;
    EXPECT_TRUE(child->running());
    EXPECT_GT(child->pid(), 0);
    // Writing to the child's input is the server's business; here closing it is enough.
    child->closeInput();
    ASSERT_TRUE(qt.runUntil([&] { return c.ended; }));
    EXPECT_FALSE(child->running());
    EXPECT_EQ(c.outputAtEnd, c.output);  // nothing arrives after the end
    EXPECT_NE(c.output.find("got \n"), std::string::npos) << c.output;
    EXPECT_NE(c.output.find(dir.path() + "\n"), std::string::npos) << c.output;
    EXPECT_NE(c.output.find("ONLY=this\nPATH=/usr/bin:/bin\n"), std::string::npos) << c.output;
    // An all-zero blocked mask means the child starts with no signals blocked.
    EXPECT_NE(c.output.find("SigBlk:\t0000000000000000"), std::string::npos) << c.output;
    EXPECT_NE(c.output.find("oops\n"), std::string::npos);  // error and output share the pipe
    EXPECT_NE(c.output.find("\n4\n"), std::string::npos) << "only 0, 1, 2 and the listing's own: " << c.output;
    EXPECT_TRUE(c.output.ends_with("closed\n")) << c.output;
}

// The first shell traps TERM, prints "bye" and exits, and the second ignores TERM, so only kill()
// can end it.
TEST(QtProcessLauncher, terminateKillAndFailures) {
    QtTestApp qt;
    QtProcessLauncher launcher;
    Collected term, killed;
    std::string error;
    auto a = launcher.launch({"/bin/sh", {"-c", "trap 'echo bye; exit 3' TERM; while :; do sleep 0.05; done"}, "", baseEnvironment()},
                             collect(term), error);
    auto b = launcher.launch({"/bin/sh", {"-c", "trap '' TERM; sleep 30"}, "", baseEnvironment()}, collect(killed), error);
    ASSERT_TRUE(a && b);
    // The short pause lets both shells install their traps before any signal is sent.
    qt.runUntil([] { return false; }, 0.2);
    a->terminate();
    b->kill();
    ASSERT_TRUE(qt.runUntil([&] { return term.ended && killed.ended; }));
    EXPECT_EQ(term.output, "bye\n");

    // A missing program fails at once with the system's error text for ENOENT; a missing working
    // folder fails with some error text.
    EXPECT_FALSE(launcher.launch({"/nonexistent/node", {}, "", baseEnvironment()}, {}, error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(launcher.launch({"/bin/sh", {}, "/nonexistent-folder", baseEnvironment()}, {}, error));
    EXPECT_FALSE(error.empty());
}

// Dropping the handle neither stops the child nor keeps its callbacks: the mark file still
// appears, and ended stays false.
TEST(QtProcessLauncher, aDroppedHandleLeavesTheProcessRunning) {
    QtTestApp qt;
    TempFolder dir;
    QtProcessLauncher launcher;
    Collected c;
    std::string error;
    std::string mark = dir / "done";
    auto child = launcher.launch({"/bin/sh", {"-c", "sleep 0.3; touch " + mark}, "", baseEnvironment()}, collect(c), error);
    ASSERT_TRUE(child);
    long pid = child->pid();
    child.reset();
    ASSERT_TRUE(qt.runUntil([&] { return std::filesystem::exists(mark); }));
    EXPECT_FALSE(c.ended);  // no more reports once the handle is gone
    // It is still reaped: no zombie stays behind.
    EXPECT_TRUE(qt.runUntil([&] { return ::kill(pid_t(pid), 0) != 0; }));
}

// Standard error is dropped here, unlike launch; a program that cannot start gives an empty
// result, not an empty string.
TEST(QtProcessLauncher, runAndReadGivesStandardOutputOnly) {
    QtTestApp qt;
    QtProcessLauncher launcher;
    EXPECT_EQ(launcher.runAndRead("/bin/sh", {"-c", "echo out; echo err >&2"}), "out\n");
    EXPECT_FALSE(launcher.runAndRead("/nonexistent/shell", {}));
}

namespace {

// A one-request-at-a-time HTTP server on an ephemeral port that records what it got.
struct TinyHttpServer {
    // Port 0 in the constructor lets the system pick a free port; tests read it back with
    // serverPort().
    QTcpServer server;
    QByteArray lastRequest;
    std::function<QByteArray(const QByteArray&)> answer;  // empty answer: never reply

    // Each socket's bytes gather in buffers until the header's blank line and Content-Length bytes
    // of body have come. For example, a header ending at offset 100 with length 16 needs 120
    // bytes.
    TinyHttpServer() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray& buffer = buffers[socket];
                buffer += socket->readAll();
                int head = buffer.indexOf("\r\n\r\n");
                if (head < 0) return;
                int length = 0;
                // Header names are lowered before matching, and mid(15) skips the fifteen
                // characters of "content-length:".
                for (auto line : buffer.left(head).split('\n'))
                    if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
                if (buffer.size() < head + 4 + length) return;
                lastRequest = buffer;
                QByteArray reply = answer(buffer);
                // An empty reply leaves the connection open with nothing written, which is how the
                // time-out test gets no answer.
                if (reply.isEmpty()) return;
                socket->write(reply);
                socket->disconnectFromHost();
            });
        });
    }
    // Builds a complete reply with a fixed reason phrase and a JSON content type; clients are
    // judged only on the number and body.
    static QByteArray response(int status, const QByteArray& body) {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    std::map<QTcpSocket*, QByteArray> buffers;
};

} // namespace

// A single setFlag must go out as a POST to /host/set, carrying the key header and a JSON body.
// The answer's "state" then fills state(), and its "error" becomes note().
TEST(QtHttpClient, carriesTheHostModelsRequestsAndAnswers) {
    QtTestApp qt;
    TinyHttpServer server;
    ASSERT_TRUE(server.server.isListening());
    server.answer = [](const QByteArray&) {
        return TinyHttpServer::response(200, QByteArray::fromStdString(R"({"ok":true,"error":"Refused","state":)" +
                                                                      stateDoc().dump() + "}"));
    };
    QtHttpClient http;
    HostModel host(http, "k3y", std::to_string(server.server.serverPort()));
    host.setFlag("sound", false);
    ASSERT_TRUE(qt.runUntil([&] { return host.state().has_value(); }));
    EXPECT_EQ(host.note(), "Refused");
    QByteArray request = server.lastRequest;
    EXPECT_TRUE(request.startsWith("POST /host/set HTTP/1.1\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("X-Ostrane-Control: k3y\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("Content-Type: application/json\r\n")) << request.constData();
    EXPECT_TRUE(request.endsWith("\r\n\r\n{\"sound\":false}")) << request.constData();
}

// Non-2xx statuses come back as ordinary answers with their body, not as transport errors.
TEST(QtHttpClient, statusesBodiesAndTransportFailures) {
    QtTestApp qt;
    TinyHttpServer server;
    int status = 404;
    server.answer = [&](const QByteArray&) { return TinyHttpServer::response(status, "{\"error\":\"no\"}"); };
    QtHttpClient http;
    std::string url = "http://127.0.0.1:" + std::to_string(server.server.serverPort()) + "/x";
    std::optional<HttpResponse> got;
    http.send({url}, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(qt.runUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->transportError);
    EXPECT_EQ(got->status, 404);
    EXPECT_EQ(got->body, "{\"error\":\"no\"}");

    // No answer within the time-out counts as a transport failure.
    server.answer = [](const QByteArray&) { return QByteArray(); };
    got.reset();
    // The last field, 0.3, is the time-out in seconds; because the server never replies, the
    // request ends as a transport error.
    http.send({url, "GET", {}, std::nullopt, 0.3}, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(qt.runUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->transportError);

    // Nobody listening.
    quint16 closed = server.server.serverPort();
    server.server.close();
    got.reset();
    http.send({"http://127.0.0.1:" + std::to_string(closed) + "/x"}, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(qt.runUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->transportError);
}

// A repeating job, a one-shot, a one-shot cancelled before its time and a posted job all share one
// scheduler. The cancelled one must never run.
TEST(QtScheduler, runsDelayedRepeatingAndPostedJobsUntilCancelled) {
    QtTestApp qt;
    QtScheduler scheduler;
    int ticks = 0, once = 0, posted = 0, cancelledRuns = 0;
    Timer every = scheduler.every(0.01, [&] { ++ticks; });
    Timer after = scheduler.after(0.01, [&] { ++once; });
    Timer never = scheduler.after(0.01, [&] { ++cancelledRuns; });
    never.cancel();
    scheduler.post([&] { ++posted; });
    EXPECT_TRUE(after.pending());
    ASSERT_TRUE(qt.runUntil([&] { return ticks >= 3 && once == 1 && posted == 1; }));
    EXPECT_FALSE(after.pending());
    every.cancel();
    // One more tick after cancel() is allowed, for a tick that may already be queued; more than
    // that fails.
    int stopped = ticks;
    qt.runUntil([] { return false; }, 0.1);
    EXPECT_LE(ticks, stopped + 1);
    EXPECT_EQ(cancelledRuns, 0);
    EXPECT_GT(scheduler.now(), 0);
}

// Each value is read back through a new QtPreferences on the same file. A key of one type reads as
// nothing through another type's getter, and "b, c" stays one list item.
TEST(QtPreferences, keepTypesApartAndSurviveReopening) {
    QtTestApp qt;
    TempFolder dir;
    QString file = QString::fromStdString(dir / "halvek.conf");
    {
        QtPreferences prefs(file);
        prefs.setBool("dock", false);
        prefs.setString("updateNotified", "2.0");
        prefs.setStringList("languages", {"ja"});
        prefs.setStringList("many", {"a", "b, c"});
    }
    QtPreferences prefs(file);
    EXPECT_EQ(prefs.boolValue("dock"), false);
    EXPECT_EQ(prefs.stringValue("updateNotified"), "2.0");
    EXPECT_EQ(prefs.stringList("languages"), std::vector<std::string>{"ja"});
    EXPECT_EQ(prefs.stringList("many"), (std::vector<std::string>{"a", "b, c"}));
    EXPECT_FALSE(prefs.stringValue("dock"));
    EXPECT_FALSE(prefs.boolValue("updateNotified"));
    EXPECT_FALSE(prefs.stringList("updateNotified"));
    EXPECT_FALSE(prefs.boolValue("missing"));
    prefs.remove("languages");
    EXPECT_FALSE(QtPreferences(file).stringList("languages"));
}

// The path holds a space, "$" and quotes. In the Exec line it is quoted, "$" and '"' get a
// backslash, and each backslash is then doubled again by the entry's own string escaping, giving
// two before "$".
TEST(XdgLoginItem, writesAValidAutostartEntryAndRemovesIt) {
    TempFolder dir;
    std::string exe = dir / "My Apps/Halvek $HOME \"x\"/Halvek";
    XdgLoginItem item(exe, dir / "config");
    std::string error;
    EXPECT_FALSE(item.enabled());
    ASSERT_TRUE(item.setEnabled(true, error)) << error;
    EXPECT_TRUE(item.enabled());
    std::string entry = TempFolder::read(item.entryPath());
    EXPECT_NE(entry.find("Exec=\"" + dir.path() + "/My Apps/Halvek \\\\$HOME \\\\\"x\\\\\"/Halvek\" --login\n"),
              std::string::npos)
        << entry;
    // Only checked when desktop-file-validate is installed; otherwise the entry's shape is checked
    // by the find above alone.
    if (access("/usr/bin/desktop-file-validate", X_OK) == 0) {
        std::string command = "desktop-file-validate '" + item.entryPath() + "' 2>&1";
        FILE* p = popen(command.c_str(), "r");
        char buffer[512];
        std::string out;
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        EXPECT_EQ(pclose(p), 0) << out;
    }
    ASSERT_TRUE(item.setEnabled(false, error)) << error;
    EXPECT_FALSE(item.enabled());

    // A backslash becomes four, "%" becomes "%%", and a backtick gets two backslashes. A path with
    // a newline gets no Exec line at all, and enabling it fails without leaving an entry.
    EXPECT_EQ(XdgLoginItem::execLine("/opt/a\\b%c`d"), "\"/opt/a\\\\\\\\b%%c\\\\`d\" --login");
    EXPECT_FALSE(XdgLoginItem::execLine("/opt/evil\nExec=rm -rf ~"));
    XdgLoginItem bad("/opt/evil\nline", dir / "config");
    EXPECT_FALSE(bad.setEnabled(true, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(bad.enabled());

    // A folder that cannot be written reports the system's error and changes nothing.
    dir.write("blocked", "");
    XdgLoginItem blocked(exe, dir / "blocked");
    EXPECT_FALSE(blocked.setEnabled(true, error));
    EXPECT_FALSE(error.empty());
}

// At scale 4 the icon is 84×64 pixels, 21×16 units, and alphaAt turns unit coordinates into
// pixels. Where the front screen covers the back one, alpha is 0.55 of 255, about 140. Dimming
// puts the solid part between 60 and 140.
TEST(StatusIcon, drawsTwoScreensWithALighterOverlap) {
    QtTestApp qt;
    QColor ink(20, 20, 20);
    QImage icon = drawStatusIcon(ink, 4, false);
    ASSERT_EQ(icon.size(), QSize(84, 64));
    auto alphaAt = [&](const QImage& image, qreal x, qreal y) { return image.pixelColor(int(x * 4), int(y * 4)).alpha(); };
    EXPECT_EQ(alphaAt(icon, 17, 13), 255);     // front screen outside the back one: solid
    EXPECT_NEAR(alphaAt(icon, 10, 8), 140, 3);  // front screen over the back one: 0.55
    EXPECT_EQ(alphaAt(icon, 3, 3), 0);          // inside the back screen's outline: empty
    EXPECT_GT(alphaAt(icon, 0.9, 5), 200);      // the outline
    EXPECT_EQ(alphaAt(icon, 20.5, 1), 0);
    EXPECT_EQ(icon.pixelColor(int(17 * 4), int(13 * 4)).red(), 20);
    QImage dimmed = drawStatusIcon(ink, 4, true);
    EXPECT_LT(alphaAt(dimmed, 17, 13), 140);
    EXPECT_GT(alphaAt(dimmed, 17, 13), 60);
    QImage warning = drawWarningIcon(ink, 4);
    EXPECT_EQ(alphaAt(warning, 6, 13), 255);
    EXPECT_EQ(alphaAt(warning, 10.5, 8), 0);  // the exclamation mark is cut out
}

// trigger() records nothing at once; the command is recorded only after the event loop runs. The
// "," key becomes Ctrl+, and a label entry is a disabled action.
TEST(QtAppShell, fillsTheStatusMenuAndRunsItsCommandsAfterItCloses) {
    QtTestApp qt;
    QtAppShell shell;
    EXPECT_FALSE(shell.trayAvailable());  // the offscreen platform has no tray
    QMenu menu;
    std::vector<MenuCommand> performed;
    QtAppShell::fill(menu,
                     {MenuEntry::label("Halvek is running"), MenuEntry::line(),
                      {.title = "Settings…", .command = MenuCommand::showSettings, .key = ","},
                      {.title = "Quit Halvek", .command = MenuCommand::quit, .key = "q"}},
                     [&](MenuCommand c) { performed.push_back(c); });
    auto actions = menu.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->shortcut(), QKeySequence("Ctrl+,"));
    actions[3]->trigger();
    EXPECT_TRUE(performed.empty());
    ASSERT_TRUE(qt.runUntil([&] { return performed.size() == 1; }));
    EXPECT_EQ(performed[0], MenuCommand::quit);
}
