// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lost_desktop.h"

#include "platform/desktop.h"

#include <cstring>
#include <unistd.h>

namespace hb {

void leaveForLostDesktop(const char* line) {
    ssize_t ignored = write(STDERR_FILENO, line, std::strlen(line));
    (void)ignored;
    _exit(unavailableDesktopStatus);
}

} // namespace hb
