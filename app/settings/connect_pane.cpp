// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/connect_pane.h"
#include "notify/host_words.h"

#include "notify/text.h"
#include "pairing/pairing_model.h"
#include "platform/scheduler.h"
#include "settings/connect_logic.h"
#include "settings/icon_tile.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace halvek {

// The white box with the QR code, or the error text, or a spinner while a code is made.
class QrView : public QWidget {
public:
    // `size` points square with a white margin of 10 around the code; `name` is what a
    // screen reader says for the code.
    QrView(int size, std::string name) : name_(std::move(name)) {
        setFixedSize(size, size);
        spin_.setInterval(80);
        QObject::connect(&spin_, &QTimer::timeout, this, [this] {
            angle_ = (angle_ + 30) % 360;
            update();
        });
    }
    void show(const std::string& code, const std::string& qrText, const std::string& error) {
        modules_ = code.empty() ? QrModules{} : qrModules(qrText);
        error_ = modules_.width > 0 ? QString() : qs(error.empty() ? "" : L(error));
        const bool spinning = modules_.width == 0 && error_.isEmpty();
        if (spinning && !spin_.isActive()) spin_.start();
        if (!spinning) spin_.stop();
        setAccessibleName(modules_.width > 0 ? qs(L(name_)) : error_);
        update();
    }
    bool showsCode() const { return modules_.width > 0; }
    QString error() const { return error_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        const double radius = width() >= 200 ? 22 : 14;
        box.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(box, Qt::white);
        if (modules_.width > 0) {
            // Sharp modules, a quiet zone of four modules inside the 204-point square.
            const QRectF area(QRectF(rect()).adjusted(10, 10, -10, -10));
            const double margin = qrMargin(area.width(), modules_.width);
            const double module = (area.width() - 2 * margin) / modules_.width;
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (int y = 0; y < modules_.width; ++y)
                for (int x = 0; x < modules_.width; ++x)
                    if (modules_.at(x, y))
                        painter.fillRect(QRectF(area.left() + margin + x * module, area.top() + margin + y * module,
                                                module + 0.02, module + 0.02),
                                         Qt::black);
        } else if (!error_.isEmpty()) {
            painter.setPen(QColor(128, 128, 133));
            painter.setFont(roleFont(font(), TextRole::callout));
            painter.drawText(QRectF(rect()).adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, error_);
        } else {
            painter.setPen(QPen(QColor(160, 160, 165), 3, Qt::SolidLine, Qt::RoundCap));
            painter.drawArc(QRectF(width() / 2.0 - 14, height() / 2.0 - 14, 28, 28), -angle_ * 16, 270 * 16);
        }
    }

private:
    std::string name_;
    QrModules modules_;
    QString error_;
    QTimer spin_;
    int angle_ = 0;
};

namespace {

QWidget* numberedStep(int number, const std::string& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* badge = new QLabel(QString::number(number));
    badge->setFixedSize(22, 22);
    badge->setAlignment(Qt::AlignCenter);
    QFont font = roleFont(badge->font(), TextRole::callout);
    font.setBold(true);
    badge->setFont(font);
    badge->setStyleSheet(QString("background: %1; color: white; border-radius: 11px;").arg(brand().name()));
    layout->addWidget(badge, 0, Qt::AlignTop);
    auto* label = new QLabel(qs(emphasisHtml(L(text))));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setObjectName("step");
    layout->addWidget(label, 1);
    return row;
}

}  // namespace

