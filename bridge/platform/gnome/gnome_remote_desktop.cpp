// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_remote_desktop.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <poll.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace hb {

namespace {
constexpr const char* rdService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* rdSession = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr const char* scService = "org.gnome.Mutter.ScreenCast";
constexpr const char* scSession = "org.gnome.Mutter.ScreenCast.Session";
constexpr const char* textType = "text/plain;charset=utf-8";

// Reads everything from `fd` (non-blocking) for at most `seconds`.
bool readAll(int fd, std::string& out, double seconds) {
    int waited = 0;
    char chunk[16384];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            out.append(chunk, size_t(n));
            continue;
        }
        if (n == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return false;
        pollfd p{fd, POLLIN, 0};
        if (waited >= seconds * 1000) return false;
        poll(&p, 1, 50);
        waited += 50;
    }
}
} // namespace

GnomeRemoteDesktop::~GnomeRemoteDesktop() {
    for (unsigned id : {monitorsWatch_, ownerWatch_, transferWatch_, closedWatch_})
        if (id) bus_.unsubscribe(id);
    stop();
}

void GnomeRemoteDesktop::stop() {
    if (session_.empty()) return;
    std::string ignored;
    bus_.call(rdService, session_, rdSession, "Stop", nullptr, ignored);
    std::lock_guard lock(mutex_);
    session_.clear();
    castSession_.clear();
    streams_.clear();
}

bool GnomeRemoteDesktop::start(std::string& error) {
    stop();
    if (!monitorsWatch_) {
        monitorsWatch_ = bus_.subscribe("org.gnome.Mutter.DisplayConfig", "org.gnome.Mutter.DisplayConfig",
                                        "MonitorsChanged", "/org/gnome/Mutter/DisplayConfig",
                                        [this](const std::string&, GVariant*) {
            std::lock_guard lock(mutex_);
            monitorsChanged_ = true;
        });
    }
    {
        std::lock_guard lock(mutex_);
        monitorsChanged_ = false;
        closed_ = false;
    }
    auto reply = bus_.call(rdService, "/org/gnome/Mutter/RemoteDesktop", rdService, "CreateSession", nullptr, error);
    if (!reply) return false;
    const char* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    std::string session = path;
    auto id = bus_.property(rdService, session, rdSession, "SessionId", error);
    if (!id) return false;
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "remote-desktop-session-id", g_variant_new_string(g_variant_get_string(id.get(), nullptr)));
    auto cast = bus_.call(scService, "/org/gnome/Mutter/ScreenCast", scService, "CreateSession",
                          g_variant_new("(a{sv})", &props), error);
    if (!cast) {
        bus_.call(rdService, session, rdSession, "Stop", nullptr, error);
        return false;
    }
    g_variant_get(cast.get(), "(&o)", &path);
    std::string castSession = path;
    std::vector<Stream> streams;
    for (auto& m : displays_.monitors()) {
        if (!m.active) continue;
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        auto s = bus_.call(scService, castSession, scSession, "RecordMonitor",
                           g_variant_new("(sa{sv})", m.connector.c_str(), &options), error);
        if (!s) continue;
        g_variant_get(s.get(), "(&o)", &path);
        streams.push_back({path, m.connector, m.bounds, m.pixelsPerPoint});
    }
    if (!closedWatch_) {
        closedWatch_ = bus_.subscribe(rdService, rdSession, "Closed", "", [this](const std::string& p, GVariant*) {
            std::lock_guard lock(mutex_);
            if (p == session_) closed_ = true;
        });
    }
    if (!bus_.call(rdService, session, rdSession, "Start", nullptr, error)) {
        bus_.call(rdService, session, rdSession, "Stop", nullptr, error);
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        session_ = session;
        castSession_ = castSession;
        streams_ = std::move(streams);
    }
    // The first key after the start loses its press: a modifier tap takes that loss.
    keysym(XKB_KEY_Shift_L, true);
    keysym(XKB_KEY_Shift_L, false);
    if (ownerHandler_) {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        std::string ignored;
        bus_.call(rdService, session_, rdSession, "EnableClipboard", g_variant_new("(a{sv})", &options), ignored);
    }
    return true;
}

bool GnomeRemoteDesktop::ensureStarted() {
    bool restart;
    {
        std::lock_guard lock(mutex_);
        restart = session_.empty() || closed_ || monitorsChanged_;
    }
    if (!restart) return true;
    std::string error;
    bool ok = start(error);
    if (std::getenv("OSTRANE_DEBUG"))
        std::fprintf(stderr, "hostbridge: remote-desktop session restarted%s%s\n", ok ? "" : ": ", error.c_str());
    return ok;
}

bool GnomeRemoteDesktop::notify(const char* method, GVariant* params) {
    if (!ensureStarted()) {
        if (params) g_variant_unref(g_variant_ref_sink(params));
        return false;
    }
    std::string error;
    return bool(bus_.call(rdService, session_, rdSession, method, params, error));
}

bool GnomeRemoteDesktop::moveTo(Point p) {
    if (!ensureStarted()) return false;
    Point local;
    const Stream* stream = streamFor(streams_, p, local);
    if (!stream) return false;
    double k = stream->pixelsPerPoint;
    return notify("NotifyPointerMotionAbsolute",
                  g_variant_new("(sdd)", stream->path.c_str(), local.x * k, local.y * k));
}

bool GnomeRemoteDesktop::button(int evdevButton, bool down) {
    return notify("NotifyPointerButton", g_variant_new("(ib)", evdevButton, gboolean(down)));
}

