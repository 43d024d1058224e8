// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/operations.h"
#include "runtime/queue.h"
#include "runtime/shared_state.h"

#include <nlohmann/json.hpp>

namespace hb {

// Decodes one command object and calls the operation that carries it out.
// Main thread only. Unknown names and objects without a string "t" are ignored.
class Commands {
public:
    Commands(Operations ops, SharedState& state, Queue& main) : ops_(ops), state_(state), main_(main) {}

    void handle(const nlohmann::json& command);

private:
    void move(const nlohmann::json& c);
    void moveTo(const nlohmann::json& c);
    void stream(const nlohmann::json& c);
    void fit(const nlohmann::json& c);
    void reportPointer(const nlohmann::json& c, Point target);

    Operations ops_;
    SharedState& state_;
    Queue& main_;
};

} // namespace hb
