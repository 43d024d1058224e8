// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_restore_guard.h"

#include "platform/x11/x11_randr_state.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace hb {

X11RestoreGuard::~X11RestoreGuard() {
    // The guard restores when its input closes; it is not waited for.
    if (pipe_ >= 0) close(pipe_);
}

bool X11RestoreGuard::touch(Touched what) {
    if (pid_ < 0 && !start()) return false;
    int index = int(what);
    if (told_[index]) return true;
    const char* line = what == Touched::arrangement ? "arrangement\n"
                       : what == Touched::gamma     ? "gamma\n"
                                                    : "virtual\n";
    told_[index] = write(pipe_, line, strlen(line)) == ssize_t(strlen(line));
    return told_[index];
}

bool X11RestoreGuard::start() {
    int input[2], ready[2];
    if (pipe2(input, O_CLOEXEC) != 0) return false;
    if (pipe2(ready, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, input[0], 0);
    posix_spawn_file_actions_adddup2(&files, ready[1], 1);
    // Standard error carries debug lines only.
    if (!getenv("OSTRANE_DEBUG")) posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Its own process group: a Ctrl-C meant for the server must not end it before it restored.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
    env.push_back(std::string(restoreGuardVariable) + "=1");
    env.push_back("DISPLAY=" + displayName_);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "hostbridge";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    int failed = posix_spawn(&pid, "/proc/self/exe", &files, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    close(input[0]);
    close(ready[1]);
    if (failed) {
        close(input[1]);
        close(ready[0]);
        return false;
    }
    // Its snapshot must be taken before our first change.
    char answer[8] = {};
    pollfd p{ready[0], POLLIN, 0};
    bool ok = poll(&p, 1, 5000) > 0 && read(ready[0], answer, sizeof answer - 1) > 0 && answer[0] == 'r';
    close(ready[0]);
    if (!ok) {
        close(input[1]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    pipe_ = input[1];
    pid_ = pid;
    return true;
}

namespace {

struct CrtcState {
    RRMode mode = None;
    int x = 0, y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    bool operator==(const CrtcState&) const = default;
};

struct Snapshot {
    int width = 0, height = 0, mmWidth = 0, mmHeight = 0;
    std::map<RRCrtc, CrtcState> crtcs;
    std::map<RRCrtc, std::vector<unsigned short>> gamma; // red, green, blue one after the other
};

std::map<RRCrtc, CrtcState> readCrtcs(Display* display) {
    std::map<RRCrtc, CrtcState> crtcs;
    X11RandrState state(display, DefaultRootWindow(display));
    for (RRCrtc c : state.crtcs())
        if (auto* info = state.crtc(c))
            crtcs[c] = {info->mode, info->x, info->y, info->rotation ? info->rotation : Rotation(RR_Rotate_0),
                        {info->outputs, info->outputs + info->noutput}};
    return crtcs;
}

Snapshot take(Display* display) {
    Snapshot s;
    int screen = DefaultScreen(display);
    s.width = DisplayWidth(display, screen);
    s.height = DisplayHeight(display, screen);
    s.mmWidth = DisplayWidthMM(display, screen);
    s.mmHeight = DisplayHeightMM(display, screen);
    s.crtcs = readCrtcs(display);
    for (auto& [c, state] : s.crtcs) {
        if (XRRGetCrtcGammaSize(display, c) <= 0) continue;
        if (XRRCrtcGamma* g = XRRGetCrtcGamma(display, c)) {
            std::vector<unsigned short> all(g->red, g->red + g->size);
            all.insert(all.end(), g->green, g->green + g->size);
            all.insert(all.end(), g->blue, g->blue + g->size);
            s.gamma[c] = all;
            XRRFreeGamma(g);
        }
    }
    return s;
}

void putBackArrangement(Display* display, const Snapshot& s) {
    X11RandrState state(display, DefaultRootWindow(display));
    auto now = readCrtcs(display);
    std::vector<RRCrtc> changed;
    for (auto& [c, was] : s.crtcs)
        if (now.count(c) && !(now[c] == was)) changed.push_back(c);
    for (RRCrtc c : changed)
        XRRSetCrtcConfig(display, state.resources(), c, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
    XRRSetScreenSize(display, DefaultRootWindow(display), s.width, s.height, s.mmWidth, s.mmHeight);
    for (RRCrtc c : changed) {
        const CrtcState& was = s.crtcs.at(c);
        if (was.mode == None) continue;
        std::vector<RROutput> outputs = was.outputs;
        XRRSetCrtcConfig(display, state.resources(), c, CurrentTime, was.x, was.y, was.mode, was.rotation,
                         outputs.data(), int(outputs.size()));
    }
}

void putBackGamma(Display* display, const Snapshot& s) {
    for (auto& [c, all] : s.gamma) {
        int size = int(all.size() / 3);
        if (XRRGetCrtcGammaSize(display, c) != size) continue;
        XRRCrtcGamma* g = XRRAllocGamma(size);
        if (!g) continue;
        std::copy(all.begin(), all.begin() + size, g->red);
        std::copy(all.begin() + size, all.begin() + 2 * size, g->green);
        std::copy(all.begin() + 2 * size, all.end(), g->blue);
        XRRSetCrtcGamma(display, c, g);
        XRRFreeGamma(g);
    }
}

// The modes we made, on outputs that are off by now; the outputs become spares again.
void dropVirtualOutputs(Display* display) {
    X11RandrState state(display, DefaultRootWindow(display));
    for (RROutput o : state.outputs()) {
        auto* info = state.output(o);
        if (!info || !state.marked(o)) continue;
        for (int i = 0; i < info->nmode; ++i) {
            const XRRModeInfo* m = state.mode(info->modes[i]);
            if (m && m->name && std::string(m->name, m->nameLength).rfind("halvek-", 0) == 0) {
                XRRDeleteOutputMode(display, o, m->id);
                XRRDestroyMode(display, m->id);
            }
        }
        markSpare(display, o);
    }
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }
// The server went away: there is nothing left to put back.
int serverGone(Display*) { _exit(0); }

} // namespace

int runX11RestoreGuard() {
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    XSetErrorHandler(ignoreErrors);
    XSetIOErrorHandler(serverGone);
    Snapshot snapshot = take(display);
    if (write(1, "ready\n", 6) != 6) return 1;
    close(1);

    bool arrangement = false, gamma = false, virtualOutputs = false;
    std::string input;
    char buffer[256];
    for (;;) {
        ssize_t n = read(0, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        input.append(buffer, size_t(n));
        arrangement |= input.find("arrangement\n") != std::string::npos;
        gamma |= input.find("gamma\n") != std::string::npos;
        virtualOutputs |= input.find("virtual\n") != std::string::npos;
    }
    XGrabServer(display);
    if (gamma) putBackGamma(display, snapshot);
    if (arrangement || virtualOutputs) putBackArrangement(display, snapshot);
    if (virtualOutputs) dropVirtualOutputs(display);
    XUngrabServer(display);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

} // namespace hb
