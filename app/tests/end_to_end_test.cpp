// The whole chain: the built Halvek (offscreen) starts the reference server, which starts
// hostbridge on its in-memory desktop. Each run gets its own port, folders and bundle, and
// everything it started is killed when a test ends, also when it fails.

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

using namespace halvek::test;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for a real process or server, up to `seconds`; the condition is looked at every 20 ms.
bool waitFor(double seconds, const std::function<bool()>& condition) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

std::string readFile(const std::string& path) { return TempFolder::read(path); }

// Alive and not a zombie.
bool alive(pid_t pid) {
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) return false;
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

std::vector<pid_t> childrenOf(pid_t parent) {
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

std::string environOf(pid_t pid, const std::string& name) {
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

size_t count(const std::string& text, const std::string& what) {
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
std::pair<int, std::string> httpGet(int port, const std::string& path, const std::string& key) {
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
bool connectedTo(pid_t pid, int port) {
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

std::string nodeExecutable() {
    const char* path = getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = dir + "/node";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// A standalone bundle around the built programs and this checkout's server, its own
// folders, and the running Halvek.
class Chain {
public:
    Chain() {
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
        std::filesystem::create_directories(dir / "run");
        std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = dir / "Halvek.app/Contents/MacOS/Halvek";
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
    std::string log;
    pid_t halvek = 0;
    std::vector<pid_t> started;
};

bool haveChain() {
    return std::filesystem::exists(std::string(CHECKOUT_DIR) + "/server/mac/server.js") && !nodeExecutable().empty();
}

} // namespace

TEST(EndToEnd, halvekRunsTheServerWhichRunsHostbridgeAndQuittingEndsBoth) {
    if (!haveChain()) GTEST_SKIP() << "needs server/mac/server.js and Node.js";
    int port = Listener().port;
    Chain chain;
    chain.start(port);

    ASSERT_TRUE(waitFor(30, [&] { return chain.logText().find("Halvek is running") != std::string::npos; }))
        << "log:\n" << chain.logText() << "\nstderr:\n" << readFile(chain.dir / "halvek.err");
    pid_t server = chain.server();
    ASSERT_GT(server, 0);
    chain.started.push_back(server);
    pid_t bridge = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        auto kids = childrenOf(server);
        bridge = kids.empty() ? 0 : kids[0];
        return bridge > 0;
    }));
    chain.started.push_back(bridge);
    EXPECT_NE(readFile("/proc/" + std::to_string(bridge) + "/cmdline").find("hostbridge"), std::string::npos);

    // The server got the per-run key from Halvek and answers only with it.
    std::string key = environOf(server, "OSTRANE_CONTROL");
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(environOf(server, "OSTRANE_HELPER"), chain.dir / "Halvek.app/Contents/MacOS/hostbridge");
    EXPECT_EQ(environOf(server, "OSTRANE_DATA"), chain.dir / "data/Halvek");
    EXPECT_EQ(environOf(server, "OSTRANE_VERSION"), "9.9.9");
    EXPECT_EQ(httpGet(port, "/host/state", "").first, 403);
    EXPECT_EQ(httpGet(port, "/host/state", std::string(64, '0')).first, 403);
    auto [status, body] = httpGet(port, "/host/state", key);
    ASSERT_EQ(status, 200) << body;
    auto state = nlohmann::json::parse(body, nullptr, false);
    ASSERT_TRUE(state.is_object()) << body;
    ASSERT_TRUE(state.contains("permissions")) << body;
    EXPECT_TRUE(state["permissions"]["ax"].is_boolean());
    EXPECT_EQ(state["port"], port);

    // Killed, the server is started again by Halvek; its hostbridge ends with it.
    ::kill(server, SIGKILL);
    EXPECT_TRUE(waitFor(10, [&] { return !alive(bridge); }));
    ASSERT_TRUE(waitFor(30, [&] { return count(chain.logText(), "Halvek is running") == 2; })) << chain.logText();
    pid_t second = chain.server();
    ASSERT_GT(second, 0);
    EXPECT_NE(second, server);
    chain.started.push_back(second);
    pid_t secondBridge = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        auto kids = childrenOf(second);
        secondBridge = kids.empty() ? 0 : kids[0];
        return secondBridge > 0;
    }));
    chain.started.push_back(secondBridge);
    EXPECT_EQ(environOf(second, "OSTRANE_CONTROL"), key);  // one key per run of Halvek

    // Quitting Halvek ends the server, and the server's end ends hostbridge.
    ::kill(chain.halvek, SIGTERM);
    int exitStatus = -1;
    ASSERT_TRUE(waitFor(15, [&] { return waitpid(chain.halvek, &exitStatus, WNOHANG) == chain.halvek; }));
    chain.halvek = 0;
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << exitStatus;
    EXPECT_TRUE(waitFor(15, [&] { return !alive(second); }));
    EXPECT_TRUE(waitFor(15, [&] { return !alive(secondBridge); }));
}

