// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace halvek {

// Opening things with the desktop's default handlers. Main thread only.
class Workspace {
public:
    virtual ~Workspace() = default;
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool openFile(const std::string& path) = 0;
};

} // namespace halvek
