// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/main_loop.h"

#include "runtime/sync_call.h"

namespace hb {

void MainLoop::sync(Job job) { runAndWait(*this, std::move(job)); }

} // namespace hb