bool GnomeRemoteDesktop::scrollSteps(bool vertical, int steps) {
    return notify("NotifyPointerAxisDiscrete", g_variant_new("(ui)", vertical ? 0u : 1u, steps));
}

bool GnomeRemoteDesktop::keycode(uint32_t evdevKey, bool down) {
    return notify("NotifyKeyboardKeycode", g_variant_new("(ub)", evdevKey, gboolean(down)));
}

bool GnomeRemoteDesktop::keysym(uint32_t sym, bool down) {
    return notify("NotifyKeyboardKeysym", g_variant_new("(ub)", sym, gboolean(down)));
}

void GnomeRemoteDesktop::onSelectionOwnerChanged(OwnerHandler handler) {
    ownerHandler_ = std::move(handler);
    ownerWatch_ = bus_.subscribe(rdService, rdSession, "SelectionOwnerChanged", "",
                                 [this](const std::string& p, GVariant* params) {
        {
            std::lock_guard lock(mutex_);
            if (p != session_) return;
        }
        GVariant* options = nullptr;
        g_variant_get(params, "(@a{sv})", &options);
        gboolean ours = FALSE;
        g_variant_lookup(options, "session-is-owner", "b", &ours);
        // Mutter 43 wraps the list in a tuple; a type missed here would send a secret on.
        std::vector<std::string> types;
        if (GVariant* mimeTypes = g_variant_lookup_value(options, "mime-types", nullptr)) {
            types = stringsIn(mimeTypes);
            g_variant_unref(mimeTypes);
        }
        g_variant_unref(options);
        {
            std::lock_guard lock(mutex_);
            owner_ = ours;
        }
        ownerHandler_(ours, types);
    });
    // The compositor asks for what this session offered: the answer goes into the fd it gives.
    transferWatch_ = bus_.subscribe(rdService, rdSession, "SelectionTransfer", "",
                                    [this](const std::string& p, GVariant* params) {
        std::string text;
        std::string session;
        {
            std::lock_guard lock(mutex_);
            if (p != session_) return;
            text = offered_;
            session = session_;
        }
        const char* type = nullptr;
        guint32 serial = 0;
        g_variant_get(params, "(&su)", &type, &serial);
        std::string error;
        GUnixFDList* fds = nullptr;
        auto reply = bus_.call(rdService, session, rdSession, "SelectionWrite", g_variant_new("(u)", serial), error,
                               5000, nullptr, &fds);
        bool ok = false;
        if (reply && fds) {
            gint32 index = 0;
            g_variant_get(reply.get(), "(h)", &index);
            int fd = g_unix_fd_list_get(fds, index, nullptr);
            if (fd >= 0) {
                size_t done = 0;
                while (done < text.size()) {
                    ssize_t n = write(fd, text.data() + done, text.size() - done);
                    if (n < 0 && errno == EINTR) continue;
                    if (n < 0 && errno == EAGAIN) {
                        pollfd pfd{fd, POLLOUT, 0};
                        poll(&pfd, 1, 100);
                        continue;
                    }
                    if (n <= 0) break;
                    done += size_t(n);
                }
                ok = done == text.size();
                close(fd);
            }
        }
        if (fds) g_object_unref(fds);
        bus_.call(rdService, session, rdSession, "SelectionWriteDone", g_variant_new("(ub)", serial, gboolean(ok)),
                  error);
        std::lock_guard lock(mutex_);
        ++transfers_;
    });
    std::string error;
    if (ensureStarted()) {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        bus_.call(rdService, session_, rdSession, "EnableClipboard", g_variant_new("(a{sv})", &options), error);
    }
}

std::optional<std::string> GnomeRemoteDesktop::readSelection(std::string& error) {
    if (!ensureStarted()) {
        error = "no remote-desktop session";
        return std::nullopt;
    }
    GUnixFDList* fds = nullptr;
    auto reply = bus_.call(rdService, session_, rdSession, "SelectionRead", g_variant_new("(s)", textType), error,
                           5000, nullptr, &fds);
    if (!reply || !fds) {
        if (fds) g_object_unref(fds);
        return std::nullopt;
    }
    gint32 index = 0;
    g_variant_get(reply.get(), "(h)", &index);
    int fd = g_unix_fd_list_get(fds, index, nullptr);
    g_object_unref(fds);
    if (fd < 0) return std::nullopt;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string text;
    bool ok = readAll(fd, text, 2.0);
    close(fd);
    if (!ok) {
        error = "the clipboard's owner did not answer";
        return std::nullopt;
    }
    return text;
}

bool GnomeRemoteDesktop::writeSelection(const std::string& text, std::string& error) {
    if (!ensureStarted()) {
        error = "no remote-desktop session";
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        offered_ = text;
        owner_ = true;
    }
    const char* types[] = {textType, "text/plain", "UTF8_STRING", "STRING", "TEXT", nullptr};
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "mime-types", g_variant_new_strv(types, -1));
    return bool(bus_.call(rdService, session_, rdSession, "SetSelection", g_variant_new("(a{sv})", &options), error));
}

} // namespace hb

namespace hb {

std::optional<std::string> GnomeRemoteDesktop::currentText() {
    {
        std::lock_guard lock(mutex_);
        if (owner_) return offered_;
    }
    std::string error;
    return readSelection(error);
}

uint64_t GnomeRemoteDesktop::transfers() {
    std::lock_guard lock(mutex_);
    return transfers_;
}

} // namespace hb
