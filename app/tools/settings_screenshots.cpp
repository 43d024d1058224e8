// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the settings window on every pane, in light and dark and in English and German,
// with a realistic state, into PNG files: settings_screenshots OUTPUT_FOLDER.
// Not a test: a tool for looking at the window (scripts/screenshots runs it).

#include "host/host_model.h"
#include "pairing/pairing.h"
#include "pairing/pairing_model.h"
#include "platform/http_client.h"
#include "platform/notification_center.h"
#include "platform/qt/qt_translations.h"
#include "platform/scheduler.h"
#include "platform/workspace.h"
#include "settings/pane_widget.h"
#include "settings/permission_access.h"
#include "settings/settings_nav.h"
#include "settings/settings_view.h"
#include "settings/settings_window.h"
#include "platform/preferences.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>

using namespace halvek;
using json = nlohmann::json;

namespace {

// A clock that stands still, so countdowns read the same in every picture.
class StillScheduler final : public Scheduler {
public:
    // The time is always 5000, so countdowns measured from now() look the same in every picture.
    double now() const override { return 5000; }
    // After and every never run their jobs. Each returns a Timer built around a fresh false flag.
    Timer after(double, std::function<void()>) override { return Timer(std::make_shared<bool>(false)); }
    Timer every(double, std::function<void()>) override { return Timer(std::make_shared<bool>(false)); }
    // Posted jobs run on the Qt event loop on a later turn, which is why settle() is needed after
    // each step.
    void post(std::function<void()> job) override { QTimer::singleShot(0, std::move(job)); }
};

// Uses the real current time and not the still clock, so these timestamps give ages such as "47
// minutes ago" relative to when the tool runs.
std::string isoAgo(qint64 seconds) {
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString("yyyy-MM-ddTHH:mm:ss.zzzZ").toStdString();
}

// problemFree controls only the accessibility permission. The iPad is on wifi and extends the
// screen, the phone comes over the internet through a relay and is idle, and the third paired
// device is not connected.
json stateDocument(bool problemFree) {
    json ipad = {{"id", 11},        {"device", "d1"},  {"name", "Studio iPad"}, {"kind", "tablet"},
                 {"since", isoAgo(47 * 60)}, {"rtt", 6}, {"from", "wifi"},  {"relay", false},
                 {"idle", false},   {"screen", true},  {"extend", true},        {"side", "left"},
                 {"w", 2732},       {"h", 2048}};
    json phone = {{"id", 12},   {"device", "d2"}, {"name", "Mira's Phone"}, {"kind", "phone"},
                  {"since", isoAgo(5 * 60)}, {"rtt", 84}, {"from", "internet"}, {"relay", true},
                  {"idle", true}, {"screen", false}, {"extend", false}, {"w", 1179}, {"h", 2556}};
    return {
        {"name", "Studio"},
        {"ownName", "studio-desktop"},
        {"port", 8765},
        {"pin", "482913"},
        {"pinFixed", false},
        {"addresses", {"192.168.1.24:8765", "fd42:8c1e::24:8765", "100.88.12.7:8765"}},
        // As the reference server reports it: no relay, so internet reach is off.
        {"remote", {{"on", false}, {"forcedOff", true}, {"online", 0}, {"of", 0}, {"relay", false}}},
        {"permissions", {{"ax", problemFree}, {"screen", true}}},
        {"settings",
         {{"remote", true}, {"pinPairing", true}, {"notify", true}, {"clipboard", "both"}, {"sound", true},
          {"lockOnLeave", "away"}, {"keepAwake", true}, {"stayReachable", false}, {"wakeOnConnect", true},
          {"name", ""}}},
        {"apk", 0},
        {"version", "1.4.2"},
        {"update", {{"version", "1.5.0"}, {"url", "https://example.org/Halvek-1.5.0.zip"}}},
        {"devices",
         json::array({{{"id", "d1"}, {"name", "Studio iPad"}, {"kind", "tablet"}, {"paired", isoAgo(86400 * 40)},
                       {"seen", isoAgo(60)}, {"connected", true}},
                      {{"id", "d2"}, {"name", "Mira's Phone"}, {"kind", "phone"}, {"paired", isoAgo(86400 * 9)},
                       {"seen", isoAgo(120)}, {"connected", true}},
                      {{"id", "d3"}, {"name", "Kitchen Tablet"}, {"paired", isoAgo(86400 * 120)},
                       {"seen", isoAgo(86400 + 3600 * 5)}, {"connected", false}}})},
        {"clients", json::array({ipad, phone})},
    };
}

// Chooses the reply by a substring of the URL: the state document, a fixed link code valid for 245
// seconds, or a plain ok. The reply always has status 200 and is delivered on a later event-loop
// turn.
class ServingHttp final : public HttpClient {
public:
    json state;
    void send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) override {
        std::string body;
        if (request.url.find("/host/state") != std::string::npos) body = state.dump();
        else if (request.url.find("/link-code") != std::string::npos) body = R"({"code":"K7QX-P2MR","seconds":245})";
        else body = json{{"ok", true}}.dump();
        QTimer::singleShot(0, [done, body] { done(HttpResponse{false, 200, body}); });
    }
};

