// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bridge_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX keeps the current environment in environ; environmentWith copies it.
extern char** environ;

namespace hbtest {

namespace {
// Seconds on the steady clock serve for every deadline here, so changes to the wall clock do not
// shorten or lengthen a wait.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Each NAME=value is split at its first '=', and entries without '=' are skipped. `env` then sets
// or, for std::nullopt, erases names. The result is sorted by name. For example, PATH=/bin with
// {DISPLAY: nullopt, X: "1"} gives ["PATH=/bin", "X=1"], and DISPLAY is absent even if it was set.
std::vector<std::string> environmentWith(const Env& env) {
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq) merged[std::string(const_cast<const char*>(*e), eq)] = eq + 1;
    }
    for (auto& [k, v] : env) {
        if (v) merged[k] = *v;
        else merged.erase(k);
    }
    std::vector<std::string> strings;
    for (auto& [k, v] : merged) strings.push_back(k + "=" + v);
    return strings;
}

BridgeProcess::BridgeProcess(Env env, std::string path, const std::string& errorsTo) {
    int inPipe[2], outPipe[2];
    // O_CLOEXEC keeps the test's pipe ends out of the executed bridge. dup2 onto 0 and 1 clears
    // that flag, so the child's copies survive execve.
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // envp points into `strings`, which stays alive until execve in the child. Building it before
    // fork leaves the child only dup2, open, sigprocmask and execve to do.
    std::vector<std::string> strings = environmentWith(env);
    std::vector<char*> envp;
    for (auto& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        // With no `errorsTo`, or when the file cannot be opened, the child keeps the test's
        // standard error.
        if (!errorsTo.empty()) {
            int err = open(errorsTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (err >= 0) dup2(err, 2);
        }
        // A blocked-signal mask survives execve. It is cleared so that signals sent by the signal
        // tests reach the bridge.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char* argv[] = {path.data(), nullptr};
        execve(path.c_str(), argv, envp.data());
        // When execve fails, the child ends with 127. _exit skips the copied parent's atexit
        // handlers and buffered output.
        _exit(127);
    }
    // Closing the parent's copies of the child's ends lets end of file reach us when the child
    // ends, and lets the child see end of input once in_ is closed.
    close(inPipe[0]);
    close(outPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
}

BridgeProcess::~BridgeProcess() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    // Only a child whose status wait() never collected is killed, and then reaped so it leaves no
    // zombie.
    if (!status_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// Short writes are continued and EINTR is retried; any other write error throws. A large burst
// blocks here until the bridge reads it.
void BridgeProcess::sendRaw(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("write to hostbridge failed");
        }
        done += size_t(n);
    }
}

void BridgeProcess::send(const std::string& line) { sendRaw(line + "\n"); }

// Setting the descriptor to -1 makes later calls and the destructor skip the close.
void BridgeProcess::closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
}

void BridgeProcess::closeOutput() {
    if (out_ >= 0) close(out_);
    out_ = -1;
}

// Each read gets only the time left. The loop stops at the first time-out or at end of output.
// Frames of other types are dropped.
std::vector<Frame> BridgeProcess::framesFor(double seconds, uint8_t type) {
    std::vector<Frame> frames;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        auto f = read(std::max(0.0, left));
        if (!f) break;
        if (f->type == type) frames.push_back(*f);
    }
    return frames;
}