ConnectPane::ConnectPane(SettingsContext& context, std::function<void()> newCode, QWidget* parent)
    : PaneWidget(context, parent), newCode_(std::move(newCode)) {
    const QPalette palette = QApplication::palette();
    auto* top = addSection();
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(18, 16, 18, 16);
    rowLayout->setSpacing(26);

    auto* codeColumn = new QWidget;
    // 230 wide, wider only when translated button titles need it.
    codeColumn->setMinimumWidth(230);
    auto* codeLayout = new QVBoxLayout(codeColumn);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    codeLayout->setSpacing(10);
    qr_ = new QrView(224, "QR code");
    qr_->setObjectName("qr");
    auto* shadow = new QGraphicsDropShadowEffect(qr_);
    shadow->setColor(QColor(0, 0, 0, 46));
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 5);
    qr_->setGraphicsEffect(shadow);
    codeLayout->addWidget(qr_, 0, Qt::AlignHCenter);
    codeLayout->addSpacing(4);
    codeLabel_ = new QLabel;
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(27);
    mono.setWeight(QFont::DemiBold);
    codeLabel_->setFont(mono);
    codeLabel_->setAlignment(Qt::AlignCenter);
    codeLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeLabel_->setObjectName("code");
    codeLayout->addWidget(codeLabel_);
    countdown_ = makeLabel({}, TextRole::callout, true);
    countdown_->setAlignment(Qt::AlignCenter);
    countdown_->setObjectName("countdown");
    codeLayout->addWidget(countdown_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    copyCode_ = makeButton(qs(L("Copy Code")));
    newCodeButton_ = makeButton(qs(L("New Code")));
    buttons->addWidget(copyCode_);
    buttons->addWidget(newCodeButton_);
    buttons->addStretch(1);
    codeLayout->addLayout(buttons);
    rowLayout->addWidget(codeColumn, 0, Qt::AlignTop);
    codeColumn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* steps = new QWidget;
    auto* stepsLayout = new QVBoxLayout(steps);
    stepsLayout->setContentsMargins(0, 6, 0, 0);
    stepsLayout->setSpacing(15);
    linked_ = new QWidget;
    auto* linkedLayout = new QHBoxLayout(linked_);
    linkedLayout->setContentsMargins(0, 0, 0, 0);
    linkedLayout->setSpacing(6);
    const QColor green = systemColor(SystemColor::green, palette);
    linkedLayout->addWidget(symbolLabel("checkmark.circle.fill", green, 18));
    linkedText_ = makeLabel({}, TextRole::headline);
    linkedText_->setObjectName("linked");
    QPalette greenText = linkedText_->palette();
    greenText.setColor(QPalette::WindowText, green);
    linkedText_->setPalette(greenText);
    linkedLayout->addWidget(linkedText_, 1);
    stepsLayout->addWidget(linked_);
    stepsLayout->addWidget(numberedStep(1, hostText(HostWord::connectOpen)));
    stepsLayout->addWidget(numberedStep(2, hostText(HostWord::connectScan)));
    stepsLayout->addWidget(numberedStep(
        3, "Done. The device stays linked: on this Wi-Fi it connects directly, elsewhere over the internet."));
    stepsLayout->addWidget(makeLabel(qs(L("The code works once and changes every 5 minutes.")), TextRole::callout,
                                     true, true));
    stepsLayout->addStretch(1);
    rowLayout->addWidget(steps, 1);
    top->addRow(row);

    // A phone's camera opens the device page with the code in it; the page links at once.
    browserSection_ = addSection(qs(L("In a Browser")));
    auto* browserRow = new QWidget;
    auto* browserLayout = new QHBoxLayout(browserRow);
    browserLayout->setContentsMargins(18, 14, 18, 14);
    browserLayout->setSpacing(20);
    browserQr_ = new QrView(164, "QR code for the browser");
    browserQr_->setObjectName("browserQr");
    auto* browserShadow = new QGraphicsDropShadowEffect(browserQr_);
    browserShadow->setColor(QColor(0, 0, 0, 46));
    browserShadow->setBlurRadius(18);
    browserShadow->setOffset(0, 3);
    browserQr_->setGraphicsEffect(browserShadow);
    browserLayout->addWidget(browserQr_, 0, Qt::AlignTop);
    auto* browserTexts = new QVBoxLayout;
    browserTexts->setSpacing(6);
    browserTexts->addWidget(makeLabel(qs(L("Scan this with the phone or tablet's camera")), TextRole::headline, false, true));
    browserTexts->addWidget(makeLabel(
        qs(L("Halvek opens in its browser and links at once. Or type this address into the browser and enter the code or the PIN:")),
        TextRole::callout, true, true));
    browserAddress_ = new QLabel;
    browserAddress_->setObjectName("browserAddress");
    QFont addressFont = mono;
    addressFont.setPixelSize(15);
    addressFont.setWeight(QFont::Normal);
    browserAddress_->setFont(addressFont);
    browserAddress_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    browserTexts->addWidget(browserAddress_);
    browserTexts->addStretch(1);
    browserLayout->addLayout(browserTexts, 1);
    browserSection_->addRow(browserRow);

    auto* wifi = addSection(qs(L("On the Same Wi-Fi")));
    auto* pinLabel = tileLabel("number", systemColor(SystemColor::gray, palette), qs(L("PIN")), " ");
    pinSubtitle_ = pinLabel->findChild<QLabel*>("subtitle");
    pin_ = new QLabel;
    QFont pinFont = mono;
    pinFont.setPixelSize(22);
    pin_->setFont(pinFont);
    pin_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pin_->setObjectName("pin");
    wifi->addRow(pinLabel, pin_);

    appSection_ = addSection();

    connect(copyCode_, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(qs(ctx_.model.code()));
    });
    connect(newCodeButton_, &QPushButton::clicked, this, [this] { newCode_(); });
}

