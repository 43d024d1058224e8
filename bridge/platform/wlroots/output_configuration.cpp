// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/output_configuration.h"

#include "wlr-output-management-unstable-v1-client.h"

namespace hb {

namespace {
// These are the values the listener writes into `answer`.
enum Answer { waiting = 0, succeeded = 1, failed = 2, cancelled = 3 };
constexpr int attempts = 5;
} // namespace

bool applyOutputConfiguration(WaylandConnection& connection,
                              const std::function<std::optional<HeadPlan>(const WlrHead&)>& plan) {
    if (!connection.outputManager()) return false;
    // The callbacks, in order, mark success, failure and cancellation in the int passed as
    // listener data.
    static const zwlr_output_configuration_v1_listener listener = {
        [](void* data, zwlr_output_configuration_v1*) { *static_cast<int*>(data) = succeeded; },
        [](void* data, zwlr_output_configuration_v1*) { *static_cast<int*>(data) = failed; },
        [](void* data, zwlr_output_configuration_v1*) { *static_cast<int*>(data) = cancelled; },
    };
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // The configuration carries the current serial. The compositor cancels it if its state has
        // moved on since that serial.
        auto* config =
            zwlr_output_manager_v1_create_configuration(connection.outputManager(), connection.outputSerial());
        int answer = waiting;
        zwlr_output_configuration_v1_add_listener(config, &listener, &answer);
        for (auto& head : connection.heads()) {
            auto wanted = plan(*head);
            // A head the plan skips keeps its current on/off state. Heads that are off are still
            // named, because any head left out would be switched off.
            bool off = wanted ? wanted->disable : !head->enabled;
            if (off) {
                zwlr_output_configuration_v1_disable_head(config, head->object);
                continue;
            }
            auto* h = zwlr_output_configuration_v1_enable_head(config, head->object);
            if (wanted && wanted->change) wanted->change(h);
        }
        zwlr_output_configuration_v1_apply(config);
        // Round trips continue until an answer arrives or the connection fails.
        while (answer == waiting && connection.roundtrip()) {
        }
        zwlr_output_configuration_v1_destroy(config);
        // The new state follows the answer: read it before anyone asks.
        connection.roundtrip();
        if (answer == succeeded) return true;
        // Failure, or a lost connection with no answer, ends at once. Only cancellation retries,
        // after 50 ms of dispatching to take in the new state.
        if (answer != cancelled) return false;
        connection.dispatchFor(0.05);
    }
    return false;
}

} // namespace hb
