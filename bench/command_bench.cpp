// SPDX-License-Identifier: GPL-3.0-or-later
// Command throughput: splitting and parsing "move" lines and dispatching them through
// Commands::handle into the real pointer code and the sim event sink, as the reader
// thread and the main loop do for every pointer move.
#include "input/pointer.h"
#include "platform/sim/sim_displays.h"
#include "platform/sim/sim_event_sink.h"
#include "runtime/command_reader.h"
#include "runtime/commands.h"
#include "runtime/manual_loop.h"
#include "runtime/no_operations.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string moveLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "{\"t\":\"move\",\"dx\":" + std::to_string(i % 7 - 3) + ".5,\"dy\":" + std::to_string(i % 5 - 2) +
                ",\"q\":" + std::to_string(i) + ",\"o\":12}\n";
    return text;
}

void BM_ParseAndHandleMoves(benchmark::State& state) {
    const int lines = 1000;
    const std::string text = moveLines(lines);
    hb::ManualLoop loop;
    hb::NoOperations none;
    hb::SimDisplays displays;
    hb::SimEventSink sink;
    hb::Pointer pointer(sink, displays, loop.clock());
    hb::SharedState shared;
    hb::Operations ops{pointer, none, none, none, none, none, none, none, none, none, none};
    hb::Commands commands(ops, shared, loop.main());
    std::string partial;
    std::vector<nlohmann::json> batch;
    batch.reserve(lines);
    for (auto _ : state) {
        // the reader's 64 KB chunks
        for (size_t at = 0; at < text.size(); at += 65536) {
            hb::CommandReader::split(text.data() + at, std::min<size_t>(65536, text.size() - at), partial, batch);
            for (const auto& command : batch) commands.handle(command);
            batch.clear();
        }
        sink.events.clear(); // the log would otherwise grow for the whole run
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ParseAndHandleMoves);

} // namespace

BENCHMARK_MAIN();
