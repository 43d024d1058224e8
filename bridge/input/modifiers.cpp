// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/modifiers.h"

#include "platform/event_sink.h"

namespace hb {

uint64_t modifierFlags(const std::vector<std::string>& names) {
    uint64_t mask = 0;
    for (const std::string& name : names) {
        if (name == "cmd") mask |= eventflag::command;
        else if (name == "alt") mask |= eventflag::alternate;
        else if (name == "ctrl") mask |= eventflag::control;
        else if (name == "shift") mask |= eventflag::shift;
        else if (name == "super") mask |= eventflag::super;
    }
    return mask;
}

} // namespace hb
