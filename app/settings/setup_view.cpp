// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/setup_view.h"
#include "notify/host_words.h"

#include "host/host_model.h"
#include "notify/text.h"
#include "platform/scheduler.h"
#include "settings/form.h"
#include "settings/icon_tile.h"
#include "settings/overview_pane.h"
#include "settings/pane_widget.h"
#include "settings/permission_access.h"
#include "settings/settings_nav.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halvek {

namespace {

class StepsCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = isDark(palette());
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        painter.fillPath(path, dark ? QColor(255, 255, 255, 18) : QColor(255, 255, 255, 200));
        painter.setPen(QPen(dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 22), 1));
        painter.drawPath(path);
    }
};

class NumberCircle : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(systemColor(SystemColor::secondary, palette()), 1.5));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QLabel::paintEvent(event);
    }
};

}  // namespace

SetupView::SetupView(SettingsContext& context, bool fresh, QWidget* parent)
    : QWidget(parent), ctx_(context), fresh_(fresh), logic_(fresh, false, false) {
    setMinimumSize(800, 520);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 24, 32, 24);
    outer->addStretch(1);
    auto* column = new QWidget;
    // A fixed width lets the wrapping texts in the column work out their height.
    column->setFixedWidth(600);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(84, qApp->devicePixelRatio()));
    icon->setFixedSize(84, 84);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    auto* title = makeLabel(qs(L("Set Up Halvek")), TextRole::largeTitle);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(6);
    auto* intro = makeLabel(qs(H(HostWord::setupIntro)),
                            TextRole::title3, true, true);
    QFont introFont = intro->font();
    introFont.setWeight(QFont::Normal);
    intro->setFont(introFont);
    intro->setAlignment(Qt::AlignCenter);
    intro->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(intro);
    layout->addSpacing(26);

    auto* card = new StepsCard;
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(18, 6, 18, 6);
    cardLayout->setSpacing(0);
    ax_ = makeStep(card, 1, "accessibility", SystemColor::blue, hostText(HostWord::axTitle));
    screen_ = makeStep(card, 2, "record.circle", SystemColor::red, hostText(HostWord::screenTitle));
    connect_ = makeStep(card, 3, "qrcode", SystemColor::orange, "Connect a Device");
    layout->addWidget(card);

    connect(ax_.button, &QPushButton::clicked, this, [this] {
        ctx_.permissions.requestAccessibility();
        ctx_.permissions.openSettingsPage("Privacy_Accessibility");
    });
    connect(screen_.button, &QPushButton::clicked, this, [this] {
        if (logic_.waitingForReopen(ctx_.host.state(), ctx_.scheduler.now())) {
            // Reopening is a relaunch of the application.
            ctx_.actions.restartApp();
            return;
        }
        ctx_.permissions.requestScreenCapture();
        logic_.askedForScreen(ctx_.scheduler.now());
        ctx_.permissions.openSettingsPage("Privacy_ScreenCapture");
        refresh();
    });
    connect(connect_.button, &QPushButton::clicked, this, [this] {
        ctx_.nav.setSetup(false);
        ctx_.actions.connectTablet();
    });

    layout->addSpacing(18);
    later_ = makeButton(qs(L("Set Up Later")), ButtonStyle::plain);
    later_->setObjectName("later");
    connect(later_, &QPushButton::clicked, this, [this] { ctx_.nav.setSetup(false); });
    layout->addWidget(later_, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    laterNote_ = makeLabel(qs(L("Until both are allowed, a device shows no picture or cannot click and type. You find them again under Permissions.")),
                           TextRole::callout, true, true);
    laterNote_->setAlignment(Qt::AlignCenter);
    layout->addWidget(laterNote_);

    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(column);
    centred->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);
}

SetupView::~SetupView() { tick_.cancel(); }

