// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hb {

// Owns a reference to a GVariant and drops it when it goes.
struct VariantRef {
    GVariant* value = nullptr;
    VariantRef() = default;
    explicit VariantRef(GVariant* v) : value(v) {}
    VariantRef(VariantRef&& o) noexcept : value(o.value) { o.value = nullptr; }
    VariantRef& operator=(VariantRef&& o) noexcept {
        std::swap(value, o.value);
        return *this;
    }
    ~VariantRef() {
        if (value) g_variant_unref(value);
    }
    explicit operator bool() const { return value != nullptr; }
    GVariant* get() const { return value; }
};

// Every string in `value`, looking through variants, tuples and arrays: compositors
// wrap a list of names differently ("as", "(as)", "v" holding either).
std::vector<std::string> stringsIn(GVariant* value);

// A connection to the session bus with a thread of its own that delivers signals.
// Calls block the calling thread (any thread) for at most their time-out.
class GnomeBus {
public:
    // `address` is the session bus's; nullptr and a reason when it cannot be reached.
    static std::unique_ptr<GnomeBus> open(const std::string& address, std::string& whyNot);
    ~GnomeBus();
    GnomeBus(const GnomeBus&) = delete;
    GnomeBus& operator=(const GnomeBus&) = delete;

    // The reply, or nothing with the error's message. Takes the floating `params`.
    VariantRef call(const std::string& dest, const std::string& path, const std::string& iface,
                    const std::string& method, GVariant* params, std::string& error, int timeoutMs = 5000,
                    GUnixFDList* fdsIn = nullptr, GUnixFDList** fdsOut = nullptr);
    // A property's value through org.freedesktop.DBus.Properties.
    VariantRef property(const std::string& dest, const std::string& path, const std::string& iface,
                        const std::string& name, std::string& error);
    bool hasOwner(const std::string& name);
    // This connection's unique name (":1.42").
    std::string uniqueName() const;

    // The handler runs on the bus thread with the signal's parameters. Signals from
    // `sender` on `path` (either may be empty for any).
    using Handler = std::function<void(const std::string& path, GVariant* params)>;
    unsigned subscribe(const std::string& sender, const std::string& iface, const std::string& member,
                       const std::string& path, Handler handler);
    void unsubscribe(unsigned id);

    // Calls `lost` on the bus thread when the connection closes or one of `names` loses
    // its owner (also when it has none now), with what happened. It may be called more
    // than once; it is expected to end the process.
    using LossHandler = std::function<void(const std::string& what)>;
    void watchLoss(const std::vector<std::string>& names, LossHandler lost);

    // Runs `job` on the bus thread and waits for it.
    void onBusThread(const std::function<void()>& job);

private:
    GnomeBus() = default;

    GDBusConnection* connection_ = nullptr;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
};

} // namespace hb
