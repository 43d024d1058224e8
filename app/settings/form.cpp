// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/form.h"

#include "settings/icon_tile.h"
#include "settings/symbols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace halvek {

// Scales the point size, not the family, of the base font: body keeps it, and headline only
// changes the weight. A font set in pixels reports a point size of -1, so 10 is used as the base
// then. With a 10 pt base, largeTitle becomes 20 pt bold, title3 14 pt and caption 8.5 pt.
QFont roleFont(const QFont& base, TextRole role) {
    QFont font = base;
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 10;
    switch (role) {
    case TextRole::body: break;
    case TextRole::largeTitle: font.setPointSizeF(size * 2.0); font.setWeight(QFont::Bold); break;
    case TextRole::title3: font.setPointSizeF(size * 1.4); font.setWeight(QFont::DemiBold); break;
    case TextRole::headline: font.setWeight(QFont::Bold); break;
    case TextRole::subheadline: font.setPointSizeF(size * 0.92); break;
    case TextRole::callout: font.setPointSizeF(size * 0.95); break;
    case TextRole::caption: font.setPointSizeF(size * 0.85); break;
    }
    return font;
}

void setSecondary(QLabel* label, bool secondary) {
    // Starts from the application palette for this widget's class instead of the label's current
    // colour, so that passing false returns the label to the normal text colour after an earlier
    // true.
    QPalette palette = label->palette();
    QColor text = QApplication::palette(label).color(QPalette::WindowText);
    if (secondary) text = systemColor(SystemColor::secondary, palette);
    // Both roles are set so that the label shows the colour whichever of the two it paints with.
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    label->setPalette(palette);
}

QLabel* makeLabel(const QString& text, TextRole role, bool secondary, bool wrap, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(roleFont(label->font(), role));
    // Plain text means that names and addresses containing "<" or "&" are shown as typed and not
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    if (secondary) setSecondary(label);
    if (wrap) {
        label->setWordWrap(true);
        // Height-for-width lets the surrounding layouts give a wrapping label the extra lines it
        // needs at narrow widths, instead of one line's height.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
    }
    return label;
}

// ---- page, section, rows

FormPage::FormPage(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport width. Together with the hidden horizontal bar, this
    // makes the page scroll only vertically.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the content are left unfilled so that the window background shows behind
    // the cards.
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(28, 8, 28, 28);
    auto* inner = new QWidget;
    // The column is capped at 760 while the outer margins still apply, so lines of text stay
    // readable in a wide window.
    inner->setMaximumWidth(760);
    column_ = new QVBoxLayout(inner);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(22);
    outer->addWidget(inner);
    setWidget(content);
    // The stretch at the end keeps sections at the top of a tall window.
    column_->addStretch(1);
}

FormSection* FormPage::addSection(const QString& header, const QString& subheader) {
    auto* section = new FormSection(header, subheader);
    // Inserting at count() - 1 places each new section just before the trailing stretch. With two
    // sections already added the count is 3, so the new one goes in at index 2.
    column_->insertWidget(column_->count() - 1, section);
    return section;
}

namespace {

class Card : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = isDark(palette());
        // Dark mode gets a faint translucent white wash over the window and light mode a
        // near-opaque white, so the card stands out from the background in both.
        QColor fill = dark ? QColor(255, 255, 255, 16) : QColor(255, 255, 255, 235);
        QColor edge = dark ? QColor(255, 255, 255, 22) : QColor(0, 0, 0, 24);
        QPainterPath path;
        // The half-pixel inset puts the 1 px outline on pixel centres, so it is drawn crisp and is
        // not clipped at the widget's edges.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(path, fill);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(path);
    }
};

class Hairline : public QWidget {
public:
    explicit Hairline(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor line = palette().color(QPalette::WindowText);
        line.setAlphaF(isDark(palette()) ? 0.12f : 0.09f);
        // The line is inset 14 px at each end, the same as the side margins of formRow. The
        // separator therefore starts and ends with the row content and not at the card's rounded
        // edge.
        painter.fillRect(QRect(14, 0, width() - 28, 1), line);
    }
};

}  // namespace

FormSection::FormSection(const QString& header, const QString& subheader, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    header_ = makeLabel(header, TextRole::headline);
    header_->setContentsMargins(4, 0, 0, 0);
    // Empty header and subheader labels are still created but hidden, so they take no room and no
    // spacing.
    header_->setVisible(!header.isEmpty());
    layout->addWidget(header_);
    subheader_ = makeLabel(subheader, TextRole::callout, true, true);
    subheader_->setContentsMargins(4, 0, 0, 2);
    subheader_->setVisible(!subheader.isEmpty());
    layout->addWidget(subheader_);
    card_ = new Card;
    rows_ = new QVBoxLayout(card_);
    rows_->setContentsMargins(0, 0, 0, 0);
    // Zero spacing inside the card leaves the hairlines as the only visible separation between
    // rows.
    rows_->setSpacing(0);
    layout->addWidget(card_);
    footer_ = makeLabel({}, TextRole::callout, true, true);
    footer_->setContentsMargins(4, 2, 0, 0);
    // The footer stays hidden until setFooter is given non-empty text.
    footer_->hide();
    layout->addWidget(footer_);
}

