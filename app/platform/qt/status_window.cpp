/*
 * Shows the server's state in a window: a summary line, details, the pairing code with its
 * countdown, and Restart and Log buttons when there is a problem. Observers of the host and
 * pairing model only queue a redraw for the next event-loop turn. While the window is shown, the
 * host is refreshed every 1.5 s and the window redrawn each second for the countdown. Pairing runs
 * only while the window is visible on the connect pane; syncPairing, closeEvent and the destructor
 * keep it that way, and a connection switches back to the overview.
 */
#include "platform/qt/status_window.h"

#include "host/host_model.h"
#include "notify/text.h"
#include "pairing/pairing.h"
#include "pairing/pairing_model.h"
#include "platform/qt/qt_main_menu.h"
#include "platform/scheduler.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace halvek {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

StatusWindow::StatusWindow(SettingsWindowParts parts) : parts_(parts) {
    setWindowTitle("Halvek");
    setProperty("halvekMainWindow", true);
    resize(880, 640);
    setMinimumSize(800, 520);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    status_ = new QLabel(body);
    details_ = new QLabel(body);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setWordWrap(true);
    code_ = new QLabel(body);
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    restart_ = new QPushButton(q(L("Restart Server")), body);
    log_ = new QPushButton(q(L("Show Log")), body);
    for (QWidget* w : std::initializer_list<QWidget*>{status_, details_, code_, restart_, log_}) layout->addWidget(w);
    layout->addStretch();
    setCentralWidget(body);
    connect(restart_, &QPushButton::clicked, this, [this] { parts_.actions.restartServer(); });
    connect(log_, &QPushButton::clicked, this, [this] { parts_.actions.showLog(); });
    // Settings… shows this window again at its current pane, Connect a Device… calls
    // connectTablet, and Quit ends the application.
    installMainMenu(*menuBar(), *this,
                    {[this] { show(std::nullopt); }, [this] { parts_.actions.connectTablet(); },
                     [] { QCoreApplication::quit(); }});
    watchHost_ = parts_.host.subscribe([this] { redrawSoon(); });
    watchModel_ = parts_.model.subscribe([this] { redrawSoon(); });
    // This replaces any earlier handler; the destructor puts back an empty one so pairing never
    // calls into a destroyed window.
    parts_.pairing.onConnected = [this] {
        pane_ = Pane::overview;
        syncPairing();
        redrawSoon();
    };
    redraw();
}

StatusWindow::~StatusWindow() {
    refresh_.cancel();
    countdown_.cancel();
    parts_.pairing.onConnected = [] {};
    parts_.pairing.end();
}

void StatusWindow::show(std::optional<Pane> pane) {
    if (pane) pane_ = pane;
    // When dockShown is false the window becomes a Qt::Tool window.
    setWindowFlag(Qt::Tool, !parts_.actions.dockShown());
    QMainWindow::show();
    raise();
    activateWindow();
    syncPairing();
    parts_.host.refresh();
    refresh_.cancel();
    // Both timers are cancelled before they are replaced, so showing the window again does not
    // stack them.
    refresh_ = parts_.scheduler.every(1.5, [this] { parts_.host.refresh(); });
    countdown_.cancel();
    countdown_ = parts_.scheduler.every(1, [this] { redraw(); });
    redraw();
}

void StatusWindow::syncPairing() {
    if (isVisible() && pane_ == Pane::connect) parts_.pairing.begin();
    else parts_.pairing.end();
}

// Closing stops refreshing, the countdown and pairing; accepting the event hides the window.
void StatusWindow::closeEvent(QCloseEvent* event) {
    refresh_.cancel();
    countdown_.cancel();
    parts_.pairing.end();
    event->accept();
}

void StatusWindow::redrawSoon() {
    // Observers hear of a change before it is made: draw on the next turn.
    if (redrawQueued_) return;
    redrawQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        redrawQueued_ = false;
        redraw();
    });
}

void StatusWindow::redraw() {
    const PairingModel& m = parts_.model;
    const auto& state = parts_.host.state();
    size_t clients = state ? state->clients.size() : 0;
    // A problem comes first, then the running state with the device count, then starting; for
    // example, 3 clients give "%d devices connected" with 3.
    std::string line = !m.problem().empty() ? L("Needs attention")
                       : m.running()        ? (clients == 1 ? L("1 device connected")
                                               : clients > 1 ? L("%d devices connected", int64_t(clients))
                                                             : L("Running"))
                                            : L("Starting…");
    status_->setText(q(line));
    std::string text;
    if (!m.problem().empty()) text += L(m.problem()) + "\n\n";
    if (!m.macName().empty()) text += m.macName() + "\n";
    if (!m.pin().empty()) text += "PIN: " + m.pin() + "\n";
    for (auto& address : m.addresses()) text += address + "\n";
    details_->setText(q(text));
    restart_->setVisible(!m.problem().empty());
    log_->setVisible(!m.problem().empty());
    std::string code;
    if (pane_ == Pane::connect) {
        if (!m.code().empty()) {
            // The seconds left round up and never go below zero: 125.2 s becomes 126, which shows
            // as "2:06".
            long left = std::max(0L, long(std::ceil(m.codeUntil() - parts_.scheduler.now())));
            code = m.code() + "   " + L("%d:%02d", int64_t(left / 60), int64_t(left % 60));
        } else {
            code = m.codeError();
        }
        if (!m.linked().empty()) code += "\n" + m.linked();
    }
    code_->setText(q(code));
    // Outside the connect pane the code label is empty and hidden.
    code_->setVisible(pane_ == Pane::connect);
}

} // namespace halvek
