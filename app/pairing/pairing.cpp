// SPDX-License-Identifier: GPL-3.0-or-later
#include "pairing/pairing.h"

#include "notify/text.h"
#include "pairing/pairing_model.h"
#include "platform/http_client.h"
#include "platform/scheduler.h"

#include <nlohmann/json.hpp>

namespace halvek {

Pairing::Pairing(PairingModel& model, HttpClient& http, Scheduler& scheduler, std::string key)
    : model_(model), http_(http), scheduler_(scheduler), key_(std::move(key)) {}

// Clearing alive_ first makes in-flight replies and timer callbacks no-ops. Both timers are then
// cancelled.
Pairing::~Pairing() {
    *alive_ = false;
    timer_.cancel();
    leaving_.cancel();
}

std::string Pairing::address(const std::string& query) const {
    return "http://127.0.0.1:" + model_.port() + "/link-code" + query;
}

void Pairing::begin() {
    // Calling begin while already showing does nothing. Otherwise it clears the linked message and
    // any pending leave, restarts the one-second timer, and ticks at once so a code is asked for
    // without waiting.
    if (showing_) return;
    showing_ = true;
    model_.setLinked("");
    leaving_.cancel();
    leaving_ = Timer();
    timer_.cancel();
    std::weak_ptr<bool> alive = alive_;
    timer_ = scheduler_.every(1, [this, alive] {
        if (auto a = alive.lock(); a && *a) tick();
    });
    tick();
}

void Pairing::tick() {
    // No request is made while the server is stopped, or during the two seconds after a device
    // connected.
    if (!model_.running() || leaving_.pending()) return;
    // A code with 55 s or more left is kept. A code valid for 300 s is renewed about 245 s after
    // it arrived.
    if (!model_.code().empty() && model_.codeUntil() - scheduler_.now() >= 55) return;
    fetch(false);
}

void Pairing::fetch(bool fresh) {
    // Only one request runs at a time; received clears fetching_. An invalid URL returns before
    // fetching_ is set.
    if (fetching_) return;
    HttpRequest request;
    request.url = address(fresh ? "?fresh=1" : "");
    if (!validHttpUrl(request.url)) return;
    request.headers.push_back({"X-Ostrane-Control", key_});
    request.timeout = 4;
    fetching_ = true;
    std::weak_ptr<bool> alive = alive_;
    http_.send(request, [this, alive](const HttpResponse& response) {
        auto a = alive.lock();
        if (!a || !*a) return;
        // A missing body reads as "", which parses as no object.
        received(response.transportError, response.body.value_or(""));
    });
}

void Pairing::received(bool transportError, const std::string& body) {
    fetching_ = false;
    // fetching_ is cleared before this check, so a reply that lands after end() still frees the
    // next fetch but leaves the model alone.
    if (!showing_) return;
    using json = nlohmann::json;
    // Parsing does not throw. A malformed or non-object body becomes an empty object and takes the
    // error path.
    json object = json::parse(body, nullptr, false);
    if (object.is_discarded() || !object.is_object()) object = json::object();
    auto code = object.find("code");
    if (code != object.end() && code->is_string()) {
        std::string text = code->get<std::string>();
        // A new code clears the linked message; the same code keeps it.
        if (text != model_.code()) model_.setLinked("");
        model_.setCode(text);
        auto seconds = object.find("seconds");
        // Without a numeric "seconds" the code is taken as valid for 300 s.
        double valid = (seconds != object.end() && seconds->is_number()) ? seconds->get<double>() : 300;
        model_.setCodeUntil(scheduler_.now() + valid);
        model_.setCodeError("");
        return;
    }
    model_.setCode("");
    // The server's error text wins, then a transport failure, then a generic message.
    auto error = object.find("error");
    if (error != object.end() && error->is_string())
        model_.setCodeError(error->get<std::string>());
    else if (transportError)
        model_.setCodeError(L("The server is not answering."));
    else
        model_.setCodeError(L("No code right now."));
}

void Pairing::end() {
    if (!showing_) return;
    showing_ = false;
    leaving_.cancel();
    leaving_ = Timer();
    timer_.cancel();
    timer_ = Timer();
    HttpRequest request;
    request.url = address("?end=1");
    if (validHttpUrl(request.url)) {
        request.headers.push_back({"X-Ostrane-Control", key_});
        request.timeout = 4;
        // The end request is sent without waiting for its answer.
        http_.send(request, [](const HttpResponse&) {});
    }
    model_.setCode("");
    // Dating the code in the distant past makes the next begin fetch at once.
    model_.setCodeUntil(PairingModel::distantPast);
}

void Pairing::serverStarted() {
    // A code from before a server start is dropped. If showing, a new one is asked for
    // immediately.
    model_.setCode("");
    model_.setCodeUntil(PairingModel::distantPast);
    if (showing_) tick();
}

void Pairing::codeUsed(const std::string& name) {
    model_.setLinked(L("Linked with %@", name));
    model_.setCode("");
    model_.setCodeUntil(PairingModel::distantPast);
}

void Pairing::deviceConnected() {
    if (!showing_) return;
    // A "Linked with" message set by codeUsed is kept.
    if (model_.linked().empty()) model_.setLinked(L("Device connected"));
    leaving_.cancel();
    std::weak_ptr<bool> alive = alive_;
    // Each connection restarts the two-second wait. Ticks pause until it fires, and the callback
    // rechecks showing_.
    leaving_ = scheduler_.after(2, [this, alive] {
        auto a = alive.lock();
        if (!a || !*a || !showing_) return;
        // Cleared before onConnected so pending() turns false and ticks can resume, even if
        // onConnected ends the pane.
        leaving_ = Timer();
        onConnected();
    });
}

} // namespace halvek