int FormSection::rowCount() const {
    int rows = 0;
    for (int i = 0; i < rows_->count(); ++i)
        if (rows_->itemAt(i)->widget() && !dynamic_cast<Hairline*>(rows_->itemAt(i)->widget())) ++rows;
    return rows;
}

QWidget* FormSection::addRow(QWidget* row) {
    // A hairline goes before every row except the first, so the layout alternates row, hairline,
    // row. Rows sit at even indexes and each row after the first has its hairline directly above
    // it.
    if (rows_->count() > 0) rows_->addWidget(new Hairline);
    rows_->addWidget(row);
    return row;
}

QWidget* FormSection::addRow(QWidget* label, QWidget* value) { return addRow(formRow(label, value)); }

void FormSection::setRowVisible(QWidget* row, bool visible) {
    const int index = rows_->indexOf(row);
    // A widget that is not in this card is ignored.
    if (index < 0) return;
    row->setVisible(visible);
    // The first row, at index 0, has no hairline above it, so only later rows hide or show the
    // item before them.
    if (index > 0)
        if (QWidget* line = rows_->itemAt(index - 1)->widget()) line->setVisible(visible);
}

void FormSection::setFooter(const QString& text) {
    footer_->setText(text);
    footer_->setVisible(!text.isEmpty());
}

void FormSection::clearRows() {
    // Items are taken from the front until takeAt returns null, so each row and each hairline is
    // removed.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // Deletion is deferred, which also covers a row whose own button triggered the rebuild.
        // Hiding it makes it vanish at once instead of lingering until the event loop runs.
        if (item->widget()) item->widget()->deleteLater(), item->widget()->hide();
        delete item;
    }
}

QWidget* formRow(QWidget* label, QWidget* value) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(16);
    // The label gets stretch 1 and the value gets 0, so the value keeps its size hint and all the
    // extra width goes to the label.
    layout->addWidget(label, 1);
    // A null value gives a row with only the label, as used for the address rows and for rows
    // without a button.
    if (value) layout->addWidget(value, 0, Qt::AlignVCenter | Qt::AlignRight);
    return row;
}

QWidget* titleLabel(const QString& title, const QString& description) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Stretches above and below keep title and description together when the row is taller.
    layout->addStretch(1);
    layout->addWidget(makeLabel(title));
    if (!description.isEmpty()) layout->addWidget(makeLabel(description, TextRole::subheadline, true, true));
    layout->addStretch(1);
    return box;
}

QWidget* tileLabel(const QString& symbol, const QColor& color, const QString& title, const QString& subtitle) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(11);
    layout->addWidget(new IconTile(symbol, color, 28), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addStretch(1);
    auto* titleText = makeLabel(title);
    // The object names let these labels be found later by name.
    titleText->setObjectName("title");
    texts->addWidget(titleText);
    auto* subtitleText = makeLabel(subtitle, TextRole::subheadline, true, true);
    subtitleText->setObjectName("subtitle");
    // The subtitle label always exists but is hidden when empty, so the title alone is centred by
    // the stretches.
    subtitleText->setVisible(!subtitle.isEmpty());
    texts->addWidget(subtitleText);
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    return box;
}

QLabel* symbolLabel(const QString& symbol, const QColor& color, int size) {
    auto* label = new QLabel;
    // The symbol is rendered at the application's device pixel ratio so it stays sharp on
    // high-density screens. The ratio falls back to 1.0 when there is no application object.
    label->setPixmap(symbolPixmap(symbol, size, color, qApp ? qApp->devicePixelRatio() : 1.0));
    label->setFixedSize(size, size);
    // The symbol name is kept as a property because the pixmap alone does not record which symbol
    // was drawn.
    label->setProperty("symbol", symbol);
    return label;
}

QWidget* stateBadge(const QString& text, bool ok) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    const QPalette palette = QApplication::palette();
    layout->addWidget(symbolLabel(ok ? "checkmark.circle.fill" : "exclamationmark.triangle.fill",
                                  systemColor(ok ? SystemColor::green : SystemColor::orange, palette), 15));
    auto* label = makeLabel(text);
    label->setObjectName("badge");
    layout->addWidget(label);
    // The ok flag is stored on the box so that the state it shows can be read back from the
    // widget.
    box->setProperty("ok", ok);
    return box;
}

namespace {

class Chip : public QWidget {
public:
    Chip(const QString& symbol, const QString& text) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 3, 8, 3);
        layout->setSpacing(4);
        QColor ink = palette().color(QPalette::WindowText);
        // The symbol and the text share this ink, the window text colour at 75% opacity, so the
        // chip reads softer than body text.
        ink.setAlphaF(0.75f);
        layout->addWidget(symbolLabel(symbol, ink, 12));
        auto* label = makeLabel(text, TextRole::caption);
        label->setObjectName("chip");
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, ink);
        label->setPalette(p);
        layout->addWidget(label);
        setProperty("symbol", symbol);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(isDark(palette()) ? 0.12f : 0.07f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // A radius of half the height rounds the ends fully. A 20 px tall chip gets a radius of
        // 10, which makes it a capsule.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

}  // namespace

