// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/gnome/gnome_bus.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hb {

// Where a display's pictures come from: a PipeWire node, on the session's daemon or
// through a remote the portal opened. Recording stops when it goes.
class GnomeCastSource {
public:
    virtual ~GnomeCastSource() = default;
    virtual uint32_t node() const = 0;
    // The PipeWire remote to reach the node through; -1 for the session's daemon.
    virtual int remoteFd() const { return -1; }
};

// A screen-cast session of mutter on its own with one stream: a monitor, or a new
// virtual monitor that lives as long as the session. Stopped by the destructor.
class GnomeCastSession final : public GnomeCastSource {
public:
    enum class CursorMode : uint32_t { hidden = 0, embedded = 1, metadata = 2 };

    // Nothing and the compositor's reason when it cannot start.
    static std::unique_ptr<GnomeCastSession> recordMonitor(GnomeBus& bus, const std::string& connector,
                                                           CursorMode cursor, std::string& error);
    static std::unique_ptr<GnomeCastSession> recordVirtual(GnomeBus& bus, CursorMode cursor, std::string& error);
    ~GnomeCastSession() override;
    GnomeCastSession(const GnomeCastSession&) = delete;
    GnomeCastSession& operator=(const GnomeCastSession&) = delete;

    // The PipeWire node that carries the pictures.
    uint32_t node() const override { return node_; }
    const std::string& streamPath() const { return stream_; }

private:
    GnomeCastSession(GnomeBus& bus) : bus_(bus) {}
    static std::unique_ptr<GnomeCastSession> record(GnomeBus& bus, const char* method, GVariant* args,
                                                    std::string& error);

    GnomeBus& bus_;
    std::string session_;
    std::string stream_;
    uint32_t node_ = 0;
};

} // namespace hb
