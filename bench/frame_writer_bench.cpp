// SPDX-License-Identifier: GPL-3.0-or-later
// Frame writer throughput into a pipe that another thread drains.
#include "runtime/frame_writer.h"
#include "runtime/serial_queue.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

void BM_FrameWriter(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        state.SkipWithError("pipe");
        return;
    }
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    std::thread drain([fd = fds[0]] {
        std::vector<char> buffer(1 << 20);
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
    });
    hb::SystemClock clock;
    {
        hb::SerialQueue out("out", clock);
        hb::FrameWriter writer(out, fds[1], [] {});
        const hb::Bytes payload(size, 0x5a);
        for (auto _ : state) {
            for (int i = 0; i < 64; ++i) writer.emit('V', payload);
            out.sync([] {});
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * 64 * int64_t(size + 5));
        state.SetItemsProcessed(int64_t(state.iterations()) * 64);
    }
    close(fds[1]);
    drain.join();
    close(fds[0]);
}
BENCHMARK(BM_FrameWriter)->Arg(1024)->Arg(1 << 20)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