TEST(EndToEnd, aServerThatKeepsFailingIsRestartedThreeTimesInARow) {
    if (!haveChain()) GTEST_SKIP() << "needs server/mac/server.js and Node.js";
    // The port is taken for the whole run: every server start fails by itself.
    Listener taken;
    ASSERT_GT(taken.port, 0);
    Chain chain;
    chain.start(taken.port);
    // The first start and three restarts, 3 s apart.
    ASSERT_TRUE(waitFor(40, [&] { return count(chain.logText(), "EADDRINUSE") >= 4; })) << chain.logText();
    // The automatic restarts stop there.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_EQ(count(chain.logText(), "EADDRINUSE"), 4u) << chain.logText();
    EXPECT_EQ(chain.server(), 0);
    EXPECT_EQ(count(chain.logText(), "Halvek is running"), 0u);
}

TEST(EndToEnd, withPortZeroHalvekTalksToThePortTheServerPicked) {
    if (!haveChain()) GTEST_SKIP() << "needs server/mac/server.js and Node.js";
    Chain chain;
    chain.start(0, false);  // the window is open and asks for the state every 1.5 s
    std::string running;
    ASSERT_TRUE(waitFor(30, [&] {
        std::string log = chain.logText();
        size_t at = log.find("Halvek is running at http://127.0.0.1:");
        if (at == std::string::npos || log.find('\n', at) == std::string::npos) return false;
        running = log.substr(at, log.find('\n', at) - at);
        return true;
    })) << chain.logText();
    int port = std::atoi(running.substr(running.rfind(':') + 1).c_str());
    ASSERT_GT(port, 0) << running;
    pid_t server = chain.server();
    ASSERT_GT(server, 0);
    chain.started.push_back(server);
    for (pid_t child : childrenOf(server)) chain.started.push_back(child);
    EXPECT_TRUE(waitFor(10, [&] { return connectedTo(chain.halvek, port); })) << "Halvek never reached port " << port;
}

TEST(EndToEnd, aKilledHalvekTakesItsServerAndHostbridgeWithIt) {
    if (!haveChain()) GTEST_SKIP() << "needs server/mac/server.js and Node.js";
    int port = Listener().port;
    Chain chain;
    chain.start(port);
    ASSERT_TRUE(waitFor(30, [&] { return chain.logText().find("Halvek is running") != std::string::npos; }))
        << chain.logText();
    pid_t server = chain.server();
    ASSERT_GT(server, 0);
    chain.started.push_back(server);
    pid_t bridge = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        auto kids = childrenOf(server);
        bridge = kids.empty() ? 0 : kids[0];
        return bridge > 0;
    }));
    chain.started.push_back(bridge);

    // SIGKILL: Halvek closes nothing and signals nothing; only its end of the pipe goes.
    ::kill(chain.halvek, SIGKILL);
    waitpid(chain.halvek, nullptr, 0);
    chain.halvek = 0;
    EXPECT_TRUE(waitFor(10, [&] { return !alive(server); })) << "the server outlived Halvek";
    EXPECT_TRUE(waitFor(10, [&] { return !alive(bridge); })) << "hostbridge outlived Halvek";
    EXPECT_GT(Listener(port).fd, -1) << "the port is free for the next Halvek";
}
