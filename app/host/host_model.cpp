// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_model.h"

#include "platform/http_client.h"

#include <nlohmann/json.hpp>

namespace halvek {

namespace {

using json = nlohmann::json;

// Texts from the user may hold broken UTF-8; replace it rather than fail the request.
std::string bodyOf(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

bool HostSettings::*flagField(const std::string& key) {
    if (key == "remote") return &HostSettings::remote;
    if (key == "pinPairing") return &HostSettings::pinPairing;
    if (key == "notify") return &HostSettings::notify;
    if (key == "sound") return &HostSettings::sound;
    if (key == "keepAwake") return &HostSettings::keepAwake;
    if (key == "stayReachable") return &HostSettings::stayReachable;
    if (key == "wakeOnConnect") return &HostSettings::wakeOnConnect;
    if (key == "curtain") return &HostSettings::curtain;
    return nullptr;
}

std::string HostSettings::*choiceField(const std::string& key) {
    if (key == "clipboard") return &HostSettings::clipboard;
    if (key == "lockOnLeave") return &HostSettings::lockOnLeave;
    if (key == "name") return &HostSettings::name;
    if (key == "rendezvous") return &HostSettings::rendezvous;
    return nullptr;
}

} // namespace

HostModel::HostModel(HttpClient& http, std::string key, std::string port)
    : http_(http), key_(std::move(key)), port_(std::move(port)) {}

HostModel::~HostModel() { *alive_ = false; }

void HostModel::setNote(const std::string& note) {
    willChange();
    note_ = note;
}

void HostModel::assignState(std::optional<HostState> state) {
    willChange();
    state_ = std::move(state);
}

void HostModel::call(const std::string& action, const std::optional<std::string>& jsonBody) {
    HttpRequest request;
    request.url = "http://127.0.0.1:" + port_ + "/host/" + action;
    if (!validHttpUrl(request.url)) return;
    request.timeout = 4;
    request.headers.push_back({"X-Ostrane-Control", key_});
    bool isChange = jsonBody.has_value();
    if (isChange) {
        ++changes_;
        request.method = "POST";
        request.headers.push_back({"Content-Type", "application/json"});
        request.body = *jsonBody;
    }
    long number = changes_;
    std::weak_ptr<bool> alive = alive_;
    http_.send(request, [this, alive, number, isChange](const HttpResponse& response) {
        auto living = alive.lock();
        if (!living || !*living) return;
        if (response.transportError || response.status != 200 || !response.body) return;
        answer(number, isChange, *response.body);
    });
}

void HostModel::answer(long number, bool isChange, const std::string& body) {
    HostReply reply;
    if (isChange) {
        auto decoded = HostReply::decode(body);
        if (!decoded) return;
        reply = std::move(*decoded);
    } else {
        auto decoded = HostState::decode(body);
        if (!decoded) return;
        reply.state = std::move(*decoded);
    }
    if (number != changes_) return;  // a newer change is on its way; its answer is newer
    if (reply.state && !(state_ && *state_ == *reply.state)) {
        std::optional<HostState> old = state_;
        assignState(reply.state);
        onState(old, *reply.state);
    }
    if (reply.error && !reply.error->empty()) setNote(*reply.error);
    if (reply.restart.value_or(false)) onRestartNeeded();
}

void HostModel::refresh() { call("state"); }

void HostModel::set(const std::string& valuesJson) { call("set", valuesJson); }

bool HostModel::flag(const std::string& key) const {
    auto field = flagField(key);
    if (!state_ || !field) return false;
    return state_->settings.*field;
}

void HostModel::setFlag(const std::string& key, bool value) {
    auto field = flagField(key);
    if (state_ && field) {
        HostState changed = *state_;
        changed.settings.*field = value;
        assignState(std::move(changed));
    }
    set(bodyOf(json{{key, value}}));
}

std::string HostModel::choice(const std::string& key) const {
    auto field = choiceField(key);
    if (!state_ || !field) return {};
    return state_->settings.*field;
}

void HostModel::setChoice(const std::string& key, const std::string& value) {
    auto field = choiceField(key);
    if (state_ && field) {
        HostState changed = *state_;
        changed.settings.*field = value;
        assignState(std::move(changed));
    }
    set(bodyOf(json{{key, value}}));
}

void HostModel::rename(const std::string& deviceId, const std::string& name) {
    call("device", bodyOf(json{{"id", deviceId}, {"do", "rename"}, {"name", name}}));
}

void HostModel::remove(const std::string& deviceId) {
    call("device", bodyOf(json{{"id", deviceId}, {"do", "remove"}}));
}

void HostModel::newPin() { call("pin", bodyOf(json::object())); }

void HostModel::disconnect(int64_t clientId) { call("disconnect", bodyOf(json{{"id", clientId}})); }

void HostModel::move(int64_t clientId, const std::string& side) {
    if (state_) {
        for (size_t i = 0; i < state_->clients.size(); ++i) {
            if (state_->clients[i].id != clientId) continue;
            HostState changed = *state_;
            changed.clients[i].side = side;
            assignState(std::move(changed));
            break;
        }
    }
    call("side", bodyOf(json{{"id", clientId}, {"side", side}}));
}

void HostModel::serverStopped() { assignState(std::nullopt); }

} // namespace halvek
