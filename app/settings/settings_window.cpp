// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_window.h"

#include <algorithm>

#include "host/host_model.h"
#include "notify/language.h"
#include "notify/text.h"
#include "pairing/pairing.h"
#include "platform/qt/qt_main_menu.h"
#include "platform/qt/qt_preferences.h"
#include "platform/scheduler.h"
#include "settings/permission_access.h"
#include "settings/settings_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLocale>
#include <QScreen>
#include <QTimer>

namespace halvek {

namespace {

// Both callbacks start as no-ops, so events before SettingsWindow sets them do nothing.
class Frame : public QMainWindow {
public:
    std::function<void()> onClose = [] {};
    std::function<void()> onAppearanceChange = [] {};

protected:
    void closeEvent(QCloseEvent* event) override {
        onClose();
        event->accept();
    }
    void changeEvent(QEvent* event) override {
        QMainWindow::changeEvent(event);
        // The desktop switched between light and dark: the accent and every drawn colour
        // follow, once, on the next turn.
        const auto type = event->type();
        // A palette change can arrive as both event types; rebuilding_ lets only the first
        // schedule a rebuild until it runs.
        if ((type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange) && !rebuilding_) {
            rebuilding_ = true;
            QTimer::singleShot(0, this, [this] {
                rebuilding_ = false;
                onAppearanceChange();
            });
        }
    }

private:
    bool rebuilding_ = false;
};

std::vector<std::string> processArguments() {
    std::vector<std::string> out;
    for (const QString& argument : QCoreApplication::arguments()) out.push_back(argument.toStdString());
    return out;
}

// Dates follow the interface language when one is picked, else the desktop's locale.
std::string dateLocale(const Preferences& preferences) {
    // No picked language means the desktop's QLocale(); name() yields a form such as "de_DE".
    const std::string picked = pickedLanguage(preferences);
    return (picked.empty() ? QLocale() : QLocale(QString::fromStdString(picked))).name().toStdString();
}

}  // namespace

// Objects that the delegating constructors hand to SettingsWindowExtras by reference; they live in
// the unique_ptr parameter until owned_ takes it, so the references stay valid.
struct SettingsWindow::Owned {
    X11PermissionAccess permissions;
    QtPreferences preferences;
};

SettingsWindow::SettingsWindow(SettingsWindowParts parts) : SettingsWindow(std::move(parts), std::make_unique<Owned>()) {}

SettingsWindow::SettingsWindow(SettingsWindowParts parts, std::unique_ptr<Owned> owned)
    : SettingsWindow(parts, SettingsWindowExtras{owned->permissions, owned->preferences, processArguments()}) {
    owned_ = std::move(owned);
}

// nav_ is built from start_, and context_ from parts_ and nav_, which the header declares before
// it.
SettingsWindow::SettingsWindow(SettingsWindowParts parts, SettingsWindowExtras extras)
    : parts_(std::move(parts)),
      start_(navStartFromArguments(extras.arguments)),
      nav_(start_),
      context_{parts_.host,
               parts_.model,
               parts_.pairing,
               nav_,
               parts_.actions,
               parts_.scheduler,
               parts_.notifications,
               parts_.workspace,
               extras.permissions,
               extras.preferences,
               [] { return double(QDateTime::currentMSecsSinceEpoch()); },
               dateLocale(extras.preferences)} {
    // Each callback checks alive.lock(), which is empty once alive_ is destroyed with this window,
    // so late callbacks do nothing.
    std::weak_ptr<bool> alive = alive_;
    // Every change of pane or setup (and the first values) starts or ends link codes, after
    // the change is in place.
    auto sync = [this, alive] {
        // The nav tells observers before it changes, so syncPairing is posted to run once the new
        // pane and setup are in place.
        parts_.scheduler.post([this, alive] {
            if (alive.lock()) syncPairing();
        });
    };
    watching_ = nav_.subscribe(sync);
    sync();
    // Moving to the overview also ends the link codes, through the nav observer above.
    parts_.pairing.onConnected = [this, alive] {
        if (alive.lock()) nav_.setPane(Pane::overview);
    };
}

SettingsWindow::~SettingsWindow() {
    *alive_ = false;
    // Cancelling the timer and resetting onConnected keeps neither from calling into this window
    // once it is gone.
    timer_.cancel();
    parts_.pairing.onConnected = [] {};
}

void SettingsWindow::show(std::optional<Pane> pane) {
    // The pane is set before anything else, so the view and syncPairing below see it.
    if (pane) nav_.setPane(*pane);
    if (!window_) {
        auto frame = std::make_unique<Frame>();
        frame->onClose = [this] { windowWillClose(); };
        frame->setWindowTitle(QStringLiteral("Halvek"));
        std::weak_ptr<bool> alive = alive_;
        frame->onAppearanceChange = [this] { makeView(); };
        window_ = std::move(frame);
        makeView();
        QMainWindow* made = window_.get();
        installMainMenu(*made->menuBar(), *made,
                        {[this, alive] {
                             if (alive.lock()) show(std::nullopt);
                         },
                         [this, alive] {
                             if (alive.lock()) parts_.actions.connectTablet();
                         },
                         [] { QCoreApplication::quit(); }});
        made->setMinimumSize(800, 520);
        made->resize(880, 640);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            // Moving the top-left to the centre less half of 880×640 centres the window on the
            // screen.
            made->move(area.center() - QPoint(440, 320));
        }
    }
    // Without a taskbar entry the window is a tool window (the Dock setting on Linux).
    window_->setWindowFlag(Qt::Tool, !parts_.actions.dockShown());
    window_->show();
    // makeView above told the view it was hidden, since the window was not yet visible; this turns
    // its refresh back on.
    view_->setWindowShown(true);
    window_->raise();
    window_->activateWindow();
    syncPairing();
    parts_.host.refresh();
    // Cancelling first keeps repeated shows from stacking timers; the host is refreshed at once,
    // then every 1.5 seconds.
    timer_.cancel();
    std::weak_ptr<bool> alive = alive_;
    timer_ = parts_.scheduler.every(1.5, [this, alive] {
        if (alive.lock()) parts_.host.refresh();
    });
}

