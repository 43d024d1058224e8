// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/x_witness.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace hbtest {

namespace {
// Monotonic seconds as a double. Only differences are used, to build deadlines.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Both pipes are close-on-exec, but dup2 clears that flag on descriptors 0 and 1, so only the
// child's standard input and output survive exec. Standard error is inherited.
XWitness::XWitness(const XServer& server) {
    int inPipe[2], outPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::string display = server.name();
    std::string path = std::string(TEST_TOOLS_DIR) + "/x_witness";
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        setenv("DISPLAY", display.c_str(), 1);
        sigset_t none;
        sigemptyset(&none);
        // A signal mask survives exec, so the child gets an empty one whatever the test process
        // blocks.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execl(path.c_str(), path.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    // Nothing is written to in_. Closing it in the destructor gives the child end of file.
    in_ = inPipe[1];
    out_ = outPipe[0];
}

// Allows about 1 s, 100 polls at 10 ms, for the child to exit after its input closes, then kills
// it.
XWitness::~XWitness() {
    if (in_ >= 0) close(in_); // ends it
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            usleep(10000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// Returns a complete buffered line first. Otherwise it waits on the pipe until the deadline, and a
// partial line stays in buffer_ for later calls. End of file or a read error gives nothing.
std::optional<std::string> XWitness::nextLine(double seconds) {
    double deadline = now() + seconds;
    for (;;) {
        auto end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        double left = deadline - now();
        if (left <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // The +1 keeps a remainder below 1 ms from becoming a zero timeout. A timeout or
        // interruption loops back to the deadline check.
        if (poll(&p, 1, int(left * 1000) + 1) <= 0) continue;
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, size_t(n));
    }
}

bool XWitness::ready(double seconds) {
    return waitFor([](const std::string& l) { return l == "ready"; }, seconds).has_value();
}

// One deadline covers all lines. Every line read, including the matching one, is appended to seen.
std::optional<std::string> XWitness::waitFor(const std::function<bool(const std::string&)>& match, double seconds) {
    double deadline = now() + seconds;
    while (auto line = nextLine(std::max(0.0, deadline - now()))) {
        seen.push_back(*line);
        if (match(*line)) return line;
    }
    return std::nullopt;
}

std::optional<std::string> XWitness::waitForPrefix(const std::string& prefix, double seconds) {
    // rfind at position 0 only matches at the start, so this is a starts-with test.
    return waitFor([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, seconds);
}

std::vector<std::string> XWitness::collect(double seconds) {
    std::vector<std::string> lines;
    double deadline = now() + seconds;
    // Stops at the overall deadline or at end of file, not at a pause between lines.
    while (auto line = nextLine(std::max(0.0, deadline - now()))) {
        seen.push_back(*line);
        lines.push_back(*line);
    }
    return lines;
}

void XWitness::skipPending(double quiet) {
    // Keeps reading while lines arrive less than `quiet` seconds apart, then forgets them all.
    while (nextLine(quiet)) {
    }
    seen.clear();
}

} // namespace hbtest
