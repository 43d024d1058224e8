// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_reply.h"
#include "host/host_state.h"

#include <nlohmann/json.hpp>

namespace halvek {

namespace {

using json = nlohmann::json;

// Reads one object strictly: a required key must be there with its type, an optional one
// may be missing or null. The first failure sticks and the caller drops the document.
class Reader {
public:
    explicit Reader(const json& object) : object_(object), ok_(object.is_object()) {}
    bool ok() const { return ok_; }

    void need(const char* key, std::string& out) { read(key, out, true); }
    void need(const char* key, bool& out) { read(key, out, true); }
    void need(const char* key, int64_t& out) { read(key, out, true); }
    void need(const char* key, std::vector<std::string>& out) { read(key, out, true); }
    template <typename T>
    void maybe(const char* key, std::optional<T>& out) {
        T value{};
        if (read(key, value, false)) out = std::move(value);
    }
    // The member when present and not null, else nothing; fails when required and missing.
    const json* member(const char* key, bool required) {
        if (!ok_) return nullptr;
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) {
            if (required) ok_ = false;
            return nullptr;
        }
        return &*it;
    }
    void fail() { ok_ = false; }

private:
    template <typename T>
    bool read(const char* key, T& out, bool required) {
        const json* value = member(key, required);
        if (!value) return false;
        if (!convert(*value, out)) {
            ok_ = false;
            return false;
        }
        return true;
    }
    static bool convert(const json& v, std::string& out) {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    }
    static bool convert(const json& v, bool& out) {
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
        return true;
    }
    static bool convert(const json& v, int64_t& out) {
        if (v.is_number_integer() && !v.is_number_unsigned()) {
            out = v.get<int64_t>();
            return true;
        }
        if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(INT64_MAX)) {
            out = int64_t(v.get<uint64_t>());
            return true;
        }
        return false;
    }
    static bool convert(const json& v, std::vector<std::string>& out) {
        if (!v.is_array()) return false;
        out.clear();
        for (auto& item : v) {
            if (!item.is_string()) return false;
            out.push_back(item.get<std::string>());
        }
        return true;
    }

    const json& object_;
    bool ok_;
};

template <typename T, typename Decode>
bool decodeList(Reader& r, const char* key, std::vector<T>& out, Decode decode) {
    const json* list = r.member(key, true);
    if (!list) return false;
    if (!list->is_array()) {
        r.fail();
        return false;
    }
    for (auto& item : *list) {
        auto value = decode(item);
        if (!value) {
            r.fail();
            return false;
        }
        out.push_back(std::move(*value));
    }
    return true;
}

template <typename T, typename Decode>
void decodeObject(Reader& r, const char* key, bool required, T& out, bool& present, Decode decode) {
    present = false;
    const json* value = r.member(key, required);
    if (!value) return;
    auto decoded = decode(*value);
    if (!decoded) return r.fail();
    out = std::move(*decoded);
    present = true;
}

std::optional<HostRemote> decodeRemote(const json& j) {
    Reader r(j);
    HostRemote v;
    r.need("on", v.on);
    r.need("forcedOff", v.forcedOff);
    r.need("online", v.online);
    r.need("of", v.of);
    r.need("relay", v.relay);
    if (!r.ok()) return std::nullopt;
    return v;
}

std::optional<HostPermissions> decodePermissions(const json& j) {
    Reader r(j);
    HostPermissions v;
    r.need("ax", v.ax);
    r.need("screen", v.screen);
    std::optional<bool> known;
    r.maybe("known", known);
    v.known = known.value_or(true);
    if (!r.ok()) return std::nullopt;
    return v;
}