// A complete buffered frame is returned first, even after closeOutput. The poll timeout adds 1 ms
// so rounding down never gives 0: 0.0004 s left becomes 1 ms. A poll result of 0 or -1 loops back
// to the deadline check.
std::optional<Frame> BridgeProcess::read(double seconds) {
    double deadline = now() + seconds;
    for (;;) {
        if (auto frame = parser_.next()) return frame;
        if (out_ < 0) return std::nullopt;
        double left = deadline - now();
        if (left <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        int r = poll(&p, 1, int(left * 1000) + 1);
        if (r <= 0) continue;
        uint8_t buffer[1 << 16];
        ssize_t n = ::read(out_, buffer, sizeof buffer);
        // On end of file or a read error, the result is whatever complete frame is still buffered,
        // or nothing.
        if (n <= 0) return parser_.next();
        parser_.feed(buffer, size_t(n));
    }
}

// Frames that do not match are discarded. All reads share one deadline.
std::optional<Frame> BridgeProcess::waitFrame(const std::function<bool(const Frame&)>& match, double seconds) {
    double deadline = now() + seconds;
    while (now() < deadline) {
        auto frame = read(deadline - now());
        if (!frame) return std::nullopt;
        if (match(*frame)) return frame;
    }
    return std::nullopt;
}

std::optional<nlohmann::json> BridgeProcess::waitFor(const std::string& t, double seconds) {
    auto frame = waitFrame([&](const Frame& f) { return f.isMessage(t); }, seconds);
    if (!frame) return std::nullopt;
    return frame->json();
}

// The status is kept, so later calls and the destructor do not wait on the reaped pid again. The
// child is polled every 5 ms with WNOHANG.
std::optional<int> BridgeProcess::wait(double seconds) {
    if (status_) return status_;
    double deadline = now() + seconds;
    while (now() < deadline) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            status_ = status;
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

void BridgeProcess::signal(int sig) { kill(pid_, sig); }

BridgeRun runBridgeToEnd(const Env& env, bool terminal, double seconds) {
    std::vector<std::string> strings = environmentWith(env);
    std::vector<char*> envp;
    for (auto& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);

    int inPipe[2], errPipe[2], outPipe[2] = {-1, -1};
    // outPipe starts at -1 because in terminal mode its ends come from the pseudo-terminal, not
    // pipe2.
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::string terminalName;
    if (terminal) {
        // The master end is read by the test, and the slave end becomes the child's standard
        // output. O_NOCTTY keeps it from becoming a controlling terminal. Raw mode stops the
        // terminal from rewriting output bytes, such as "\n" into "\r\n".
        outPipe[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (outPipe[0] < 0 || grantpt(outPipe[0]) != 0 || unlockpt(outPipe[0]) != 0) throw std::runtime_error("pty");
        terminalName = ptsname(outPipe[0]);
        outPipe[1] = open(terminalName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (outPipe[1] < 0) throw std::runtime_error("pty");
        termios raw{};
        tcgetattr(outPipe[1], &raw);
        cfmakeraw(&raw);
        tcsetattr(outPipe[1], TCSANOW, &raw);
    } else if (pipe2(outPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }

    std::string path = HOSTBRIDGE_PATH;
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char* argv[] = {path.data(), nullptr};
        execve(path.c_str(), argv, envp.data());
        _exit(127);
    }
    close(inPipe[0]);
    // Closing the write end at once puts the child's standard input at end of file before it
    // starts reading.
    close(inPipe[1]);
    close(outPipe[1]);
    close(errPipe[1]);

    BridgeRun run;
    FrameParser parser;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    double deadline = now() + seconds;
    // A pseudo-terminal reports EIO, not end of file, once the last writer is gone.
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && now() < deadline) {
        if (poll(fds, 2, int((deadline - now()) * 1000) + 1) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents) continue;
            char buffer[1 << 16];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // End of file, or EIO from a pseudo-terminal, closes that descriptor. Setting it to -1
            // makes poll ignore it and ends the loop once both are done.
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
            } else if (i == 1) {
                run.errors.append(buffer, size_t(n));
            } else if (!terminal) {
                parser.feed(reinterpret_cast<uint8_t*>(buffer), size_t(n));
            }
        }
    }
    for (auto& p : fds)
        if (p.fd >= 0) close(p.fd);
    while (auto frame = parser.next()) run.frames.push_back(*frame);
    // Reaping uses what is left of the same deadline. If output lasted until the deadline, this
    // loop is skipped, and the child is killed with its status left empty.
    while (now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            run.status = status;
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return run;
}

} // namespace hbtest
