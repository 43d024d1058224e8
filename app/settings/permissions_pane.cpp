// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/permissions_pane.h"
#include "notify/host_words.h"

#include "host/host_model.h"
#include "notify/text.h"
#include "settings/permission_access.h"

#include <QApplication>
#include <QHBoxLayout>

namespace halvek {

PermissionsPane::PermissionsPane(SettingsContext& context, QWidget* parent) : PaneWidget(context, parent) {
    section_ = addSection(qs(H(HostWord::permissionsHeader)));
    section_->setFooter(qs(H(HostWord::permissionsFooter)));
}

void PermissionsPane::refresh() {
    const auto& state = ctx_.host.state();
    const bool ax = state && state->permissions.ax, screen = state && state->permissions.screen;
    const int shown = int(ax) | int(screen) << 1;
    if (shown == shown_) return;
    shown_ = shown;
    section_->clearRows();
    const QPalette palette = QApplication::palette();
    struct RowInfo {
        const char *symbol, *title, *description, *page;
        SystemColor color;
        bool allowed;
    } rows[] = {
        {"accessibility", hostText(HostWord::axTitle), "Lets a device move the pointer and type.",
         "Privacy_Accessibility", SystemColor::blue, ax},
        {"record.circle", hostText(HostWord::screenTitle), hostText(HostWord::screenRowDescription),
         "Privacy_ScreenCapture", SystemColor::red, screen},
    };
    for (const auto& info : rows) {
        auto* value = new QWidget;
        auto* layout = new QHBoxLayout(value);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(stateBadge(qs(info.allowed ? L("Allowed") : L("Not allowed")), info.allowed));
        // Desktops without a settings page per permission (X11 grants both to every
        // client) get no button that could only do nothing.
        if (ctx_.permissions.hasSettingsPages()) {
            auto* open = makeButton(qs(L("Open System Settings")));
            open->setObjectName("openSettings");
            const std::string page = info.page;
            connect(open, &QPushButton::clicked, this, [this, page] { ctx_.permissions.openSettingsPage(page); });
            layout->addWidget(open);
        }
        auto* row = section_->addRow(
            tileLabel(info.symbol, systemColor(info.color, palette), qs(L(info.title)), qs(L(info.description))), value);
        row->setObjectName(info.page);
    }
}

}  // namespace halvek
