// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/mutter_session.h"

#include "support/x_server.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace hbtest {

namespace {
// Wraps a string in single quotes for sh, turning each embedded quote into '\'' (close the quote,
// an escaped quote, reopen), so it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
} // namespace

// Starts the bus, PipeWire, WirePlumber and mutter in that order, each needing the ones before it;
// any failure sets problem_ and returns with ready_ false, leaving the programs started so far to
// the destructor.
MutterSession::MutterSession(int width, int height, bool logicalLayout) {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/hbtest-mutter-XXXXXX";
    if (!mkdtemp(pattern)) {
        problem_ = "no temporary folder";
        return;
    }
    dir_ = pattern;
    wayland_ = "wayland-hbtest";
    // Every folder points into the temporary directory, so nothing in the user's home, config or
    // runtime folders is touched.
    std::map<std::string, std::optional<std::string>> base = {
        {"XDG_RUNTIME_DIR", dir_}, {"HOME", dir_}, {"XDG_CONFIG_HOME", dir_ + "/config"},
        {"XDG_DATA_HOME", dir_ + "/data"}, {"XDG_STATE_HOME", dir_ + "/state"}, {"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt}, {"XDG_SESSION_TYPE", std::nullopt},
        {"GSETTINGS_BACKEND", "memory"}, {"NO_AT_BRIDGE", "1"}};

    // env has no DBUS_SESSION_BUS_ADDRESS yet; it is added once the bus has printed its address.
    auto env = base;
    // What the bus gives the programs it starts on demand (the desktop portal).
    auto busEnv = base;
    // The display name is fixed in advance, so programs the bus starts on demand can reach mutter
    // even though mutter does not exist yet when the bus starts.
    busEnv["WAYLAND_DISPLAY"] = wayland_;
    busEnv["XDG_CURRENT_DESKTOP"] = "GNOME";
    dbus_ = std::make_unique<ChildProgram>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                                 "--address=unix:path=" + dir_ + "/bus"},
        busEnv);
    // --print-address=1 makes dbus-daemon write its address on standard output; this waits up to
    // 10 seconds for that line.
    auto address = dbus_->readLine(10);
    if (!address || address->empty()) {
        problem_ = "dbus-daemon did not start";
        return;
    }
    bus_ = *address;
    env["DBUS_SESSION_BUS_ADDRESS"] = bus_;
    pipewire_ = std::make_unique<ChildProgram>(std::vector<std::string>{"pipewire"}, env);
    // Polls for the pipewire-0 socket every 25 ms, up to 200 times, about 5 seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(dir_ + "/pipewire-0"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (!std::filesystem::exists(dir_ + "/pipewire-0")) {
        problem_ = "pipewire did not start";
        return;
    }
    // WirePlumber is not waited for; only mutter's names on the bus are checked afterwards.
    wireplumber_ = std::make_unique<ChildProgram>(std::vector<std::string>{"wireplumber"}, env);
    auto mutterEnv = env;
    if (logicalLayout) {
        // Mutter reads its experimental features at start, from settings kept in a file here.
        std::filesystem::create_directories(dir_ + "/config/glib-2.0/settings");
        std::ofstream(dir_ + "/config/glib-2.0/settings/keyfile")
            << "[org/gnome/mutter]\nexperimental-features=['scale-monitor-framebuffer']\n";
        // Only mutter switches to the keyfile backend so it reads the file just written; the other
        // programs keep the memory backend.
        mutterEnv["GSETTINGS_BACKEND"] = "keyfile";
    }
    mutter_ = std::make_unique<ChildProgram>(
        std::vector<std::string>{"mutter", "--headless", "--virtual-monitor",
                                 std::to_string(width) + "x" + std::to_string(height), "--wayland", "--no-x11",
                                 "--wayland-display", wayland_},
        mutterEnv);
    // Waits up to 60 seconds, ending early if mutter exits.
    if (!waitForNames(60)) {
        problem_ = "mutter's names did not appear on the bus";
        return;
    }
    ready_ = true;
}