QWidget* factChip(const QString& symbol, const QString& text) { return new Chip(symbol, text); }

Dot::Dot(QColor color, int size, QWidget* parent) : QWidget(parent), color_(std::move(color)) {
    setFixedSize(size, size);
}

void Dot::setColor(const QColor& color) {
    color_ = color;
    // update schedules a repaint, so the new colour shows without the caller doing anything else.
    update();
}

void Dot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawEllipse(QRectF(rect()));
}

Toggle::Toggle(QWidget* parent) : QAbstractButton(parent) {
    // Checkable means that each click flips the checked state before clicked is emitted, and the
    // handlers read that new state.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

void Toggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the 38x22 size hint, the track is 36x20 at (1,1), so antialiased edges are not cut off
    // by the widget's bounds.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool dark = isDark(palette());
    QColor on = brandTint(palette());
    QColor off = dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 38);
    QColor fill = isChecked() ? on : off;
    // When disabled, the track keeps its colour but at 45% of its opacity.
    if (!isEnabled()) fill.setAlphaF(fill.alphaF() * 0.45f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob's diameter is the track height minus 4, which leaves a 2 px gap all round. With a
    // 20 px track the knob is 16 px: at x 3 when off and at 37 - 2 - 16 = 19 when on.
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(245, 245, 245));
    painter.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(brandTint(palette()), 1.5));
        // The focus ring is drawn half a pixel outside the track so it outlines the switch rather
        // than covering its fill.
        painter.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), track.height() / 2, track.height() / 2);
    }
}

SwitchRow switchRow(const QString& title, const QString& description) {
    auto* toggle = new Toggle;
    // The switch has no text of its own, so the row's title is used as its accessible name.
    toggle->setAccessibleName(title);
    return {formRow(titleLabel(title, description), toggle), toggle};
}

void styleButton(QPushButton* button, ButtonStyle style, bool large) {
    const QPalette palette = QApplication::palette();
    const bool dark = isDark(palette);
    // The radius is half the height, which makes every style except plain a capsule. For a large
    // button the sheet reads "border-radius: 16px; padding: 0 18px; min-height: 32px; max-height:
    // 32px;".
    const int height = large ? 32 : 26;
    const QString shape = QString("border-radius: %1px; padding: 0 %2px; min-height: %3px; max-height: %3px;")
                              .arg(height / 2)
                              .arg(large ? 18 : 13)
                              .arg(height);
    auto rgba = [](const QColor& c) {
        return QString("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    QString sheet;
    switch (style) {
    case ButtonStyle::filled:
    case ButtonStyle::destructive: {
        const QColor tint = style == ButtonStyle::filled ? brand() : systemColor(SystemColor::red, palette);
        // Filled and destructive buttons differ only in tint. Hover lightens the tint, pressed
        // darkens it to 115, and disabled keeps the hue at alpha 90.
        QColor base = tint, hover = lighter(tint, 0.12), pressed = tint.darker(115), off = tint;
        off.setAlpha(90);
        sheet = QString("QPushButton { background: %1; color: white; border: none; font-weight: %6; %2 }"
                        "QPushButton:hover { background: %3; } QPushButton:pressed { background: %4; }"
                        "QPushButton:disabled { background: %5; color: rgba(255,255,255,170); }")
                    .arg(rgba(base), shape, rgba(hover), rgba(pressed), rgba(off), large ? "600" : "normal");
        break;
    }
    case ButtonStyle::capsule: {
        QColor fill = dark ? QColor(255, 255, 255, 30) : QColor(255, 255, 255);
        QColor edge = dark ? QColor(255, 255, 255, 28) : QColor(0, 0, 0, 40);
        QColor hover = dark ? QColor(255, 255, 255, 45) : QColor(246, 246, 248);
        QColor text = palette.color(QPalette::ButtonText);
        QColor disabled = palette.color(QPalette::WindowText);
        disabled.setAlpha(90);
        sheet = QString("QPushButton { background: %1; color: %2; border: 1px solid %3; %4 }"
                        "QPushButton:hover { background: %5; } QPushButton:pressed { background: %3; }"
                        "QPushButton:disabled { color: %6; }")
                    .arg(rgba(fill), rgba(text), rgba(edge), shape, rgba(hover), rgba(disabled));
        break;
    }
    case ButtonStyle::plain:
        // The plain style uses no shared shape and no fixed height. It looks like a link: the
        // accent colour, underlined on hover.
        sheet = QString("QPushButton { background: transparent; border: none; color: %1; padding: 2px 4px; }"
                        "QPushButton:hover { text-decoration: underline; }")
                    .arg(rgba(brandTint(palette)));
        break;
    }
    button->setStyleSheet(sheet);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // With autoDefault off, the button never becomes a dialog's default button when it gets focus,
    // so Return is not sent to it.
    button->setAutoDefault(false);
}

QPushButton* makeButton(const QString& text, ButtonStyle style, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    styleButton(button, style);
    // The large argument is left at false, so buttons made here always use the 26 px height.
    return button;
}

}  // namespace halvek