class QuietNotifications final : public NotificationCenter {
public:
    // Grants permission at once, so no dialog can block the rendering.
    void ask(std::function<void(bool)> answer) override { answer(true); }
    void post(const Notification&) override {}
    void onClicked(std::function<void(const std::string&)>) override {}
};

class NoWorkspace final : public Workspace {
public:
    // Nothing is ever opened. Both calls report failure.
    bool openUrl(const std::string&) override { return false; }
    bool openFile(const std::string&) override { return false; }
};

class NoPreferences final : public Preferences {
public:
    std::optional<bool> boolValue(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> stringValue(const std::string&) const override { return std::nullopt; }
    std::optional<std::vector<std::string>> stringList(const std::string& key) const override {
        // Only the "languages" key answers, and only when a language is set. This lets the window
        // show German as the picked language.
        if (key == "languages" && !language.empty()) return std::vector<std::string>{language};
        return std::nullopt;
    }
    void setBool(const std::string&, bool) override {}
    void setString(const std::string&, const std::string&) override {}
    void setStringList(const std::string&, const std::vector<std::string>&) override {}
    void remove(const std::string&) override {}
    std::string language;
};

// A fixed dark palette, so the dark pictures do not depend on the desktop's theme.
QPalette darkPalette() {
    QPalette p;
    const QColor window(40, 40, 43), base(30, 30, 32), text(236, 236, 238), button(58, 58, 62);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 146));
    p.setColor(QPalette::Highlight, QColor(142, 140, 255));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 125));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 125));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 125));
    return p;
}

QPalette lightPalette() {
    // Starts from Fusion's own palette and changes only the window, base and highlight colours.
    QPalette p = QStyleFactory::create("Fusion")->standardPalette();
    p.setColor(QPalette::Window, QColor(242, 242, 245));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Highlight, QColor(94, 92, 230));
    return p;
}

