// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_cast_session.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace hb {

namespace {
constexpr const char* scService = "org.gnome.Mutter.ScreenCast";
constexpr const char* scSession = "org.gnome.Mutter.ScreenCast.Session";
constexpr const char* scStream = "org.gnome.Mutter.ScreenCast.Stream";

GVariant* cursorOptions(GnomeCastSession::CursorMode cursor) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "cursor-mode", g_variant_new_uint32(uint32_t(cursor)));
    return g_variant_builder_end(&options);
}
} // namespace

std::unique_ptr<GnomeCastSession> GnomeCastSession::recordMonitor(GnomeBus& bus, const std::string& connector,
                                                                  CursorMode cursor, std::string& error) {
    GVariant* args[] = {g_variant_new_string(connector.c_str()), cursorOptions(cursor)};
    return record(bus, "RecordMonitor", g_variant_new_tuple(args, 2), error);
}

std::unique_ptr<GnomeCastSession> GnomeCastSession::recordVirtual(GnomeBus& bus, CursorMode cursor,
                                                                  std::string& error) {
    GVariant* args[] = {cursorOptions(cursor)};
    return record(bus, "RecordVirtual", g_variant_new_tuple(args, 1), error);
}

std::unique_ptr<GnomeCastSession> GnomeCastSession::record(GnomeBus& bus, const char* method, GVariant* args,
                                                           std::string& error) {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    auto reply = bus.call(scService, "/org/gnome/Mutter/ScreenCast", scService, "CreateSession",
                          g_variant_new("(a{sv})", &props), error);
    if (!reply) {
        g_variant_unref(g_variant_ref_sink(args));
        return nullptr;
    }
    std::unique_ptr<GnomeCastSession> s(new GnomeCastSession(bus));
    const char* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    s->session_ = path;
    auto stream = bus.call(scService, s->session_, scSession, method, args, error);
    if (!stream) return nullptr;
    g_variant_get(stream.get(), "(&o)", &path);
    s->stream_ = path;

    struct Wait {
        std::mutex mutex;
        std::condition_variable added;
        uint32_t node = 0;
    };
    auto wait = std::make_shared<Wait>();
    unsigned watch = bus.subscribe(scService, scStream, "PipeWireStreamAdded", s->stream_,
                                   [wait](const std::string&, GVariant* params) {
        std::lock_guard lock(wait->mutex);
        g_variant_get(params, "(u)", &wait->node);
        wait->added.notify_all();
    });
    bool started = bool(bus.call(scService, s->session_, scSession, "Start", nullptr, error));
    {
        std::unique_lock lock(wait->mutex);
        if (started)
            wait->added.wait_for(lock, std::chrono::seconds(10), [&] { return wait->node != 0; });
        s->node_ = wait->node;
    }
    bus.unsubscribe(watch);
    if (!started) return nullptr;
    if (!s->node_) {
        error = "the compositor gave the screen cast no PipeWire stream";
        return nullptr;
    }
    return s;
}

GnomeCastSession::~GnomeCastSession() {
    if (session_.empty()) return;
    std::string ignored;
    bus_.call(scService, session_, scSession, "Stop", nullptr, ignored);
}

} // namespace hb
