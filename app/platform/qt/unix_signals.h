// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

namespace halvek {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the main loop, so a logout or a kill
// quits Halvek the orderly way (its server is told to stop).
class UnixSignals final : public QObject {
public:
    explicit UnixSignals(std::function<void()> onSignal);
    ~UnixSignals() override;

private:
    std::function<void()> onSignal_;
};

} // namespace halvek
