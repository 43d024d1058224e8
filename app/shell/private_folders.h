// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folders for the user's own files (the log, the server's data).
#include <string>

namespace halvek {

// Creates `path` and every missing folder above it readable by the user alone (0700),
// whatever the umask; folders that exist already keep their permissions. False when
// `path` could not be made.
bool makePrivateFolders(const std::string& path);

} // namespace halvek
