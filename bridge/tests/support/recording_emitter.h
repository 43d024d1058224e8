// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/emitter.h"

#include <mutex>
#include <vector>

namespace hbtest {

// Keeps every emitted frame; thread-safe.
class RecordingEmitter final : public hb::Emitter {
public:
    struct Sent {
        uint8_t type;
        hb::Bytes payload;
        hb::Json json() const { return hb::Json::parse(payload.begin(), payload.end()); }
    };

    // The payload is moved in under the lock, so frames emitted from several threads keep their
    // arrival order.
    void emit(uint8_t type, hb::Bytes payload) override {
        std::lock_guard lock(mutex_);
        frames_.push_back({type, std::move(payload)});
    }
    // Returns a copy, so callers read it without holding the lock.
    std::vector<Sent> frames() const {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // The JSON messages of type `t`, in order.
    std::vector<hb::Json> messages(const std::string& t) const {
        std::vector<hb::Json> out;
        // Only frames of type 'M' are parsed; a message without a t field reads as empty and
        // matches only an empty t.
        for (auto& f : frames())
            if (f.type == 'M') {
                auto j = f.json();
                if (j.value("t", "") == t) out.push_back(j);
            }
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        frames_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Sent> frames_;
};

} // namespace hbtest
