// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/workspace.h"

namespace halvek {

// Opens addresses and files with the desktop's default handlers (xdg-open underneath).
class QtWorkspace final : public Workspace {
public:
    bool openUrl(const std::string& url) override;
    bool openFile(const std::string& path) override;
};

} // namespace halvek
