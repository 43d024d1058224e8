// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_portal_session.h"

#include <gio/gunixfdlist.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace hb {

namespace {
constexpr const char* portal = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* remoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* screenCast = "org.freedesktop.portal.ScreenCast";
constexpr uint32_t keyboardAndPointer = 1 | 2;
constexpr uint32_t monitorSources = 1;
constexpr uint32_t cursorEmbedded = 2;
constexpr uint32_t persistUntilRevoked = 2;
// The user may take a while to answer the question.
constexpr auto answerTime = std::chrono::minutes(3);

std::string readToken(const std::string& file) {
    if (file.empty()) return "";
    std::ifstream in(file);
    std::string token;
    std::getline(in, token);
    return token;
}

void writeToken(const std::string& file, const std::string& token) {
    if (file.empty() || file.front() == '.') return; // no folder to keep it in
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    std::string temporary = file + ".new";
    {
        // Only the user may read it: it stands for the grant.
        mode_t old = umask(077);
        std::ofstream out(temporary, std::ios::trunc);
        umask(old);
        out << token << "\n";
        if (!out) return;
    }
    std::filesystem::rename(temporary, file, ignored);
}

class PortalCastSource final : public GnomeCastSource {
public:
    PortalCastSource(uint32_t node, int fd) : node_(node), fd_(fd) {}
    uint32_t node() const override { return node_; }
    int remoteFd() const override { return fd_; }

private:
    uint32_t node_;
    int fd_; // the session's, which outlives this source
};

// One request: the call and the Response signal on the handle the portal will use,
// subscribed before the call so that a fast answer is not missed.
struct Request {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    uint32_t response = 2;
    VariantRef results;
};

class RequestCall {
public:
    RequestCall(GnomeBus& bus, const std::string& token) : bus_(bus), request_(std::make_shared<Request>()) {
        std::string sender = bus.uniqueName().substr(1);
        std::replace(sender.begin(), sender.end(), '.', '_');
        path_ = std::string(portalPath) + "/request/" + sender + "/" + token;
        auto request = request_;
        watch_ = bus.subscribe(portal, "org.freedesktop.portal.Request", "Response", path_,
                               [request](const std::string&, GVariant* params) {
            std::lock_guard lock(request->mutex);
            GVariant* results = nullptr;
            g_variant_get(params, "(u@a{sv})", &request->response, &results);
            request->results = VariantRef(results);
            request->done = true;
            request->answered.notify_all();
        });
    }
    ~RequestCall() { bus_.unsubscribe(watch_); }

