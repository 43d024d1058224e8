// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include "shell/pane.h"

#include <algorithm>
#include <iterator>

namespace halvek {

namespace {

// Qt's own options: those that take a value (as the next argument or after "=") and those that do not.
const char* const qtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                      "qwindowicon", "qwindowtitle", "session", "style", "stylesheet", "display",
                                      "name", "title", "visual", "qmljsdebugger"};
// Flags are accepted only without "=": "-sync" passes, while "-sync=1" matches neither list below
// and is reported as an unknown option.
const char* const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Exact, case-sensitive comparison of name against each entry of the range [begin, end).
bool among(const std::string& name, const char* const* begin, const char* const* end) {
    return std::any_of(begin, end, [&](const char* n) { return name == n; });
}

// Joins the ids of allPanes in their order, putting ", " only before the second and later ids.
std::string paneIds() {
    std::string ids;
    for (Pane pane : allPanes) ids += (ids.empty() ? "" : ", ") + paneId(pane);
    return ids;
}

// Builds a result with Action::mistake and the message; notes stay empty.
CommandLine mistake(std::string text) { return {CommandLine::Action::mistake, std::move(text)}; }

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
    // Help wins wherever it stands, so a mistaken line can still ask for it.
    for (const auto& argument : arguments)
        if (argument == "--help" || argument == "-h") return {CommandLine::Action::help, ""};
    // Starts as Action::run; --version only changes the action, so later arguments are still
    // checked and a mistake after it still wins.
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--version") {
            line.action = CommandLine::Action::version;
            continue;
        }
        // --login and anything beginning with --setup (including --setup-fresh) pass without
        // changing the result.
        if (argument == "--login" || argument.rfind("--setup", 0) == 0) continue;
        if (argument.rfind("--pane=", 0) == 0) {
            // As the window reads it: a word that names no pane is passed over, and a later one may.
            std::string id = argument.substr(7);
            if (!paneFromId(id)) line.notes.push_back("unknown pane \"" + id + "\" ignored (panes: " + paneIds() + ")");
            continue;
        }
        // A bare word, or a lone "-", is a positional argument and ends the reading with a
        // mistake.
        if (argument.size() < 2 || argument[0] != '-') return mistake("unexpected argument \"" + argument + "\"");
        // Strips two dashes when present, else one: "--style=fusion" gives "style=fusion",
        // "-platform" gives "platform".
        std::string name = argument.substr(argument.rfind("--", 0) == 0 ? 2 : 1);
        size_t equals = name.find('=');
        bool inlineValue = equals != std::string::npos;
        // With no "=", equals is npos and substr keeps the whole name.
        name = name.substr(0, equals);
        if (among(name, std::begin(qtFlags), std::end(qtFlags)) && !inlineValue) continue;
        if (among(name, std::begin(qtValueOptions), std::end(qtValueOptions))) {
            // qmljsdebugger never takes the following argument, even when written without "=".
            if (inlineValue || name == "qmljsdebugger") continue;
            // A value option written without "=" as the last argument, e.g. "-style", has nothing
            // left to consume.
            if (i + 1 >= arguments.size()) return mistake("the option \"" + argument + "\" needs a value");
            // Skips the option's value so it is not read as an argument of its own.
            ++i;
            continue;
        }
        return mistake("unknown option \"" + argument + "\"");
    }
    return line;
}

std::string usage() {
    return "Usage: halvek [OPTION...]\n"
           "Lets phones and tablets use this computer: as a trackpad and keyboard, as a view of its screen\n"
           "with sound, and as an extra screen. Halvek shows an icon in the panel and runs its server, which\n"
           "devices on the same network open in a browser.\n"
           "\n"
           "Options:\n"
           "  --pane=PANE    open the settings window on PANE (" + paneIds() + ")\n"
           "  --setup        open the first-run setup\n"
           "  --setup-fresh  open the first-run setup as on a first run\n"
           "  --login        start without opening a window, as at login\n"
           "  -h, --help     show this help and quit\n"
           "  --version      show the version and quit\n"
           "Qt's own options (-platform, -style, ...) are accepted too.\n"
           "\n"
           "Environment:\n"
           "  PORT                the server's port (8765 unless set)\n"
           "  DISPLAY, WAYLAND_DISPLAY\n"
           "                      the desktop that devices use\n"
           "  HOSTBRIDGE_BACKEND  force the desktop back-end: sim, x11, wlroots or gnome\n"
           "\n"
           "The server's output is logged to Ostrane.log in $XDG_STATE_HOME (~/.local/state).\n";
}

}  // namespace halvek
