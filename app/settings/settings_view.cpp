// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_view.h"

#include "host/host_model.h"
#include "notify/text.h"
#include "pairing/pairing_model.h"
#include "settings/access_pane.h"
#include "settings/connect_pane.h"
#include "settings/devices_pane.h"
#include "settings/general_pane.h"
#include "settings/icon_tile.h"
#include "settings/overview_pane.h"
#include "settings/pane_look.h"
#include "settings/permissions_pane.h"
#include "settings/screen_pane.h"
#include "settings/settings_nav.h"
#include "settings/setup_view.h"
#include "settings/shell_logic.h"
#include "settings/symbols.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace halvek {

// The detail area; on a problem an orange band fades down from its top.
class DetailArea : public QWidget {
public:
    // Set by SettingsView::refresh whenever the model reports a problem; while it is false,
    // paintEvent draws nothing and the area shows the window behind it.
    bool backdrop = false;

protected:
    // The band is built in an image of its own so that the DestinationIn mask below fades only the
    // tint and glow, not what lies under the widget. The band is as wide as the widget and always
    // 340 pixels tall.
    void paintEvent(QPaintEvent*) override {
        if (!backdrop) return;
        QPainter painter(this);
        const QColor orange = systemColor(SystemColor::orange, palette());
        const qreal height = 340;
        // Sixteen bits per channel: a faint gradient over 340 pixels shows no steps.
        QImage band(width(), int(height), QImage::Format_RGBA64_Premultiplied);
        band.fill(Qt::transparent);
        {
            QPainter p(&band);
            // The orange falls from 34% opacity at the top to 14% at 153 pixels (0.45 of 340) and
            // to nothing at the foot.
            QLinearGradient tint(0, 0, 0, height);
            auto at = [&](qreal alpha) {
                QColor c = orange;
                c.setAlphaF(float(alpha));
                return c;
            };
            tint.setColorAt(0, at(0.34));
            tint.setColorAt(0.45, at(0.14));
            tint.setColorAt(1, at(0));
            p.fillRect(band.rect(), tint);
            // A white glow centred on the top-left corner, 36 of 255 opaque there and clear at a
            // radius of 460, lightens that corner of the band.
            QRadialGradient glow(QPointF(0, 0), 460);
            glow.setColorAt(0, QColor(255, 255, 255, 36));
            glow.setColorAt(1, QColor(255, 255, 255, 0));
            p.fillRect(band.rect(), glow);
            // Fade the whole band out towards its foot.
            QLinearGradient mask(0, 0, 0, height);
            mask.setColorAt(0, Qt::black);
            mask.setColorAt(0.35, Qt::black);
            mask.setColorAt(1, Qt::transparent);
            // DestinationIn keeps each band pixel scaled by the mask's alpha: fully kept down to
            // 119 pixels (0.35 of 340), then linearly less to none at 340.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.fillRect(band.rect(), mask);
        }
        painter.drawImage(0, 0, band);
    }
};

namespace {

// A 10-of-255 wash, white on a dark desktop and black on a light one, and a one-pixel divider on
// the right edge. The side layout's right margin of 1 keeps the list off that divider.
class Sidebar : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool dark = isDark(palette());
        painter.fillRect(rect(), dark ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 10));
        painter.fillRect(QRect(width() - 1, 0, 1, height()), dark ? QColor(0, 0, 0, 120) : QColor(0, 0, 0, 28));
    }
};

QColor dotColor(StatusDot dot, const QPalette& palette) {
    switch (dot) {
    case StatusDot::orange: return systemColor(SystemColor::orange, palette);
    case StatusDot::green: return systemColor(SystemColor::green, palette);
    case StatusDot::gray: return systemColor(SystemColor::gray, palette);
    case StatusDot::secondary: return systemColor(SystemColor::secondary, palette);
    }
    // Reached only for a value outside the four enumerators.
    return Qt::gray;
}

}  // namespace