ConnectPane::~ConnectPane() {
    countdownTimer_.cancel();
    copiedTimer_.cancel();
}

void ConnectPane::setHasApk(bool hasApk) {
    if (hasApk_ == hasApk) return;
    hasApk_ = hasApk;
    shownApk_.assign(1, '\x01');  // GCC 12 warns (-Wrestrict) wrongly about assigning the literal
    refresh();
}

void ConnectPane::appear() {
    copied_ = false;
    countdownTimer_.cancel();
    countdownTimer_ = ctx_.scheduler.every(1.0, [this] { updateCountdown(); });
    refresh();
}

void ConnectPane::disappear() { countdownTimer_.cancel(); }

void ConnectPane::updateCountdown() {
    const auto& m = ctx_.model;
    countdown_->setText(qs(countdownText(m.code(), m.codeUntil(), ctx_.scheduler.now(), m.running(), m.codeError())));
}

void ConnectPane::refresh() {
    const auto& m = ctx_.model;
    qr_->show(m.code(), m.qrText(), m.codeError());
    codeLabel_->setText(qs(codeText(m.code())));
    updateCountdown();
    copyCode_->setEnabled(!m.code().empty());
    newCodeButton_->setEnabled(m.running());
    linked_->setVisible(!m.linked().empty());
    linkedText_->setText(qs(m.linked()));
    pinSubtitle_->setText(qs(pinSubtitle(m.macName())));
    pinSubtitle_->show();
    pin_->setText(qs(connectPinText(m.pin())));
    const auto page = m.browserPage();
    browserSection_->setVisible(page.has_value());
    browserAddress_->setText(qs(page.value_or("")));
    const auto link = m.browserLink();
    browserQr_->show(link ? m.code() : "", link.value_or(""), m.codeError());
    rebuildAppSection();
}

void ConnectPane::rebuildAppSection() {
    const auto link = ctx_.model.apkLink();
    const std::string key = (hasApk_ ? "apk:" : "store:") + link.value_or("") + (copied_ ? ":copied" : "") +
                            (ctx_.model.browserPage() ? ":page" : "");
    if (key == shownApk_) return;
    shownApk_ = key;
    appSection_->clearRows();
    copyLink_ = nullptr;
    const QColor blue = systemColor(SystemColor::blue, QApplication::palette());
    // Only where there is something to get: the package the server offers, else the store
    // names, unless the device page stands in for an app.
    if ((hasApk_ && !link) || (!hasApk_ && ctx_.model.browserPage())) {
        appSection_->hide();
        return;
    }
    appSection_->show();
    if (hasApk_) {
        appSection_->headerLabel()->setText(qs(L("No App on an Android Device Yet?")));
        copyLink_ = makeButton(qs(copied_ ? L("Copied") : L("Copy Link")));
        copyLink_->setObjectName("copyLink");
        const std::string copiedLink = *link;
        connect(copyLink_, &QPushButton::clicked, this, [this, copiedLink] {
            QApplication::clipboard()->clear();
            QApplication::clipboard()->setText(qs(copiedLink));
            // The first press's reset wins: "Copied" shows for 2 seconds from then.
            if (!copied_) copiedTimer_ = ctx_.scheduler.after(2.0, [this] {
                copied_ = false;
                rebuildAppSection();
            });
            copied_ = true;
            QTimer::singleShot(0, this, [this] { rebuildAppSection(); });
        });
        appSection_->addRow(tileLabel("arrow.down.app.fill", blue, qs(L("Open this in its browser")), qs(*link)),
                            copyLink_);
    } else {
        appSection_->headerLabel()->setText(qs(L("No App on the Device Yet?")));
        appSection_->addRow(tileLabel("arrow.down.app.fill", blue, qs(L("Get Halvek")),
                                      qs(L("The app is called Halvek in the App Store (iPhone and iPad) and on Google Play (Android)."))),
                            nullptr);
    }
    appSection_->headerLabel()->show();
}

}  // namespace halvek
