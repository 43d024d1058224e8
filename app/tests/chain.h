// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole chain for tests: the built Halvek (offscreen) starts the reference server, which
// starts hostbridge on its in-memory desktop. Each run gets its own port and folders, and
// everything it started is killed when a test ends, also when it fails.

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace halvek::test {


using Clock = std::chrono::steady_clock;

// Waits for a real process or server, up to `seconds`; the condition is looked at every 20 ms.
inline bool waitFor(double seconds, const std::function<bool()>& condition) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

inline std::string readFile(const std::string& path) { return TempFolder::read(path); }

// Alive and not a zombie.
inline bool alive(pid_t pid) {
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) return false;
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

inline std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> out;
    DIR* dir = opendir("/proc");
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        pid_t pid = atoi(e->d_name);
        if (pid <= 0) continue;
        std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state;
        pid_t ppid;
        rest >> state >> ppid;
        if (ppid == parent && state != 'Z') out.push_back(pid);
    }
    closedir(dir);
    return out;
}

inline std::string environOf(pid_t pid, const std::string& name) {
    std::string all = readFile("/proc/" + std::to_string(pid) + "/environ");
    std::string prefix = name + "=";
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        if (all.compare(start, prefix.size(), prefix) == 0) return all.substr(start + prefix.size(), end - start - prefix.size());
        start = end + 1;
    }
    return {};
}

inline size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A listening socket on 127.0.0.1; port 0 picks a free one.
struct Listener {
    int fd = -1;
    int port = 0;
    explicit Listener(int wanted = 0) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(wanted);
        if (bind(fd, (sockaddr*)&a, sizeof a) != 0 || listen(fd, 4) != 0) {
            ::close(fd);
            fd = -1;
            return;
        }
        socklen_t len = sizeof a;
        getsockname(fd, (sockaddr*)&a, &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() {
        if (fd >= 0) ::close(fd);
    }
};

// One HTTP GET to 127.0.0.1; gives the status and the body, status 0 when it failed.
inline std::pair<int, std::string> httpGet(int port, const std::string& path, const std::string& key) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    timeval timeout{4, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (connect(fd, (sockaddr*)&a, sizeof a) != 0) {
        ::close(fd);
        return {0, ""};
    }
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!key.empty()) request += "X-Ostrane-Control: " + key + "\r\n";
    request += "\r\n";
    ssize_t ignored = ::write(fd, request.data(), request.size());
    (void)ignored;
    std::string response;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) response.append(buffer, size_t(n));
    ::close(fd);
    if (response.compare(0, 9, "HTTP/1.1 ") != 0) return {0, ""};
    int status = std::atoi(response.c_str() + 9);
    size_t body = response.find("\r\n\r\n");
    std::string text = body == std::string::npos ? "" : response.substr(body + 4);
    if (response.find("chunked") != std::string::npos) {  // one chunk is all the server sends
        size_t lf = text.find("\r\n");
        size_t size = std::stoul(text.substr(0, lf), nullptr, 16);
        text = text.substr(lf + 2, size);
    }
    return {status, text};
}

// Whether `pid` holds a TCP connection to 127.0.0.1:port (from /proc: its socket inodes
// against the kernel's table of connections).
inline bool connectedTo(pid_t pid, int port) {
    std::set<std::string> inodes;
    std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* dir = opendir(fds.c_str())) {
        while (dirent* e = readdir(dir)) {
            char target[128];
            ssize_t n = readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            std::string link(target, size_t(n));
            if (link.rfind("socket:[", 0) == 0) inodes.insert(link.substr(8, link.size() - 9));
        }
        closedir(dir);
    }
    char remote[32];
    std::snprintf(remote, sizeof remote, "0100007F:%04X", port);
    std::istringstream table(readFile("/proc/net/tcp"));
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, peer, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> peer >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (peer == remote && state == "01" && inodes.count(inode)) return true;
    }
    return false;
}