// The stretches above and below centre the symbol, text and buttons vertically; the text starts
// empty and refresh fills it.
NotRunning::NotRunning(SettingsContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    symbol_ = new QLabel;
    symbol_->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol_, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    text_ = makeLabel({}, TextRole::body, false, true);
    text_->setAlignment(Qt::AlignCenter);
    // A fixed width lets the centred text work out how many lines it needs.
    text_->setFixedWidth(380);
    text_->setObjectName("text");
    layout->addWidget(text_, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    // One container for both buttons, so refresh can hide or show them together.
    buttons_ = new QWidget;
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* restart = makeButton(qs(L("Restart Server")), ButtonStyle::filled);
    restart->setObjectName("restartServer");
    auto* log = makeButton(qs(L("Show Log")));
    log->setObjectName("showLog");
    row->addWidget(restart);
    row->addWidget(log);
    connect(restart, &QPushButton::clicked, this, [this] { ctx_.actions.restartServer(); });
    connect(log, &QPushButton::clicked, this, [this] { ctx_.actions.showLog(); });
    layout->addWidget(buttons_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

// An empty problem means the server is still starting: hourglass, "Starting…" and no buttons.
// Otherwise the warning triangle, the translated problem and both buttons.
void NotRunning::refresh() {
    const std::string& problem = ctx_.model.problem();
    const QColor secondary = systemColor(SystemColor::secondary, QApplication::palette());
    symbol_->setPixmap(symbolPixmap(problem.empty() ? "hourglass" : "exclamationmark.triangle", 34, secondary,
                                    qApp->devicePixelRatio()));
    text_->setText(qs(problem.empty() ? L("Starting…") : L(problem)));
    // With the width fixed at 380, heightForWidth gives the height of exactly the lines this text
    // wraps to, so a longer problem grows the label instead of being cut off.
    text_->setFixedHeight(text_->heightForWidth(text_->width()));
    buttons_->setVisible(!problem.empty());
}

// root_ stacks the setup view and the split of sidebar and detail; refresh picks one of them.
SettingsView::SettingsView(SettingsContext& context, bool freshSetup, std::function<void()> newCode, QWidget* parent)
    : QWidget(parent), ctx_(context), newCode_(std::move(newCode)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    root_ = new QStackedWidget;
    outer->addWidget(root_);
    setup_ = new SetupView(ctx_, freshSetup);
    root_->addWidget(setup_);

    split_ = new QWidget;
    auto* splitLayout = new QHBoxLayout(split_);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    splitLayout->setSpacing(0);
    auto* side = new Sidebar;
    // 225 wide, or wider (up to 260) when a translated title needs it.
    int longest = 0;
    for (Pane pane : allPanes)
        longest = std::max(longest, QFontMetrics(side->font()).horizontalAdvance(qs(L(paneTitle(pane)))));
    side->setFixedWidth(std::clamp(longest + 80, 225, 260));
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 12, 1, 0);
    sideLayout->setSpacing(0);
    sidebar_ = new QListWidget;
    sidebar_->setFrameShape(QFrame::NoFrame);
    sidebar_->setIconSize(QSize(22, 22));
    sidebar_->setSpacing(1);
    sidebar_->setFocusPolicy(Qt::NoFocus);
    sidebar_->viewport()->setAutoFillBackground(false);
    sidebar_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The selection colour is read from the palette once, here; SettingsWindow builds a whole new
    // view when the palette changes, which is how it follows the appearance.
    const QColor selection = brandTint(QApplication::palette());
    sidebar_->setStyleSheet(QString("QListWidget { background: transparent; outline: 0; padding: 0 10px; }"
                                    "QListWidget::item { padding: 5px 6px; border-radius: 7px; margin: 1px 0; }"
                                    "QListWidget::item:selected { background: rgba(%1,%2,%3,%4); color: palette(window-text); }")
                                .arg(selection.red())
                                .arg(selection.green())
                                .arg(selection.blue())
                                .arg(isDark(QApplication::palette()) ? 70 : 45));
    const qreal ratio = qApp->devicePixelRatio();
    for (Pane pane : allPanes) {
        const QPixmap tile =
            iconTilePixmap(qs(paneIcon(pane)), systemColor(paneColor(pane), QApplication::palette()), 22, ratio);
        QIcon icon(tile);
        // The tile keeps its colours when its row is selected.
        icon.addPixmap(tile, QIcon::Selected);
        // Rows are added in allPanes order, so row i always stands for allPanes[i]; the row
        // handler and the row lookup in refresh both rely on that.
        auto* item = new QListWidgetItem(icon, qs(L(paneTitle(pane))));
        item->setData(Qt::UserRole, qs(paneId(pane)));
        item->setSizeHint(QSize(0, 34));
        sidebar_->addItem(item);
    }
    // Writing to the nav only when the row names another pane keeps refresh's own setCurrentRow
    // from setting the pane again; row -1 (no selection) is ignored.
    connect(sidebar_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < int(std::size(allPanes)) && ctx_.nav.pane() != allPanes[row]) ctx_.nav.setPane(allPanes[row]);
    });
    sideLayout->addWidget(sidebar_, 1);
    auto* status = new QWidget;
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(18, 12, 18, 12);
    statusLayout->setSpacing(7);
    statusDot_ = new Dot(Qt::gray, 8);
    statusText_ = makeLabel({}, TextRole::callout, true);
    statusText_->setObjectName("status");
    statusLayout->addWidget(statusDot_);
    statusLayout->addWidget(statusText_, 1);
    sideLayout->addWidget(status);
    splitLayout->addWidget(side);

    detail_ = new DetailArea;
    auto* detailLayout = new QVBoxLayout(detail_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    auto* toolbar = new QWidget;
    toolbar->setObjectName("toolbar");
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(28, 18, 28, 12);
    title_ = makeLabel({}, TextRole::title3);
    QFont titleFont = title_->font();
    titleFont.setWeight(QFont::Bold);
    title_->setFont(titleFont);
    title_->setObjectName("title");
    toolbarLayout->addWidget(title_, 1);
    action_ = makeButton({}, ButtonStyle::capsule);
    action_->setObjectName("toolbarAction");
    action_->setIconSize(QSize(14, 14));
    // On the Connect pane the button asks for a new code; on any other pane it starts connecting a
    // device. refresh switches its text and icon to match.
    connect(action_, &QPushButton::clicked, this, [this] {
        if (ctx_.nav.shownPane() == Pane::connect) newCode_();
        else ctx_.actions.connectTablet();
    });
    toolbarLayout->addWidget(action_);
    detailLayout->addWidget(toolbar);
    // The placeholder comes first; panes_ is a std::map, so the panes follow in Pane order.
    content_ = new QStackedWidget;
    notRunning_ = new NotRunning(ctx_);
    content_->addWidget(notRunning_);
    panes_[Pane::overview] = new OverviewPane(ctx_);
    panes_[Pane::connect] = new ConnectPane(ctx_, newCode_);
    panes_[Pane::tablets] = new DevicesPane(ctx_);
    panes_[Pane::access] = new AccessPane(ctx_);
    panes_[Pane::screen] = new ScreenPane(ctx_);
    panes_[Pane::permissions] = new PermissionsPane(ctx_);
    panes_[Pane::general] = new GeneralPane(ctx_);
    for (auto& [pane, widget] : panes_) content_->addWidget(widget);
    detailLayout->addWidget(content_, 1);
    splitLayout->addWidget(detail_, 1);
    root_->addWidget(split_);

    // All three models funnel into scheduleRefresh, so several changes within one turn cause one
    // refresh.
    auto later = [this] { scheduleRefresh(); };
    subscriptions_.push_back(ctx_.host.subscribe(later));
    subscriptions_.push_back(ctx_.model.subscribe(later));
    subscriptions_.push_back(ctx_.nav.subscribe(later));
    // windowShown_ starts true, so this first refresh runs.
    refresh();
}

SettingsView::~SettingsView() {
    // Dropping the subscriptions first stops the models from scheduling refreshes on a view that
    // is being destroyed.
    subscriptions_.clear();
    // A view made anew shows the note again; this one's alert goes without answering it.
    if (alert_) {
        alert_->disconnect(this);
        delete alert_;
    }
}

void SettingsView::scheduleRefresh() {
    // Observers hear of a change before it is made: look at the models on the next turn.
    if (refreshPending_) return;
    // The flag collapses repeated requests into one pending refresh; the single-shot is tied to
    // this view, so it is dropped if the view is deleted first.
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        refresh();
    });
}

