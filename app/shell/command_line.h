// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace halvek {

// What Halvek's command line asks for, decided before anything of the application
// starts, so that --help and --version work without a display.
struct CommandLine {
    enum class Action { run, help, version, mistake };
    Action action = Action::run;
    std::string mistake;  // with Action::mistake: one line saying what was wrong
    std::vector<std::string> notes;  // with Action::run: lines about arguments passed over
};

// `arguments` without the program's name. Besides Halvek's own options it lets Qt's
// generic ones (-platform, -style, ...) through, with one or two dashes.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// The text --help prints.
std::string usage();

}  // namespace halvek
