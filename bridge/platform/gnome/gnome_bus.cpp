// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_bus.h"

#include <future>

namespace hb {

namespace {
std::string takeMessage(GError* error) {
    if (!error) return "unknown error";
    gchar* remote = g_dbus_error_get_remote_error(error);
    if (remote) g_dbus_error_strip_remote_error(error);
    std::string message = error->message;
    g_free(remote);
    g_error_free(error);
    return message;
}
} // namespace

std::vector<std::string> stringsIn(GVariant* value) {
    std::vector<std::string> out;
    if (!value) return out;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        out.emplace_back(g_variant_get_string(value, nullptr));
    } else if (g_variant_is_container(value)) {
        GVariantIter it;
        g_variant_iter_init(&it, value);
        while (GVariant* child = g_variant_iter_next_value(&it)) {
            for (auto& s : stringsIn(child)) out.push_back(std::move(s));
            g_variant_unref(child);
        }
    }
    return out;
}

std::unique_ptr<GnomeBus> GnomeBus::open(const std::string& address, std::string& whyNot) {
    if (address.empty()) {
        whyNot = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
        return nullptr;
    }
    GError* error = nullptr;
    auto flags = GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    std::unique_ptr<GnomeBus> bus(new GnomeBus());
    bus->context_ = g_main_context_new();
    bus->loop_ = g_main_loop_new(bus->context_, FALSE);
    // Made with the bus thread's context as the default: the connection tells of its
    // closing there, where a loop runs, not in the process's default context.
    g_main_context_push_thread_default(bus->context_);
    GDBusConnection* connection =
        g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, &error);
    g_main_context_pop_thread_default(bus->context_);
    if (!connection) {
        whyNot = "the session bus cannot be reached: " + takeMessage(error);
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    bus->connection_ = connection;
    bus->thread_ = std::thread([loop = bus->loop_, context = bus->context_] {
        g_main_context_push_thread_default(context);
        g_main_loop_run(loop);
        g_main_context_pop_thread_default(context);
    });
    return bus;
}

GnomeBus::~GnomeBus() {
    if (loop_) {
        g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, loop_);
    }
    if (thread_.joinable()) thread_.join();
    if (connection_) {
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    if (loop_) g_main_loop_unref(loop_);
    if (context_) g_main_context_unref(context_);
}

VariantRef GnomeBus::call(const std::string& dest, const std::string& path, const std::string& iface,
                          const std::string& method, GVariant* params, std::string& error, int timeoutMs,
                          GUnixFDList* fdsIn, GUnixFDList** fdsOut) {
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        connection_, dest.c_str(), path.c_str(), iface.c_str(), method.c_str(), params, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, fdsIn, fdsOut, nullptr, &failure);
    if (!reply) error = takeMessage(failure);
    return VariantRef(reply);
}

VariantRef GnomeBus::property(const std::string& dest, const std::string& path, const std::string& iface,
                              const std::string& name, std::string& error) {
    auto reply = call(dest, path, "org.freedesktop.DBus.Properties", "Get",
                      g_variant_new("(ss)", iface.c_str(), name.c_str()), error);
    if (!reply) return {};
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    return VariantRef(value);
}

bool GnomeBus::hasOwner(const std::string& name) {
    std::string error;
    auto reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                      g_variant_new("(s)", name.c_str()), error);
    gboolean owned = FALSE;
    if (reply) g_variant_get(reply.get(), "(b)", &owned);
    return owned;
}

std::string GnomeBus::uniqueName() const {
    const gchar* name = g_dbus_connection_get_unique_name(connection_);
    return name ? name : "";
}

void GnomeBus::onBusThread(const std::function<void()>& job) {
    if (g_main_context_is_owner(context_)) {
        job();
        return;
    }
    struct Call {
        const std::function<void()>* job;
        std::promise<void> done;
    } call{&job, {}};
    auto finished = call.done.get_future();
    g_main_context_invoke(context_, [](gpointer data) -> gboolean {
        auto* c = static_cast<Call*>(data);
        (*c->job)();
        c->done.set_value();
        return G_SOURCE_REMOVE;
    }, &call);
    finished.wait();
}

unsigned GnomeBus::subscribe(const std::string& sender, const std::string& iface, const std::string& member,
                             const std::string& path, Handler handler) {
    unsigned id = 0;
    auto* owned = new Handler(std::move(handler));
    onBusThread([&] {
        id = g_dbus_connection_signal_subscribe(
            connection_, sender.empty() ? nullptr : sender.c_str(), iface.c_str(), member.c_str(),
            path.empty() ? nullptr : path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar* objectPath, const gchar*, const gchar*, GVariant* params,
               gpointer data) { (*static_cast<Handler*>(data))(objectPath, params); },
            owned, [](gpointer data) { delete static_cast<Handler*>(data); });
    });
    return id;
}

void GnomeBus::watchLoss(const std::vector<std::string>& names, LossHandler lost) {
    auto* handler = new LossHandler(std::move(lost));
    onBusThread([&] {
        g_signal_connect_data(connection_, "closed",
                              G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer data) {
                                  (*static_cast<LossHandler*>(data))("the session bus closed");
                              }),
                              handler, nullptr, GConnectFlags(0));
    });
    for (const std::string& name : names) {
        subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
                  [handler, name](const std::string&, GVariant* params) {
            const char *which = nullptr, *before = nullptr, *after = nullptr;
            g_variant_get(params, "(&s&s&s)", &which, &before, &after);
            if (name == which && *after == '\0') (*handler)(name + " left the session bus");
        });
        // Gone between the caller's look and the subscription: no signal would come.
        if (!hasOwner(name)) (*handler)(name + " is not on the session bus");
    }
    // The handler lives as long as the connection: the process ends in it, or with it.
}

void GnomeBus::unsubscribe(unsigned id) {
    // On the bus thread, so the handler is not running when this returns.
    onBusThread([&] { g_dbus_connection_signal_unsubscribe(connection_, id); });
}

} // namespace hb
