// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop entries from any file under applications/: parsing and Exec splitting never
// crash, and a command line, when there is one, is a program and its arguments.
#include "platform/linux/desktop_entry.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto entry = hb::DesktopEntry::parse(text);
    hb::unescapeDesktopValue(text);
    if (!entry) return 0;
    entry->programName();
    if (auto argv = entry->commandLine()) {
        if (argv->empty() || (*argv)[0].empty()) std::abort();
    }
    // The same Exec text with every field code a desktop entry may hold.
    entry->exec += " %f %F %u %U %i %c %k %% \"%f\"";
    entry->commandLine();
    return 0;
}