// Resets in the reverse of start order, so mutter goes before the PipeWire and bus it uses.
MutterSession::~MutterSession() {
    mutter_.reset();
    wireplumber_.reset();
    pipewire_.reset();
    dbus_.reset();
    if (dir_.empty()) return;
    // The document portal's mount inside goes a moment after its program ended.
    for (int i = 0; i < 40; ++i) {
        std::error_code failed;
        std::filesystem::remove_all(dir_, failed);
        if (!failed) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Unlike the environment the constructor builds, this one gives WAYLAND_DISPLAY and
// XDG_SESSION_TYPE values, as a client needs them.
std::map<std::string, std::optional<std::string>> MutterSession::environment() const {
    return {{"XDG_RUNTIME_DIR", dir_},
            {"DBUS_SESSION_BUS_ADDRESS", bus_},
            {"WAYLAND_DISPLAY", wayland_},
            {"XDG_CURRENT_DESKTOP", "GNOME"},
            {"XDG_SESSION_TYPE", "wayland"},
            {"HOME", dir_},
            {"DISPLAY", std::nullopt}};
}

std::string MutterSession::run(const std::string& command) const {
    // Entries without a value are skipped below, so DISPLAY is removed with env -u instead; every
    // value is quoted so spaces or quotes in a path survive the shell.
    std::string prefix = "env -u DISPLAY";
    for (auto& [k, v] : environment())
        if (v) prefix += " " + k + "=" + shellQuote(*v);
    return commandOutput(prefix + " sh -c " + shellQuote(command));
}

// A negative pid signals the whole process group, so anything the program started dies with it.
void MutterSession::kill(std::unique_ptr<ChildProgram>& program) {
    if (!program) return;
    ::kill(-program->pid(), SIGKILL);
    program.reset(); // reaps it
}

bool MutterSession::waitForNames(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // A dead mutter fails at once instead of waiting out the deadline.
        if (!mutter_->running()) return false;
        // Each query has its own 5 second limit, so a hung bus cannot hold the loop more than that
        // past the deadline.
        std::string names =
            run("timeout 5 gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus "
                "-m org.freedesktop.DBus.ListNames 2>/dev/null");
        // The quotes around each name make the match exact, so a longer name with the same
        // beginning is not mistaken for it.
        if (names.find("'org.gnome.Mutter.ScreenCast'") != std::string::npos &&
            names.find("'org.gnome.Mutter.RemoteDesktop'") != std::string::npos &&
            names.find("'org.gnome.Mutter.DisplayConfig'") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// TEST_TOOLS_DIR is a macro from the build naming the folder of the witness binary.
GnomeWitness::GnomeWitness(const MutterSession& session)
    : program_({std::string(TEST_TOOLS_DIR) + "/gnome_witness"}, session.environment()) {}

// A focus line that came before ready was passed over into seen by waitForPrefix, so seen is
// searched before waiting again; the check there is for the exact line focus, the wait for any
// line starting with it.
bool GnomeWitness::ready(double seconds) {
    if (!waitForPrefix("ready", seconds)) return false;
    for (auto& line : seen)
        if (line == "focus") return true;
    return waitForPrefix("focus", seconds).has_value();
}

// Each read gets what is left of the overall deadline, so many passed-over lines cannot stretch
// the wait; a failed read gives nullopt, and the matching line is returned without going into
// seen.
std::optional<std::string> GnomeWitness::waitFor(const std::function<bool(const std::string&)>& match,
                                                 double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return std::nullopt;
        auto line = program_.readLine(left);
        if (!line) return std::nullopt;
        if (match(*line)) return line;
        seen.push_back(*line);
    }
}

std::optional<std::string> GnomeWitness::waitForPrefix(const std::string& prefix, double seconds) {
    // rfind starting at position 0 can only match at the start, which makes this a starts-with
    // test.
    return waitFor([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, seconds);
}

} // namespace hbtest
