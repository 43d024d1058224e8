// SPDX-License-Identifier: GPL-3.0-or-later
// Time from a "move" line on hostbridge's standard input to the XTest call that moves
// the pointer, on a real X server: the command reader thread, the main loop, the
// command layer, the pointer logic and the X11 event sink, as in hostbridge.
//
//   move_latency_bench [count]
//
// Uses the X server named by DISPLAY, or starts an Xvfb of its own. Prints the median,
// the 99th percentile and the largest of `count` moves (default 5000), sent one at a
// time so each is measured unqueued.
#include "displays/display_list.h"
#include "input/pointer.h"
#include "platform/desktop.h"
#include "runtime/command_reader.h"
#include "runtime/commands.h"
#include "runtime/main_loop.h"
#include "runtime/no_operations.h"
#include "runtime/serial_queue.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

// Forwards to the real sink and notes when each move has been handed to X.
class TimingSink final : public hb::EventSink {
public:
    explicit TimingSink(hb::EventSink& inner, size_t count) : inner_(inner) { posted.resize(count); }
    bool post(const hb::InputEvent& e) override {
        bool ok = inner_.post(e);
        if (e.type == hb::eventtype::mouseMoved) {
            size_t n = done.load();
            if (n < posted.size()) posted[n] = Steady::now();
            done.store(n + 1);
        }
        return ok;
    }
    hb::Point cursor() override { return inner_.cursor(); }
    double doubleClickInterval() override { return inner_.doubleClickInterval(); }
    void pause(double s) override { inner_.pause(s); }
    bool canNotifyDock() override { return inner_.canNotifyDock(); }
    void notifyDock(const std::string& n) override { inner_.notifyDock(n); }
    void openApplication(const std::string& p) override { inner_.openApplication(p); }

    std::vector<Steady::time_point> posted;
    std::atomic<size_t> done{0};

private:
    hb::EventSink& inner_;
};

// Xvfb picks a free display number itself and tells it through -displayfd.
pid_t startXvfb(std::string& name) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!freopen("/dev/null", "w", stderr)) _exit(127);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        return -1;
    }
    name = ":" + number;
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    size_t count = argc > 1 ? size_t(std::max(10, std::atoi(argv[1]))) : 5000;
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    pid_t xvfb = -1;
    if (display.empty()) {
        xvfb = startXvfb(display);
        if (xvfb < 0) {
            std::fprintf(stderr, "move_latency_bench: no X server (set DISPLAY or install Xvfb)\n");
            return 1;
        }
    }

    hb::SystemClock clock;
    hb::MainLoop mainLoop(clock);
    hb::SerialQueue background("background", clock);
    hb::Runtime runtime{mainLoop, background, clock, [&clock](const std::string& label) -> std::unique_ptr<hb::Queue> {
                            return std::make_unique<hb::SerialQueue>(label, clock);
                        }};
    hb::Environment env({{"DISPLAY", display}});
    std::string whyNot;
    auto desktop = hb::makeX11Desktop(runtime, env, whyNot);
    if (!desktop) {
        std::fprintf(stderr, "move_latency_bench: %s\n", whyNot.c_str());
        if (xvfb > 0) kill(xvfb, SIGTERM);
        return 1;
    }
    TimingSink sink(*desktop->eventSink, count);
    struct NoOutput final : hb::Emitter {
        void emit(uint8_t, hb::Bytes) override {}
    } out;
    hb::SharedState state;
    hb::NoOperations none;
    hb::DisplayList displays(*desktop->displays, state, out, mainLoop);
    hb::Pointer pointer(sink, *desktop->displays, clock);
    hb::Operations ops{pointer, none, none, none, none, displays, none, none, none, none, none};
    hb::Commands commands(ops, state, mainLoop);

    int fds[2];
    if (pipe(fds) != 0) return 1;
    hb::CommandReader reader(fds[0], mainLoop, [&](const nlohmann::json& c) { commands.handle(c); },
                             [&] { mainLoop.stop(); });
    reader.start();

    std::vector<Steady::time_point> sent(count);
    std::thread writer([&] {
        for (size_t i = 0; i < count; ++i) {
            std::string line = std::string(R"({"t":"move","dx":)") + (i % 2 ? "-3" : "3") +
                               R"(,"dy":1,"q":)" + std::to_string(i) + "}\n";
            sent[i] = Steady::now();
            (void)!write(fds[1], line.data(), line.size());
            while (sink.done.load() <= i) std::this_thread::yield();
        }
        close(fds[1]);
    });
    mainLoop.run();
    writer.join();

    std::vector<double> micros;
    for (size_t i = 0; i < count; ++i)
        micros.push_back(std::chrono::duration<double, std::micro>(sink.posted[i] - sent[i]).count());
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    std::printf("move line to XTest call, %zu moves on %s: median %.1f us, p99 %.1f us, max %.1f us\n", count,
                display.c_str(), at(0.5), at(0.99), micros.back());

    desktop.reset();
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return 0;
}
