// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/pane_look.h"

namespace halvek {

std::string paneIcon(Pane pane) {
    switch (pane) {
    case Pane::overview: return "house.fill";
    case Pane::connect: return "qrcode";
    case Pane::tablets: return "ipad.landscape";
    case Pane::access: return "lock.fill";
    case Pane::screen: return "display";
    case Pane::permissions: return "hand.raised.fill";
    case Pane::general: return "gear";
    }
    return "house.fill";
}

SystemColor paneColor(Pane pane) {
    switch (pane) {
    case Pane::overview: return SystemColor::blue;
    case Pane::connect: return SystemColor::orange;
    case Pane::tablets: return SystemColor::indigo;
    case Pane::access: return SystemColor::pink;
    case Pane::screen: return SystemColor::cyan;
    case Pane::permissions: return SystemColor::green;
    case Pane::general: return SystemColor::gray;
    }
    return SystemColor::gray;
}

NavStart navStartFromArguments(const std::vector<std::string>& arguments) {
    NavStart start;
    bool paneFound = false;
    const std::string panePrefix = "--pane=";
    for (const auto& argument : arguments) {
        if (!paneFound && argument.rfind(panePrefix, 0) == 0) {
            if (auto pane = paneFromId(argument.substr(panePrefix.size()))) {
                start.pane = *pane;
                paneFound = true;
            }
        }
        if (argument.rfind("--setup", 0) == 0) start.setup = true;
        if (argument == "--setup-fresh") start.fresh = true;
    }
    return start;
}

}  // namespace halvek
