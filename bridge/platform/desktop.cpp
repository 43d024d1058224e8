#include "platform/desktop.h"

#include <cstdio>
#include <cstdlib>

namespace hb {

std::unique_ptr<Desktop> chooseDesktop(Runtime& runtime, const Environment& env) {
    auto wanted = env.get("HOSTBRIDGE_BACKEND").value_or("");
    if (wanted == "sim") return makeSimDesktop(runtime, env);
    auto desktopNames = env.get("XDG_CURRENT_DESKTOP").value_or("");
    bool gnomeSession = env.get("WAYLAND_DISPLAY").value_or("") != "" &&
                        (":" + desktopNames + ":").find(":GNOME:") != std::string::npos;
    if (wanted == "gnome" || (wanted.empty() && gnomeSession)) {
        std::string whyNot;
        if (auto desktop = makeGnomeDesktop(runtime, env, whyNot)) return desktop;
        std::fprintf(stderr, "hostbridge: %s\n", whyNot.c_str());
        std::exit(69);
    }
    if (wanted == "x11" || (wanted.empty() && env.get("DISPLAY").value_or("") != "")) {
        if (auto desktop = makeX11Desktop(runtime, env)) return desktop;
        if (env.has("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: no X server reachable, using sim\n");
    }
    return makeSimDesktop(runtime, env);
}

} // namespace hb