inline std::string nodeExecutable() {
    const char* path = getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = dir + "/node";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// A Halvek to run with its own port and folders; the destructor ends all it started.
class Chain {
public:
    // A standalone bundle around the built programs and this checkout's server.
    Chain() {
        program = dir / "Halvek.app/Contents/MacOS/Halvek";
        std::string contents = dir / "Halvek.app/Contents";
        std::filesystem::create_directories(contents + "/MacOS");
        std::filesystem::create_directories(contents + "/Resources");
        std::filesystem::copy_file(HALVEK_PATH, contents + "/MacOS/Halvek");
        std::filesystem::create_symlink(HOSTBRIDGE_PATH, contents + "/MacOS/hostbridge");
        std::filesystem::create_symlink(nodeExecutable(), contents + "/MacOS/node");
        std::filesystem::create_directory_symlink(std::string(CHECKOUT_DIR) + "/server", contents + "/Resources/server");
        dir.write("Halvek.app/Contents/Resources/config.json", R"({"standalone": true})");
        dir.write("Halvek.app/Contents/Info.json", R"({"version": "9.9.9"})");
        log = dir / "state/Ostrane.log";
    }
    // An installed Halvek: `executable` is what the user starts.
    explicit Chain(std::string executable) : program(std::move(executable)) { log = dir / "state/Ostrane.log"; }
    ~Chain() {
        // Whatever still runs goes, children first so none is left behind.
        for (pid_t pid : started) if (alive(pid)) ::kill(pid, SIGKILL);
        if (halvek > 0) {
            for (pid_t child : descendants(halvek)) ::kill(child, SIGKILL);
            ::kill(halvek, SIGKILL);
            waitpid(halvek, nullptr, 0);
        }
    }

    // `login`: started as a login item, so no window opens by itself.
    void start(int port, bool login = true) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string s = *e;
            for (auto drop : {"DISPLAY=", "WAYLAND_DISPLAY=", "PORT=", "XDG_", "OSTRANE_", "HOSTBRIDGE_BACKEND="})
                if (s.rfind(drop, 0) == 0) s.clear();
            if (!s.empty()) env.push_back(s);
        }
        for (std::string s : std::vector<std::string>{"QT_QPA_PLATFORM=offscreen", "HOSTBRIDGE_BACKEND=sim", "PORT=" + std::to_string(port),
                              "XDG_STATE_HOME=" + (dir / "state"), "XDG_DATA_HOME=" + (dir / "data"),
                              "XDG_CONFIG_HOME=" + (dir / "config"), "XDG_RUNTIME_DIR=" + (dir / "run")})
            env.push_back(s);
        // A test's own variables replace those above ("QT_QPA_PLATFORM=" drops it).
        for (const std::string& own : environment) {
            std::string name = own.substr(0, own.find('=') + 1);
            std::erase_if(env, [&](const std::string& s) { return s.rfind(name, 0) == 0; });
            if (own.size() > name.size()) env.push_back(own);
        }
        std::filesystem::create_directories(dir / "run");
        std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string loginArgument = "--login";
        char* argv[] = {program.data(), login ? loginArgument.data() : nullptr, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, (dir / "halvek.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(posix_spawn(&halvek, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    std::string logText() const { return readFile(log); }

    // The server: Halvek's child running node.
    pid_t server() const {
        for (pid_t child : childrenOf(halvek))
            if (readFile("/proc/" + std::to_string(child) + "/cmdline").find("server.js") != std::string::npos) return child;
        return 0;
    }

    // The port of the first "Halvek is running at" line, 0 until one is whole: the server
    // picks a free one when started with port 0, so parallel tests never race for one.
    int runningPort() const {
        const std::string marker = "Halvek is running at http://127.0.0.1:";
        std::string text = logText();
        size_t at = text.find(marker);
        if (at == std::string::npos || text.find('\n', at) == std::string::npos) return 0;
        return std::atoi(text.c_str() + at + marker.size());
    }

    std::vector<pid_t> descendants(pid_t pid) const {
        std::vector<pid_t> out;
        for (pid_t child : childrenOf(pid)) {
            auto below = descendants(child);
            out.insert(out.end(), below.begin(), below.end());
            out.push_back(child);
        }
        return out;
    }

    TempFolder dir;
    std::string program;
    std::vector<std::string> environment;  // NAME=VALUE for Halvek, set before start
    std::string log;
    pid_t halvek = 0;
    std::vector<pid_t> started;
};

inline bool haveChain() {
    return std::filesystem::exists(std::string(CHECKOUT_DIR) + "/server/mac/server.js") && !nodeExecutable().empty();
}


}  // namespace halvek::test
