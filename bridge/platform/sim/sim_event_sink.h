// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/event_sink.h"

#include <set>
#include <string>
#include <vector>

namespace hb {

// Records every posted event; the pointer follows posted moves and drags.
// Tests read `events`, set the facts (`position`, `interval`, `dockAvailable`) and
// make event creation fail for chosen types with `refuse`.
class SimEventSink final : public EventSink {
public:
    std::vector<InputEvent> events;
    std::vector<size_t> pauses;           // events.size() at each pause
    std::vector<double> pauseLengths;
    std::vector<std::string> dockNotes;
    std::vector<std::string> opened;
    std::set<int> refuse;                  // event types whose creation fails
    Point position;
    double interval = 0.5;
    bool dockAvailable = true;

    bool post(const InputEvent& event) override;
    Point cursor() override { return position; }
    double doubleClickInterval() override { return interval; }
    void pause(double seconds) override {
        pauses.push_back(events.size());
        pauseLengths.push_back(seconds);
    }
    bool canNotifyDock() override { return dockAvailable; }
    void notifyDock(const std::string& notification) override { dockNotes.push_back(notification); }
    void openApplication(const std::string& path) override { opened.push_back(path); }
};

} // namespace hb
