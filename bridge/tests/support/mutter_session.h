// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/child_program.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hbtest {

// A headless GNOME compositor for desktop tests: a private session bus, PipeWire with
// WirePlumber and mutter with one virtual monitor, all in a temporary runtime folder
// with a Wayland display name of its own. Ready once mutter's remote-desktop, screen-cast
// and display-config names are on the bus. The destructor stops everything, also when
// a test fails.
class MutterSession {
public:
    // With `logicalLayout`, mutter lays monitors out in logical pixels (its
    // scale-monitor-framebuffer feature), which fractional scales need.
    explicit MutterSession(int width = 1280, int height = 800, bool logicalLayout = false);
    ~MutterSession();
    MutterSession(const MutterSession&) = delete;
    MutterSession& operator=(const MutterSession&) = delete;

    bool running() const { return ready_; }
    // Why it is not running, for the test's message.
    const std::string& problem() const { return problem_; }
    // What a client of this compositor needs in its environment.
    std::map<std::string, std::optional<std::string>> environment() const;
    // Runs a shell command in that environment; its standard output.
    std::string run(const std::string& command) const;
    // Kills mutter, or the session bus, as a crash would, and waits until it is gone.
    void killCompositor() { kill(mutter_); }
    void killBus() { kill(dbus_); }

private:
    bool waitForNames(double seconds);
    static void kill(std::unique_ptr<ChildProgram>& program);

    std::string dir_;
    std::string bus_;
    std::string wayland_;
    bool ready_ = false;
    std::string problem_;
    // Stopped in reverse order: mutter first, the bus last.
    std::unique_ptr<ChildProgram> dbus_;
    std::unique_ptr<ChildProgram> pipewire_;
    std::unique_ptr<ChildProgram> wireplumber_;
    std::unique_ptr<ChildProgram> mutter_;
};

// The gnome_witness client (tests/tools/gnome_witness.c documents its lines): a
// fullscreen window that reports the input it receives. Stopped by the destructor.
class GnomeWitness {
public:
    explicit GnomeWitness(const MutterSession& session);

    // Waits for the window, then for the keyboard focus (which may come first).
    bool ready(double seconds = 20.0);
    void command(const std::string& line) { program_.writeLine(line); }
    // The first line that `match` accepts, keeping those passed over in `seen`.
    std::optional<std::string> waitFor(const std::function<bool(const std::string&)>& match, double seconds = 10.0);
    std::optional<std::string> waitForPrefix(const std::string& prefix, double seconds = 10.0);

    std::vector<std::string> seen;

private:
    ChildProgram program_;
};

} // namespace hbtest
