#pragma once

#include "platform/linux/desktop_entries.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace hb {

// Starts the desktop entry at `path` without a shell, detached from our session,
// signals and pipes; a program for a terminal inside the system's terminal emulator,
// or not at all. The started process's id, or nothing when nothing was started.
// The caller collects the process when it ends.
std::optional<pid_t> launchDesktopEntry(const std::string& path, const DesktopEntries& entries);

} // namespace hb