// Six rounds of sending posted events and processing events. Replies posted with a zero-delay
// timer can post more work, and each round lets one more step finish.
void settle() {
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication exists, so that rendering needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fixed style and font, so the pictures look the same on every machine.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font("DejaVu Sans");
    font.setPointSizeF(9.5);
    QApplication::setFont(font);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    QDir().mkpath(out);
    // The folder is shared with the device screenshots of the end-to-end tests: only this
    // tool's own files ("settings-...") are replaced.
    QDir folder(out);
    // Only old files matching "settings-*.png" are removed.
    for (const QString& old : folder.entryList({"settings-*.png"}, QDir::Files)) folder.remove(old);

    int written = 0;
    for (const std::string language : {"en", "de"}) {
        // English installs the empty code, which loads no table and leaves the texts in English.
        installTranslations(language == "en" ? "" : language);
        for (const bool dark : {false, true}) {
            QApplication::setPalette(dark ? darkPalette() : lightPalette());
            struct Shot {
                std::string name;
                std::optional<Pane> pane;
                std::string problem;
                bool setup = false;
                bool allowed = true;
                bool scrolled = false;  // the pane's lower part
            };
            std::vector<Shot> shots;
            // One picture per pane, with no problem, outside setup and with every permission
            // granted.
            for (Pane pane : allPanes) shots.push_back({paneId(pane), pane});
            shots.push_back({"problem", Pane::overview, "Port 8765 is in use. Quit the other program that uses it, then choose Restart Server."});
            // The setup picture also has the accessibility permission missing, because allowed is
            // false.
            shots.push_back({"setup", Pane::overview, "", true, false});
            shots.push_back({"connect-lower", Pane::connect, "", false, true, true});
            shots.push_back({"permissions-missing", Pane::permissions, "", false, false});
            for (const auto& shot : shots) {
                // Every picture builds fresh objects, so no state carries over from the previous
                // one.
                StillScheduler scheduler;
                ServingHttp http;
                http.state = stateDocument(shot.allowed);
                HostModel host(http, "screenshots", "8765");
                PairingModel model;
                model.setMacName("Studio");
                // The server counts as running only when no problem is shown.
                model.setRunning(shot.problem.empty());
                model.setProblem(shot.problem);
                model.setPin("482913");
                model.setAddresses(http.state["addresses"].get<std::vector<std::string>>());
                model.setPages({"http://192.168.1.24:8765/", "http://100.88.12.7:8765/"});
                Pairing pairing(model, http, scheduler, "screenshots");
                QuietNotifications notifications;
                NoWorkspace workspace;
                X11PermissionAccess permissions;
                NoPreferences preferences;
                preferences.language = language == "en" ? "" : language;
                SettingsActions actions;
                std::vector<std::string> arguments{"Halvek"};
                if (shot.setup) arguments.push_back("--setup");
                SettingsWindow window(SettingsWindowParts{host, model, pairing, actions, scheduler, notifications, workspace},
                                      SettingsWindowExtras{permissions, preferences, arguments});
                // Setup mode stays on only for the setup picture, which also receives "--setup"
                // among its arguments.
                if (!shot.setup) window.nav().setSetup(false);
                window.show(shot.pane);
                settle();
                // For a problem picture the server is reported as stopped after the window is
                // shown.
                if (!shot.problem.empty()) host.serverStopped();
                settle();
                // The code the server would hand out, counted from the still clock.
                model.setCode("K7QX-P2MR");
                // 245 seconds from the still clock, matching the "seconds" value in the link-code
                // reply.
                model.setCodeUntil(scheduler.now() + 245);
                settle();
                window.view()->refresh();
                settle();
                // Scrolling happens only when the pane's widget is a QScrollArea. Otherwise the
                // picture shows the top of the pane.
                if (shot.scrolled)
                    if (auto* page = qobject_cast<QScrollArea*>(window.view()->pane(*shot.pane)))
                        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
                settle();
                const QString file = QString("%1/settings-%2-%3-%4.png")
                                         .arg(out, QString::fromStdString(shot.name), dark ? "dark" : "light",
                                              QString::fromStdString(language));
                // Grabs only the window's own pixels. A file that cannot be saved stops the tool
                // with exit code 1.
                if (!window.window()->grab().save(file)) {
                    std::fprintf(stderr, "could not write %s\n", qPrintable(file));
                    return 1;
                }
                ++written;
                // The window is closed and its events are settled before the per-picture objects
                // are destroyed at the end of this iteration.
                window.window()->close();
                settle();
            }
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(out));
    return 0;
}