    // The results, or nothing with the reason.
    std::optional<VariantRef> run(const char* iface, const char* method, GVariant* args, std::string& error) {
        auto reply = bus_.call(portal, portalPath, iface, method, args, error, 30000);
        if (!reply) return std::nullopt;
        std::unique_lock lock(request_->mutex);
        if (!request_->answered.wait_for(lock, answerTime, [&] { return request_->done; })) {
            error = "the desktop did not answer";
            return std::nullopt;
        }
        if (request_->response != 0) {
            error = request_->response == 1 ? "the user did not allow it" : "the desktop refused it";
            return std::nullopt;
        }
        return std::move(request_->results);
    }

private:
    GnomeBus& bus_;
    std::shared_ptr<Request> request_;
    std::string path_;
    unsigned watch_ = 0;
};

std::string nextToken() {
    static int counter = 0;
    return "halvek" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

GVariantBuilder* options(const std::string& token) {
    GVariantBuilder* b = g_variant_builder_new(G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(b, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    return b;
}

} // namespace

std::unique_ptr<GnomePortalSession> GnomePortalSession::start(GnomeBus& bus, const std::string& tokenFile,
                                                             std::string& whyNot) {
    if (!bus.hasOwner(portal)) {
        // The portal starts on demand: ask the bus to start it.
        std::string ignored;
        bus.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "StartServiceByName",
                 g_variant_new("(su)", portal, 0u), ignored, 30000);
    }
    if (!bus.hasOwner(portal)) {
        whyNot = "neither GNOME's remote-desktop interfaces nor the desktop portal are on the session bus";
        return nullptr;
    }
    std::unique_ptr<GnomePortalSession> s(new GnomePortalSession(bus));

    std::string token = nextToken();
    GVariantBuilder* create = options(token);
    g_variant_builder_add(create, "{sv}", "session_handle_token", g_variant_new_string(nextToken().c_str()));
    auto created = RequestCall(bus, token).run(remoteDesktop, "CreateSession", g_variant_new("(a{sv})", create), whyNot);
    g_variant_builder_unref(create);
    if (!created) return nullptr;
    const char* handle = nullptr;
    if (!g_variant_lookup(created->get(), "session_handle", "&s", &handle)) {
        whyNot = "the portal made no session";
        return nullptr;
    }
    s->session_ = handle;

    std::string restore = readToken(tokenFile);
    token = nextToken();
    GVariantBuilder* devices = options(token);
    g_variant_builder_add(devices, "{sv}", "types", g_variant_new_uint32(keyboardAndPointer));
    // Newer portals remember the whole remote-desktop choice; older ones drop these.
    g_variant_builder_add(devices, "{sv}", "persist_mode", g_variant_new_uint32(persistUntilRevoked));
    if (!restore.empty()) g_variant_builder_add(devices, "{sv}", "restore_token", g_variant_new_string(restore.c_str()));
    if (!RequestCall(bus, token).run(remoteDesktop, "SelectDevices",
                                     g_variant_new("(oa{sv})", s->session_.c_str(), devices), whyNot)) {
        g_variant_builder_unref(devices);
        return nullptr;
    }
    g_variant_builder_unref(devices);

    auto selectSources = [&](bool persist, std::string& error) {
        std::string t = nextToken();
        GVariantBuilder* sources = options(t);
        g_variant_builder_add(sources, "{sv}", "types", g_variant_new_uint32(monitorSources));
        g_variant_builder_add(sources, "{sv}", "multiple", g_variant_new_boolean(TRUE));
        g_variant_builder_add(sources, "{sv}", "cursor_mode", g_variant_new_uint32(cursorEmbedded));
        if (persist) {
            g_variant_builder_add(sources, "{sv}", "persist_mode", g_variant_new_uint32(persistUntilRevoked));
            if (!restore.empty())
                g_variant_builder_add(sources, "{sv}", "restore_token", g_variant_new_string(restore.c_str()));
        }
        bool ok = RequestCall(bus, t).run(screenCast, "SelectSources",
                                          g_variant_new("(oa{sv})", s->session_.c_str(), sources), error)
                      .has_value();
        g_variant_builder_unref(sources);
        return ok;
    };
    // Desktops that do not remember remote-desktop choices refuse to persist: then the
    // user is asked every time.
    bool persisted = selectSources(true, whyNot);
    if (!persisted) {
        restore.clear();
        whyNot.clear();
        if (!selectSources(false, whyNot)) return nullptr;
    }

    // Told once: the marker stays when the desktop gives no token to remember the choice by.
    std::string told = tokenFile.empty() ? "" : tokenFile + ".told";
    if (restore.empty() && (told.empty() || !std::filesystem::exists(told))) {
        std::fprintf(stderr, "hostbridge: this computer asks whether Halvek may share its screen and use its "
                             "pointer and keyboard: choose every screen, turn on remote interaction and share\n");
        writeToken(told, "told");
    }
    token = nextToken();
    GVariantBuilder* startOptions = options(token);
    auto started = RequestCall(bus, token).run(remoteDesktop, "Start",
                                               g_variant_new("(osa{sv})", s->session_.c_str(), "", startOptions), whyNot);
    g_variant_builder_unref(startOptions);
    if (!started) return nullptr;
    guint32 granted = 0;
    g_variant_lookup(started->get(), "devices", "u", &granted);
    if ((granted & keyboardAndPointer) != keyboardAndPointer)
        std::fprintf(stderr, "hostbridge: remote interaction was not allowed: the screen is shared, but the "
                             "pointer and keyboard cannot be used\n");
    const char* newToken = nullptr;
    if (g_variant_lookup(started->get(), "restore_token", "&s", &newToken) && newToken && *newToken)
        writeToken(tokenFile, newToken);
    GVariantIter* streams = nullptr;
    if (g_variant_lookup(started->get(), "streams", "a(ua{sv})", &streams)) {
        guint32 node = 0;
        GVariant* props = nullptr;
        while (g_variant_iter_next(streams, "(u@a{sv})", &node, &props)) {
            PortalStream stream;
            stream.node = node;
            int x = 0, y = 0, w = 0, h = 0;
            g_variant_lookup(props, "position", "(ii)", &x, &y);
            g_variant_lookup(props, "size", "(ii)", &w, &h);
            stream.bounds = Rect{double(x), double(y), double(w), double(h)};
            g_variant_unref(props);
            if (w > 0 && h > 0) s->streams_.push_back(stream);
        }
        g_variant_iter_free(streams);
    }
    if (s->streams_.empty()) {
        whyNot = "the portal shares no screen";
        return nullptr;
    }

    GVariantBuilder empty;
    g_variant_builder_init(&empty, G_VARIANT_TYPE("a{sv}"));
    GUnixFDList* fds = nullptr;
    auto remote = bus.call(portal, portalPath, screenCast, "OpenPipeWireRemote",
                           g_variant_new("(oa{sv})", s->session_.c_str(), &empty), whyNot, 30000, nullptr, &fds);
    if (remote && fds) {
        gint32 index = 0;
        g_variant_get(remote.get(), "(h)", &index);
        s->remote_ = g_unix_fd_list_get(fds, index, nullptr);
    }
    if (fds) g_object_unref(fds);
    if (s->remote_ < 0) {
        if (whyNot.empty()) whyNot = "the portal gave no PipeWire remote";
        return nullptr;
    }
    return s;
}

GnomePortalSession::~GnomePortalSession() {
    if (!session_.empty()) {
        std::string ignored;
        bus_.call(portal, session_, "org.freedesktop.portal.Session", "Close", nullptr, ignored);
    }
    if (remote_ >= 0) close(remote_);
}

std::unique_ptr<GnomeCastSource> GnomePortalSession::source(size_t index) const {
    if (index >= streams_.size()) return nullptr;
    return std::make_unique<PortalCastSource>(streams_[index].node, remote_);
}

bool GnomePortalSession::notify(const char* method, GVariant* args) {
    std::string error;
    return bool(bus_.call(portal, portalPath, remoteDesktop, method, args, error));
}

namespace {
GVariant* noOptions() { return g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0); }
} // namespace

bool GnomePortalSession::moveTo(Point p) {
    Point local;
    const PortalStream* stream = streamFor(streams_, p, local);
    if (!stream) return false;
    return notify("NotifyPointerMotionAbsolute",
                  g_variant_new("(o@a{sv}udd)", session_.c_str(), noOptions(), stream->node, local.x, local.y));
}

bool GnomePortalSession::button(int evdevButton, bool down) {
    return notify("NotifyPointerButton",
                  g_variant_new("(o@a{sv}iu)", session_.c_str(), noOptions(), evdevButton, down ? 1u : 0u));
}

bool GnomePortalSession::scrollSteps(bool vertical, int steps) {
    return notify("NotifyPointerAxisDiscrete",
                  g_variant_new("(o@a{sv}ui)", session_.c_str(), noOptions(), vertical ? 0u : 1u, steps));
}

bool GnomePortalSession::keycode(uint32_t evdevKey, bool down) {
    return notify("NotifyKeyboardKeycode",
                  g_variant_new("(o@a{sv}iu)", session_.c_str(), noOptions(), int32_t(evdevKey), down ? 1u : 0u));
}

bool GnomePortalSession::keysym(uint32_t sym, bool down) {
    return notify("NotifyKeyboardKeysym",
                  g_variant_new("(o@a{sv}iu)", session_.c_str(), noOptions(), int32_t(sym), down ? 1u : 0u));
}

} // namespace hb
