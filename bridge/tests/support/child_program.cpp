// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/child_program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX keeps the current environment in environ; mergedEnvironment copies it.
extern char** environ;

namespace hbtest {

namespace {
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// This works like environmentWith: inherited names are split at the first '=', `env` overrides
// them or erases names set to std::nullopt, and the result comes out sorted by name.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::optional<std::string>>& env) {
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e)
        if (const char* eq = std::strchr(*e, '=')) merged[std::string(const_cast<const char*>(*e), eq)] = eq + 1;
    for (auto& [k, v] : env) {
        if (v) merged[k] = *v;
        else merged.erase(k);
    }
    std::vector<std::string> out;
    for (auto& [k, v] : merged) out.push_back(k + "=" + v);
    return out;
}

// SIGTERM goes to the whole group (-pid), and the leader gets 100 × 20 ms = 2 s to exit. Once it
// is reaped, SIGKILL still goes to the group for members it started. If it never exits, the group
// is killed and the leader reaped with a blocking wait.
void endGroup(pid_t pid) {
    kill(-pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL); // what it started may linger in the group
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
} // namespace

ChildProgram::ChildProgram(std::vector<std::string> argv, std::map<std::string, std::optional<std::string>> env) {
    int inPipe[2], outPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    auto strings = mergedEnvironment(env);
    std::vector<char*> envp;
    for (auto& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // Both child and parent call setpgid, so the group exists whichever runs first. A
        // kill(-pid) from the destructor therefore always has a group to reach.
        setpgid(0, 0);
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        int null = open("/dev/null", O_WRONLY);
        // getenv reads the environment inherited from the test, not `env`. Any value of
        // HBTEST_CHILD_STDERR, even an empty one, keeps standard error visible.
        if (!getenv("HBTEST_CHILD_STDERR")) dup2(null, 2);
        // A blocked-signal mask survives exec, so it is cleared so that endGroup's SIGTERM takes
        // effect.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    setpgid(pid_, pid_);
    close(inPipe[0]);
    close(outPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
}

ChildProgram::~ChildProgram() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    // The group is ended even when the leader has already exited, so programs it started do not
    // outlive the test.
    if (pid_ > 0) endGroup(pid_);
}

void ChildProgram::writeLine(const std::string& line) {
    std::string bytes = line + "\n";
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("write to child failed");
        done += size_t(n);
    }
}

// A complete buffered line is returned first, without its '\n'. At end of file or on a read error,
// a trailing partial line is never returned. A poll timeout rounded down to 0 ms gets +1 ms.
std::optional<std::string> ChildProgram::readLine(double seconds) {
    double deadline = now() + seconds;
    for (;;) {
        if (size_t nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        double left = deadline - now();
        if (left <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, int(left * 1000) + 1) <= 0) continue;
        char chunk[4096];
        ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, size_t(n));
    }
}

// A line matches when it starts with `prefix` (rfind at position 0). Lines read before it are
// discarded, and all reads share one deadline.
std::optional<std::string> ChildProgram::waitForLine(const std::string& prefix, double seconds) {
    double deadline = now() + seconds;
    while (now() < deadline) {
        auto line = readLine(deadline - now());
        if (!line) return std::nullopt;
        if (line->rfind(prefix, 0) == 0) return line;
    }
    return std::nullopt;
}

// WNOHANG returns 0 only while the child is alive and unreaped. Once this call reaps it, later
// calls return false too.
bool ChildProgram::running() { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

// dbus-launch prints shell lines such as NAME='value'; the address is the text between the quote
// after "=" and the next quote. The pid comes from the text after the 21 characters of
// "DBUS_SESSION_BUS_PID=". If popen fails, the address stays empty and the pid -1, so running() is
// false.
SessionBus::SessionBus(const std::string& display) {
    std::string command = "DISPLAY=" + display + " dbus-launch --sh-syntax 2>/dev/null";
    FILE* f = popen(command.c_str(), "r");
    if (!f) return;
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        std::string s(line);
        auto value = [&](const std::string& key) -> std::optional<std::string> {
            if (s.rfind(key + "='", 0) != 0) return std::nullopt;
            size_t end = s.find('\'', key.size() + 2);
            return s.substr(key.size() + 2, end - key.size() - 2);
        };
        if (auto a = value("DBUS_SESSION_BUS_ADDRESS")) address_ = *a;
        if (s.rfind("DBUS_SESSION_BUS_PID=", 0) == 0) pid_ = pid_t(std::atoi(s.c_str() + 21));
    }
    pclose(f);
}

SessionBus::~SessionBus() {
    // Only the daemon dbus-launch reported is signalled. It is not this process's child, so
    // nothing reaps it here.
    if (pid_ > 0) kill(pid_, SIGTERM);
}

} // namespace hbtest