QWidget* SettingsView::currentContent() const {
    // The setup view when root_ shows it, else whichever of the placeholder or a pane content_
    // shows.
    return root_->currentWidget() == setup_ ? static_cast<QWidget*>(setup_) : content_->currentWidget();
}

bool SettingsView::showsBackdrop() const { return detail_->backdrop; }

void SettingsView::setWindowShown(bool shown) {
    if (shown == windowShown_) return;
    windowShown_ = shown;
    // Clearing shownSetup_ and shown_ makes the next refresh treat both as changed, so
    // setup_->start() or the pane's appear() runs again when the window returns.
    if (!shown) {
        setup_->stop();
        if (auto* pane = dynamic_cast<PaneWidget*>(shown_)) pane->disappear();
        // Shown anew on the next refresh.
        shownSetup_.reset();
        shown_ = nullptr;
        return;
    }
    refresh();
}

void SettingsView::refresh() {
    // Hidden views skip all work; setWindowShown(true) refreshes once they are shown again.
    if (!windowShown_) return;
    const auto& state = ctx_.host.state();
    const auto decided = decidedSetup(ctx_.nav.setup(), state);
    // Writing the decided value notifies observers and so schedules another refresh; comparing
    // first stops that from repeating endlessly.
    if (decided != ctx_.nav.setup()) ctx_.nav.setSetup(decided);

    const bool setup = ctx_.nav.setup().value_or(false);
    // An absent shownSetup_ (first refresh, or after hiding) never equals the bool, so the stack
    // and the setup timers are set up then.
    if (shownSetup_ != setup) {
        shownSetup_ = setup;
        root_->setCurrentWidget(setup ? static_cast<QWidget*>(setup_) : split_);
        if (setup) setup_->start();
        else setup_->stop();
    }
    if (setup) setup_->refresh();

    const QPalette palette = QApplication::palette();
    const StatusLine line = statusLine(ctx_.model.problem(), ctx_.model.running(), state);
    statusText_->setText(qs(line.text));
    statusDot_->setColor(dotColor(line.dot, palette));

    const Pane pane = ctx_.nav.shownPane();
    // The pane's index in allPanes, which is also its sidebar row.
    const int row = int(std::find(std::begin(allPanes), std::end(allPanes), pane) - std::begin(allPanes));
    if (sidebar_->currentRow() != row) sidebar_->setCurrentRow(row);
    title_->setText(qs(L(paneTitle(pane))));
    // The title bar names the pane, as the detail's title does.
    window()->setWindowTitle(setup ? qs(L("Halvek")) : qs(L(paneTitle(pane))));
    const bool connectShown = pane == Pane::connect;
    action_->setText(qs(connectShown ? L("New Code") : L("Connect a Device")));
    action_->setToolTip(action_->text());
    action_->setIcon(QIcon(symbolPixmap(connectShown ? "arrow.clockwise" : "plus", 14,
                                        palette.color(QPalette::ButtonText), qApp->devicePixelRatio())));
    detail_->backdrop = !ctx_.model.problem().empty();
    detail_->update();

    // True only with a known state whose apk count is above zero.
    static_cast<ConnectPane*>(panes_[Pane::connect])->setHasApk(state && state->apk > 0);
    QWidget* next = showsPlaceholder(state, pane) ? static_cast<QWidget*>(notRunning_) : panes_[pane];
    // The old pane's disappear runs before the new one's appear; if nothing changed, the pane just
    // refreshes. The placeholder is no PaneWidget, so the casts yield null for it.
    if (next != shown_) {
        if (auto* old = dynamic_cast<PaneWidget*>(shown_)) old->disappear();
        shown_ = next;
        content_->setCurrentWidget(next);
        if (auto* now = dynamic_cast<PaneWidget*>(next)) now->appear();
    } else if (auto* now = dynamic_cast<PaneWidget*>(next)) {
        now->refresh();
    }
    if (next == notRunning_) notRunning_->refresh();

    if (!ctx_.host.note().empty() && !alert_) {
        // At most one alert at a time: alert_ stays set until the finished handler clears it.
        // WA_DeleteOnClose deletes the box once it closes.
        alert_ = new QMessageBox(window());
        alert_->setAttribute(Qt::WA_DeleteOnClose);
        alert_->setIcon(QMessageBox::Warning);
        alert_->setText(qs(L("That did not work")));
        alert_->setInformativeText(qs(L(ctx_.host.note())));
        alert_->addButton(qs(L("OK")), QMessageBox::AcceptRole);
        connect(alert_, &QMessageBox::finished, this, [this] {
            // Confirming or dismissing the alert empties the note.
            alert_ = nullptr;
            // setNote notifies the host's observers, and the refresh that follows sees an empty
            // note.
            ctx_.host.setNote("");
        });
        // open() returns at once and makes the box modal to the window, so refresh is not blocked.
        alert_->open();
    }
}

}  // namespace halvek