void SettingsWindow::showFor(const std::vector<std::string>& arguments) {
    NavStart asked = navStartFromArguments(arguments);
    bool named = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        // 7 is the length of "--pane="; an unknown id such as "--pane=x" names nothing, and the
        // pane then stays as it was.
        return argument.rfind("--pane=", 0) == 0 && paneFromId(argument.substr(7));
    });
    if (asked.setup == true) {
        start_.fresh = asked.fresh;
        nav_.setSetup(true);
        // The setup view learns whether it is fresh when it is made.
        if (window_) makeView();
    }
    show(named ? std::optional<Pane>(asked.pane) : std::nullopt);
}

void SettingsWindow::makeView() {
    std::weak_ptr<bool> alive = alive_;
    view_ = new SettingsView(context_, start_.fresh, [this, alive] {
        if (alive.lock()) parts_.pairing.newCode();
    });
    // Replacing the central widget deletes the old view.
    window_->setCentralWidget(view_);
    // The new view starts hidden or shown as the window is, so one made before the window appears
    // does no work until show.
    view_->setWindowShown(window_->isVisible());
}

void SettingsWindow::syncPairing() {
    // An absent setup counts as not in setup here.
    if (window_ && window_->isVisible() && nav_.shownPane() == Pane::connect && nav_.setup() != true)
        parts_.pairing.begin();
    else
        parts_.pairing.end();
}

void SettingsWindow::windowWillClose() {
    if (view_) view_->setWindowShown(false);
    timer_.cancel();
    // Replacing the timer with an empty one makes refreshing() report false while closed.
    timer_ = Timer();
    parts_.pairing.end();
}

SettingsWindowFactory settingsWindowFactory() {
    return [](SettingsWindowParts parts) -> std::unique_ptr<SettingsWindowCalls> {
        return std::make_unique<SettingsWindow>(std::move(parts));
    };
}

}  // namespace halvek
