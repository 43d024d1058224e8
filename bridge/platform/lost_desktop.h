// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hb {

// Ends the process because the desktop went away (its compositor, X server or session
// bus): nothing this process holds describes the desktop any more, so no request may be
// answered from it. Writes `line` (one line, newline included) to standard error and
// ends with unavailableDesktopStatus, without destructors: worker threads still hold what
// they hold. Any thread; async-signal-safe.
[[noreturn]] void leaveForLostDesktop(const char* line);

} // namespace hb
