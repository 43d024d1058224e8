// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"

#include <functional>
#include <memory>
#include <string>

namespace halvek {

class HttpClient;
class PairingModel;
class Scheduler;

// Fetches, renews and ends link codes while the Connect pane is on screen, and reacts when
// a code is used or a device connects. Writes PairingModel; main thread only.
//
// While `showing` it ticks every second: a code is asked for when there is none or less
// than 55 s of it remain, never more than one request at a time, and only while the server runs.
class Pairing {
public:
    Pairing(PairingModel& model, HttpClient& http, Scheduler& scheduler, std::string key);
    ~Pairing();

    // Set by the settings window: called 2 s after a device connected while codes are shown.
    std::function<void()> onConnected = [] {};

    bool showing() const { return showing_; }
    bool fetching() const { return fetching_; }

    void begin();
    void end();
    void newCode() { fetch(true); }
    void tick();
    void fetch(bool fresh);

    void serverStarted();
    void codeUsed(const std::string& name);
    void deviceConnected();

private:
    std::string address(const std::string& query) const;
    void received(bool transportError, const std::string& body);

    PairingModel& model_;
    HttpClient& http_;
    Scheduler& scheduler_;
    std::string key_;
    bool showing_ = false;
    Timer timer_;
    bool fetching_ = false;
    Timer leaving_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace halvek
