// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/desktop_entries.h"
#include "platform/linux/desktop_entry.h"
#include "runtime/queue.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hb {

// Starts a desktop entry's Exec without a shell, detached from our session, signals
// and pipes (a terminal entry inside x-terminal-emulator). Its process id, or nothing
// when it has no command or could not start.
std::optional<pid_t> launchDesktopEntry(const DesktopEntry& entry, const DesktopEntries& entries);

// Starts the desktop entry at `path` as above and collects the process when it ends, so it
// leaves no zombie, then runs `ended(pid)` on `main`. Gives the process id and the entry's
// id (its id in `entries` where it is listed), or nothing when nothing was started.
struct LaunchedEntry {
    pid_t pid;
    std::string id;
};
std::optional<LaunchedEntry> launchAndCollect(const std::string& path, const DesktopEntries& entries, Queue& main,
                                              std::function<void(pid_t)> ended = {});

// String lists and strings from GSettings, only where the schema is installed (asking
// for a missing schema aborts the process).
std::vector<std::string> settingStrings(const char* schemaId, const char* key, bool list);

// The file name of a process's program, empty when it cannot be read.
std::string programOf(pid_t pid);
// Interpreters say nothing about which application runs in them.
bool isInterpreter(const std::string& program);
// The entry whose program the process runs; none for an interpreter or a process that
// cannot be read.
std::optional<DesktopEntry> entryOfProcess(const DesktopEntries& entries, pid_t pid);

} // namespace hb
