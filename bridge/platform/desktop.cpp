#include "platform/desktop.h"

#include <cstdio>
#include <cstdlib>

namespace hb {

std::unique_ptr<Desktop> chooseDesktop(Runtime& runtime, const Environment& env) {
    auto wanted = env.get("HOSTBRIDGE_BACKEND").value_or("");
    if (wanted == "sim") return makeSimDesktop(runtime, env);
    if (wanted == "wlroots" || (wanted.empty() && env.get("WAYLAND_DISPLAY").value_or("") != "")) {
        std::string whyNot;
        if (auto desktop = makeWlrootsDesktop(runtime, env, whyNot)) return desktop;
        if (wanted == "wlroots") {
            // Forced: a clear failure, never a silent fall-back.
            std::fprintf(stderr, "hostbridge: %s\n", whyNot.c_str());
            std::exit(69);
        }
        if (env.has("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: %s\n", whyNot.c_str());
    }
    if (wanted == "x11" || (wanted.empty() && env.get("DISPLAY").value_or("") != "")) {
        if (auto desktop = makeX11Desktop(runtime, env)) return desktop;
        if (env.has("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: no X server reachable, using sim\n");
    }
    return makeSimDesktop(runtime, env);
}

} // namespace hb