SetupView::Step SetupView::makeStep(QWidget* card, int number, const char* symbol, SystemColor color, const char* title) {
    if (number > 1) {
        auto* line = new QFrame;
        line->setFixedHeight(1);
        QColor ink = palette().color(QPalette::WindowText);
        ink.setAlphaF(0.1f);
        line->setStyleSheet(QString("background: rgba(%1,%2,%3,%4);").arg(ink.red()).arg(ink.green()).arg(ink.blue()).arg(ink.alpha()));
        card->layout()->addWidget(line);
    }
    Step step{};
    auto* row = new QWidget;
    row->setObjectName(QString("step%1").arg(number));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(12);
    step.marker = new QWidget;
    step.marker->setFixedWidth(26);
    auto* markerLayout = new QHBoxLayout(step.marker);
    markerLayout->setContentsMargins(0, 0, 0, 0);
    step.number = new NumberCircle(QString::number(number));
    step.number->setFixedSize(24, 24);
    step.number->setAlignment(Qt::AlignCenter);
    QFont font = roleFont(step.number->font(), TextRole::callout);
    font.setWeight(QFont::DemiBold);
    step.number->setFont(font);
    setSecondary(step.number);
    step.check = symbolLabel("checkmark.circle.fill", systemColor(SystemColor::green, QApplication::palette()), 24);
    step.check->setObjectName("done");
    markerLayout->addWidget(step.number);
    markerLayout->addWidget(step.check);
    layout->addWidget(step.marker);
    layout->addWidget(new IconTile(symbol, systemColor(color, QApplication::palette()), 32));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeLabel(qs(L(title)), TextRole::headline));
    step.subtitle = makeLabel({}, TextRole::callout, true, true);
    step.subtitle->setObjectName("subtitle");
    texts->addWidget(step.subtitle);
    layout->addLayout(texts, 1);
    step.allowed = makeLabel(qs(L("Allowed")), TextRole::callout);
    QFont medium = step.allowed->font();
    medium.setWeight(QFont::Medium);
    step.allowed->setFont(medium);
    QPalette green = step.allowed->palette();
    green.setColor(QPalette::WindowText, systemColor(SystemColor::green, QApplication::palette()));
    step.allowed->setPalette(green);
    step.allowed->setObjectName("allowed");
    layout->addWidget(step.allowed);
    step.button = makeButton(qs(L(number == 3 ? "Connect a Device…" : "Allow…")), ButtonStyle::filled);
    step.button->setObjectName("action");
    layout->addWidget(step.button);
    card->layout()->addWidget(row);
    return step;
}

void SetupView::start() {
    logic_ = SetupLogic(fresh_, ctx_.permissions.accessibilityTrusted(), ctx_.permissions.screenCaptureAllowed());
    tick_.cancel();
    tick_ = ctx_.scheduler.every(1.0, [this] { tick(); });
    refresh();
}

void SetupView::stop() { tick_.cancel(); }

void SetupView::tick() {
    const bool appAX = ctx_.permissions.accessibilityTrusted();
    const bool appScreen = ctx_.permissions.screenCaptureAllowed();
    ctx_.host.refresh();
    if (logic_.tick(appAX, appScreen, ctx_.host.state())) ctx_.actions.restartServer();
    refresh();
}

void SetupView::refresh() {
    const auto& state = ctx_.host.state();
    const bool ax = logic_.ax(state), screen = logic_.screen(state);
    const bool waiting = logic_.waitingForReopen(state, ctx_.scheduler.now());
    auto mark = [](Step& step, bool done) {
        step.number->setVisible(!done);
        step.check->setVisible(done);
        step.allowed->setVisible(done);
    };
    // A desktop with nothing to switch on (X11 lets every program do both) gets no
    // "Allow…" that could only do nothing; a step it still reports missing says so.
    const bool canAsk = ctx_.permissions.hasSettingsPages();
    const std::string refused = L("Not allowed on this desktop right now. The log tells why.");
    mark(ax_, ax);
    ax_.subtitle->setText(qs(ax || canAsk ? H(HostWord::setupAxSubtitle) : refused));
    ax_.button->setVisible(!ax && canAsk);

    mark(screen_, screen);
    screen_.subtitle->setText(qs(screen    ? H(HostWord::setupScreenSubtitle)
                                 : !canAsk ? refused
                                 : waiting ? H(HostWord::setupScreenReopen)
                                           : H(HostWord::setupScreenAsk)));
    screen_.button->setVisible(!screen && canAsk);
    screen_.button->setText(qs(waiting ? L("Reopen Halvek") : L("Allow…")));

    mark(connect_, false);
    connect_.allowed->hide();
    connect_.subtitle->setText(qs(ax && screen ? H(HostWord::setupReady)
                                               : L("When both are allowed: link your phone or tablet with the QR code or the PIN.")));
    connect_.button->setEnabled(ax && screen);
    later_->setVisible(!(ax && screen));
    laterNote_->setVisible(!(ax && screen));
}

}  // namespace halvek
