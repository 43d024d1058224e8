// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/process.h"

#include <functional>
#include <string>
#include <vector>

namespace halvek {

// Whether the X display that Qt would open answers, asked before Qt is: Qt ends a program
// whose display is gone with advice about reinstalling it. `arguments` are the command
// line without the program's name (Qt's -platform and -display count). Empty when all is
// well or Qt is told to use another platform (offscreen, vnc, wayland, ...); else one line
// saying which display could not be reached and how to name one.
// `reachable` asks an X display by name; the real one connects to it.
std::string displayProblem(const Environment& environment, const std::vector<std::string>& arguments,
                           const std::function<bool(const std::string& display)>& reachable);

// Connects to the X display `name` and disconnects.
bool xDisplayAnswers(const std::string& name);

}  // namespace halvek
