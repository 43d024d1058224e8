#include "platform/linux/desktop_launch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <vector>

extern char** environ;

namespace hb {

std::optional<pid_t> launchDesktopEntry(const std::string& path, const DesktopEntries& entries) {
    auto entry = DesktopEntry::load(path);
    auto argv = entry ? entry->commandLine() : std::nullopt;
    if (argv && entry->terminal) {
        // A program for a terminal runs inside the system's terminal emulator, or not at all.
        if (auto terminal = entries.findProgram("x-terminal-emulator")) {
            argv->insert(argv->begin(), {*terminal, "-e"});
        } else {
            argv.reset();
        }
    }
    if (!argv) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // None of our pipes: standard streams go to /dev/null, everything else is closed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!entry->workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, entry->workingDirectory.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // We block and ignore signals of our own; the application starts with the defaults,
    // in a session of its own so that ending us does not end it.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    std::vector<char*> args;
    for (auto& a : *argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) return pid;
    if (std::getenv("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: could not start %s: %s\n", args[0], std::strerror(rc));
    return std::nullopt;
}

} // namespace hb