std::optional<HostSettings> decodeSettings(const json& j) {
    Reader r(j);
    HostSettings v;
    r.need("remote", v.remote);
    r.need("pinPairing", v.pinPairing);
    r.need("notify", v.notify);
    r.need("clipboard", v.clipboard);
    r.need("sound", v.sound);
    r.need("lockOnLeave", v.lockOnLeave);
    r.need("keepAwake", v.keepAwake);
    r.need("stayReachable", v.stayReachable);
    r.need("wakeOnConnect", v.wakeOnConnect);
    std::optional<bool> curtain;
    r.maybe("curtain", curtain);
    v.curtain = curtain.value_or(false);
    r.need("name", v.name);
    // Absent from servers that know no rendezvous.
    std::optional<std::string> rendezvous;
    r.maybe("rendezvous", rendezvous);
    v.rendezvous = rendezvous.value_or("");
    if (!r.ok()) return std::nullopt;
    return v;
}

std::optional<HostUpdate> decodeUpdate(const json& j) {
    Reader r(j);
    HostUpdate v;
    r.need("version", v.version);
    r.need("url", v.url);
    if (!r.ok()) return std::nullopt;
    return v;
}

std::optional<HostDevice> decodeDevice(const json& j) {
    Reader r(j);
    HostDevice v;
    r.need("id", v.id);
    r.need("name", v.name);
    r.maybe("kind", v.kind);
    r.maybe("paired", v.paired);
    r.maybe("seen", v.seen);
    r.need("connected", v.connected);
    if (!r.ok()) return std::nullopt;
    return v;
}

std::optional<HostClient> decodeClient(const json& j) {
    Reader r(j);
    HostClient v;
    r.need("id", v.id);
    r.maybe("device", v.device);
    r.need("name", v.name);
    r.maybe("kind", v.kind);
    r.maybe("since", v.since);
    r.maybe("rtt", v.rtt);
    r.need("from", v.from);
    r.need("relay", v.relay);
    r.need("idle", v.idle);
    r.need("screen", v.screen);
    r.need("extend", v.extend);
    r.maybe("side", v.side);
    r.need("w", v.w);
    r.need("h", v.h);
    if (!r.ok()) return std::nullopt;
    return v;
}

std::optional<HostState> decodeState(const json& j) {
    Reader r(j);
    HostState v;
    bool present = false;
    r.need("name", v.name);
    r.need("ownName", v.ownName);
    r.need("port", v.port);
    r.need("pin", v.pin);
    r.need("pinFixed", v.pinFixed);
    std::optional<bool> paused;
    r.maybe("pinPaused", paused);
    v.pinPaused = paused.value_or(false);
    r.need("addresses", v.addresses);
    decodeObject(r, "remote", true, v.remote, present, decodeRemote);
    decodeObject(r, "permissions", true, v.permissions, present, decodePermissions);
    decodeObject(r, "settings", true, v.settings, present, decodeSettings);
    r.need("apk", v.apk);
    r.maybe("version", v.version);
    HostUpdate update;
    decodeObject(r, "update", false, update, present, decodeUpdate);
    if (present) v.update = update;
    r.maybe("updates", v.updates);
    decodeList(r, "devices", v.devices, decodeDevice);
    decodeList(r, "clients", v.clients, decodeClient);
    r.maybe("page", v.page);
    if (!r.ok()) return std::nullopt;
    return v;
}

std::optional<json> parse(const std::string& body) {
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

} // namespace

std::optional<HostState> HostState::decode(const std::string& body) {
    auto j = parse(body);
    if (!j) return std::nullopt;
    return decodeState(*j);
}

std::optional<HostReply> HostReply::decode(const std::string& body) {
    auto j = parse(body);
    if (!j) return std::nullopt;
    Reader r(*j);
    HostReply v;
    r.maybe("ok", v.ok);
    r.maybe("restart", v.restart);
    r.maybe("error", v.error);
    HostState state;
    bool present = false;
    decodeObject(r, "state", false, state, present, decodeState);
    if (present) v.state = std::move(state);
    if (!r.ok()) return std::nullopt;
    return v;
}

ScreenSide screenSide(const HostClient& client) {
    if (!client.side) return ScreenSide::right;
    if (*client.side == "left") return ScreenSide::left;
    if (*client.side == "above") return ScreenSide::above;
    if (*client.side == "below") return ScreenSide::below;
    return ScreenSide::right;
}

} // namespace halvek
