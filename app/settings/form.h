// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/brand.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QString>

#include <functional>

class QVBoxLayout;
class QHBoxLayout;

namespace halvek {

// The pieces every pane is built from: a scrolling grouped form of sections, each a
// header over a rounded card of rows, and the small shared views (tile labels, badges,
// chips, switches, filled buttons).

// Text roles, as offsets from the window's font.
enum class TextRole { body, title3, headline, subheadline, callout, caption, largeTitle };
QFont roleFont(const QFont& base, TextRole role);

// A label in a role, optionally in the secondary colour and wrapping.
QLabel* makeLabel(const QString& text, TextRole role = TextRole::body, bool secondary = false,
                  bool wrap = false, QWidget* parent = nullptr);
void setSecondary(QLabel* label, bool secondary = true);

// A scrolling page of sections, centred and no wider than is comfortable to read.
class FormPage : public QScrollArea {
    Q_OBJECT
public:
    explicit FormPage(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }
    class FormSection* addSection(const QString& header = {}, const QString& subheader = {});

private:
    QVBoxLayout* column_;
};

// A header and a card of rows separated by hairlines.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(const QString& header = {}, const QString& subheader = {}, QWidget* parent = nullptr);
    // Adds a row to the card; the card owns it.
    QWidget* addRow(QWidget* row);
    // A label (left) and a value (right), vertically centred.
    QWidget* addRow(QWidget* label, QWidget* value);
    void setFooter(const QString& text);
    // Shows or hides a row together with the hairline above it.
    void setRowVisible(QWidget* row, bool visible);
    // Removes every row (for lists that are rebuilt).
    void clearRows();
    QLabel* headerLabel() const { return header_; }
    int rowCount() const;

private:
    QLabel* header_;
    QLabel* subheader_;
    QLabel* footer_;
    QFrame* card_;
    QVBoxLayout* rows_;
};

// A row of a label and a value; the label takes the room, the value sits at the right.
QWidget* formRow(QWidget* label, QWidget* value);

// A title with an optional description in the secondary colour under it.
QWidget* titleLabel(const QString& title, const QString& description = {});

// A tile of 28 and a title with an optional wrapping subtitle.
QWidget* tileLabel(const QString& symbol, const QColor& color, const QString& title, const QString& subtitle = {});

// A symbol drawn in one colour as a label.
QLabel* symbolLabel(const QString& symbol, const QColor& color, int size);

// "Allowed" with a green check, or "Not allowed" with an orange warning.
QWidget* stateBadge(const QString& text, bool ok);

// A small capsule with a symbol and a text, for the facts about a connection.
QWidget* factChip(const QString& symbol, const QString& text);

// A line edit that reports losing the focus: what was typed is saved then, or on Return.
class CommitField : public QLineEdit {
public:
    std::function<void()> onFocusOut = [] {};

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        onFocusOut();
    }
};

// A filled dot in a colour.
class Dot : public QWidget {
    Q_OBJECT
public:
    Dot(QColor color, int size, QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return color_; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QColor color_;
};

// An on/off switch.
class Toggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit Toggle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {38, 22}; }
protected:
    void paintEvent(QPaintEvent*) override;
};

// A switch row: title, optional description, the switch at the right.
struct SwitchRow {
    QWidget* row;
    Toggle* toggle;
};
SwitchRow switchRow(const QString& title, const QString& description = {});

// Buttons: the prominent filled capsule in the brand colour (every button of the detail
// area), the same filled in red for a destructive action, the bordered capsule (the
// toolbar), or a borderless text button in the accent colour.
enum class ButtonStyle { filled, capsule, destructive, plain };
QPushButton* makeButton(const QString& text, ButtonStyle style = ButtonStyle::filled, QWidget* parent = nullptr);
void styleButton(QPushButton* button, ButtonStyle style, bool large = false);

}  // namespace halvek
