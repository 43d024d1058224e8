// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_reply.h"
#include "host/host_state.h"
#include "shell/observable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace halvek {

class HttpClient;

// Client of the server's control interface on the loopback address, and the observable
// copy of its state that the menu and the settings window read. Main thread only.
//
// Observers (see Observable) are told before `state` or `note` is assigned, also for the
// local changes that flag/choice/move make before their request goes out.
//
// Every change request advances `changes`; an answer is applied only when no newer change
// was sent after its request, so a late answer can never undo a newer local change.
class HostModel : public Observable {
public:
    // `key` is the per-run control key, `port` the control port as decimal text.
    HostModel(HttpClient& http, std::string key, std::string port);
    ~HostModel();

    const std::optional<HostState>& state() const { return state_; }
    const std::string& note() const { return note_; }
    void setNote(const std::string& note);  // the window empties it when dismissed
    const std::string& key() const { return key_; }
    const std::string& port() const { return port_; }
    // The port the server reports it listens on (it may have picked a free one).
    void setPort(const std::string& port) { port_ = port; }
    long changes() const { return changes_; }

    // Set by the application object. onState gets the previous state (absent the first
    // time and after the server stopped) and the new one.
    std::function<void()> onRestartNeeded = [] {};
    std::function<void(const std::optional<HostState>& old, const HostState& now)> onState =
        [](const std::optional<HostState>&, const HostState&) {};

    // Sends "/host/<action>": a GET without a body, a JSON POST with one (a body counts
    // as a change). Requests whose address would not be valid are not sent.
    void call(const std::string& action, const std::optional<std::string>& jsonBody = std::nullopt);

    void refresh();
    // `values` is a JSON object of setting keys and values.
    void set(const std::string& valuesJson);
    // Two-way bindings to one HostSettings field, named by its JSON key ("notify", ...).
    // Reading without a state gives false / empty; writing changes the local copy when there
    // is one and sends "set" in any case. Unknown keys read as false / empty, and writing
    // them only sends the request.
    bool flag(const std::string& key) const;
    void setFlag(const std::string& key, bool value);
    std::string choice(const std::string& key) const;
    void setChoice(const std::string& key, const std::string& value);

    void rename(const std::string& deviceId, const std::string& name);
    void remove(const std::string& deviceId);
    void newPin();
    void disconnect(int64_t clientId);
    // `side` is "left", "above", "below" or "right".
    void move(int64_t clientId, const std::string& side);
    // The server is gone: forget its state (onState is not called).
    void serverStopped();

private:
    void answer(long number, bool isChange, const std::string& body);
    void assignState(std::optional<HostState> state);

    HttpClient& http_;
    std::optional<HostState> state_;
    std::string note_;
    std::string key_;
    std::string port_;
    long changes_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace halvek
