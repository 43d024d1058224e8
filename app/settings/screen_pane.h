// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"
#include "settings/bound_controls.h"
#include "settings/pane_widget.h"

#include <memory>
#include <vector>

namespace halvek {

// The placement diagram: the Mac and the device side by side, or one above the other.
class Arrangement : public QWidget {
    Q_OBJECT
public:
    explicit Arrangement(const std::string& side, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {112, 78}; }
    // The side as drawn: "left", "above", "below" or "right".
    QString drawnSide() const { return side_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString side_;
};

// Where each extra screen stands, and the sleep settings.
class ScreenPane : public PaneWidget {
    Q_OBJECT
public:
    explicit ScreenPane(SettingsContext& context, QWidget* parent = nullptr);
    ~ScreenPane() override;
    void refresh() override;

private:
    void rebuildScreens();

    FormSection* screens_;
    std::vector<HostClient> shownScreens_;
    bool screensShown_ = false;
    std::unique_ptr<FlagRow> keepAwake_;
    std::unique_ptr<FlagRow> stayReachable_;
    std::unique_ptr<FlagRow> wakeOnConnect_;
    std::unique_ptr<FlagRow> curtain_;
};

}  // namespace halvek
