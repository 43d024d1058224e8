#pragma once

#include "platform/gnome/gnome_bus.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hb {

// A screen-cast session of mutter on its own with one stream: a monitor, or a new
// virtual monitor that lives as long as the session. Stopped by the destructor.
class GnomeCastSession {
public:
    enum class CursorMode : uint32_t { hidden = 0, embedded = 1, metadata = 2 };

    // Nothing and the compositor's reason when it cannot start.
    static std::unique_ptr<GnomeCastSession> recordMonitor(GnomeBus& bus, const std::string& connector,
                                                           CursorMode cursor, std::string& error);
    static std::unique_ptr<GnomeCastSession> recordVirtual(GnomeBus& bus, CursorMode cursor, std::string& error);
    ~GnomeCastSession();
    GnomeCastSession(const GnomeCastSession&) = delete;
    GnomeCastSession& operator=(const GnomeCastSession&) = delete;

    // The PipeWire node that carries the pictures.
    uint32_t node() const { return node_; }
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
