// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/private_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace halvek {

bool makePrivateFolders(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return false;
    fs::path current;
    for (const auto& part : fs::path(path)) {
        current /= part;
        if (::mkdir(current.c_str(), 0700) == 0) {
            // mkdir's mode passes through the umask; chmod's does not.
            ::chmod(current.c_str(), 0700);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    std::error_code ec;
    return fs::is_directory(path, ec);
}

} // namespace halvek
