#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""hostbridge next to ffmpeg's x11grab + libx264 on one Xvfb display, for several contents.

For each size (1920x1080 and 3840x2160 unless --sizes says otherwise) and each content
(--contents; all of them unless it says otherwise) one Xvfb display runs x_animate:
  scroll  a page of text scrolling by a few pixels every picture;
  video   a film-like picture playing in a quarter of the screen;
  drag    a window with text dragged around over a patterned desktop;
  noise   the whole screen random black and white pixels, new every picture;
  typing  a still page where one line is typed each second;
  busy    a quarter of the screen redrawn at a moving place plus noise blocks.
hostbridge streams H.264 at 60 pictures/s for --seconds, then answers --probes latency
probes; then ffmpeg (x11grab, libx264 ultrafast, zerolatency) encodes as long on the same
screen. Printed per size and content:
  - pictures per second and CPU per picture of each, and their ratio;
  - the CPU of the whole machine per picture during each run (every process, the X
    server's drawing and copying included: threads trade CPU for delay) and the X
    server's own share; time the hypervisor gave to other machines (steal) is left out
    and shown on its own line, as a sign of how noisy the run was;
  - hostbridge's share of a core (its CPU per minute), which matters most where little
    changes (typing);
  - the stream's bit rate against the rate hostbridge was asked for;
  - the median "cap" and "out" of the probes, on the moving screen and on a still one
    (the animation paused: a change that comes alone, as when someone types);
  - hostbridge's per-stage timings and rate levers (its OSTRANE_DEBUG "picture path" lines).
At the end one table holds every size and content. The moment x_animate draws is moved
to a random phase several times a second (SIGUSR1): with both clocks at 60 Hz the
figures would otherwise hold only for the phase a run happened to get.
The load average is printed too: on a busy machine only the ratios of one run mean much.
With --hostbridge A,B two builds run in turn on the same screen, for an A/B of one change.
Usage (from the build directory; the whole table in one command):
    python3 ../bench/side_by_side.py [--seconds 10] [--build .] [--sizes 1920x1080,3840x2160]
                                     [--contents scroll,video,drag,noise,typing,busy]
                                     [--hostbridge path,path]
"""
import argparse, json, os, random, re, select, signal, statistics, struct, subprocess, threading, time

TICK = os.sysconf("SC_CLK_TCK")
STAGES = ["ahead", "grab", "convert", "wait", "encode", "write", "delay"]
CONTENTS = ["scroll", "video", "drag", "noise", "typing", "busy"]
# Pictures per second x_animate draws for each content.
RATES = {"typing": 1}


def free_display():
    for n in range(600, 1000):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    raise SystemExit("no free X display")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def machine_cpu_seconds():
    """Busy CPU seconds of the whole machine (all cores) since boot, and the seconds a
    hypervisor gave to others (steal: not ours, but a sign that the figures are noisy)."""
    with open("/proc/stat") as f:
        v = [int(x) for x in f.readline().split()[1:]]
    idle = v[3] + v[4]  # idle, iowait
    return (sum(v[:7]) - idle) / TICK, v[7] / TICK


class Meter:
    """CPU of one process, of the X server and of the whole machine over an interval."""

    def __init__(self, pid, xpid):
        self.pid, self.xpid = pid, xpid
        self.t, self.own, self.x = time.monotonic(), cpu_seconds(pid), cpu_seconds(xpid)
        self.all, self.steal = machine_cpu_seconds()

    def stop(self, own_after=None):
        own = own_after if own_after is not None else cpu_seconds(self.pid)
        busy, steal = machine_cpu_seconds()
        return dict(wall=time.monotonic() - self.t, own=own - self.own, x=cpu_seconds(self.xpid) - self.x,
                    all=busy - self.all, steal=steal - self.steal)


class Frames:
    def __init__(self, fd):
        self.fd, self.buf = fd, b""

    def read(self, timeout):
        end = time.monotonic() + timeout
        while True:
            if len(self.buf) >= 5:
                kind, size = self.buf[0], struct.unpack(">I", self.buf[1:5])[0]
                if len(self.buf) >= 5 + size:
                    payload, self.buf = self.buf[5:5 + size], self.buf[5 + size:]
                    return chr(kind), payload
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return None
            chunk = os.read(self.fd, 1 << 20)
            if not chunk:
                return None
            self.buf += chunk


class PhaseShaker:
    """Sends x_animate SIGUSR1 at random moments, 3-5 times a second, while running. Not
    for slow contents (typing): each signal draws at once, and their phase matters little."""

    def __init__(self, anim):
        self.pid, self.stop = anim.pid, threading.Event()
        self.active = getattr(anim, "rate", 60) >= 10
        self.thread = threading.Thread(target=self.run, daemon=True)

    def run(self):
        rng = random.Random()
        while not self.stop.wait(rng.uniform(0.2, 0.33)):
            os.kill(self.pid, signal.SIGUSR1)

    def __enter__(self):
        if self.active:
            self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        if self.active:
            self.thread.join()


def stage_lines(stream, into, levers):
    pattern = re.compile(r"picture path: (\d+) pictures.*?mean/max:(.*)")
    for raw in stream:
        line = raw.decode(errors="replace")
        m = pattern.search(line)
        if not m:
            continue
        stages = {}
        timings = m.group(2).split(" levers:")[0]
        for name, mean, peak in re.findall(r"(\w+) ([\d.]+)/([\d.]+)", timings):
            stages[name] = (float(mean), float(peak))
        into.append((int(m.group(1)), stages))
        lv = re.search(r"levers: qp (\d+), passed over (\d+) of (\d+), size (\d+x\d+)", line)
        if lv:
            levers.append((int(lv.group(1)), int(lv.group(2)), int(lv.group(3)), lv.group(4)))


def run_hostbridge(a, binary, env, xvfb, anim, width, started):
    r = {"binary": binary}
    hb = subprocess.Popen([binary], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    started.append(hb)
    stages, levers = [], []
    threading.Thread(target=stage_lines, args=(hb.stderr, stages, levers), daemon=True).start()
    frames = Frames(hb.stdout.fileno())
    send = lambda obj: (hb.stdin.write((json.dumps(obj) + "\n").encode()), hb.stdin.flush())
    send({"t": "stream", "on": True, "codec": "h264", "w": width, "fps": 60})
    while True:
        f = frames.read(10)
        if f is None:
            raise SystemExit("hostbridge sent no screen message")
        if f[0] == "M" and json.loads(f[1]).get("t") == "screen":
            print("started:", f[1].decode())
            asked_bps = json.loads(f[1]).get("bps", 0)
            break
    with PhaseShaker(anim):
        warm = time.monotonic() + 1.5
        while time.monotonic() < warm:
            frames.read(0.1)
        stages.clear()
        levers.clear()
        meter, pictures, sent = Meter(hb.pid, xvfb.pid), 0, 0
        while time.monotonic() - meter.t < a.seconds:
            f = frames.read(0.5)
            if f and f[0] == "V":
                pictures += 1
                sent += len(f[1])
        r.update(meter.stop(), pictures=pictures)
    r["kbps"] = sent * 8 / 1000 / r["wall"]
    r["askedKbps"] = asked_bps / 1000
    r["stages"] = list(stages)
    r["levers"] = list(levers)

    def probes():
        caps, outs = [], []
        for i in range(a.probes):
            send({"t": "probe", "white": i % 2 == 0})
            end = time.monotonic() + 0.25
            while time.monotonic() < end:
                f = frames.read(end - time.monotonic())
                if f and f[0] == "M":
                    m = json.loads(f[1])
                    if m.get("t") == "probed":
                        caps.append(m["cap"])
                        outs.append(m["out"])
        return caps, outs

    with PhaseShaker(anim):
        r["caps"], r["outs"] = probes()
    # The same on a still screen: the change is the only one, as when someone types.
    os.kill(anim.pid, signal.SIGSTOP)
    try:
        time.sleep(0.3)
        r["stillCaps"], r["stillOuts"] = probes()
    finally:
        os.kill(anim.pid, signal.SIGCONT)
    hb.stdin.close()
    hb.wait(5)
    return r


def run_content(a, width, height, content):
    hostbridges = a.hostbridge.split(",") if a.hostbridge else [os.path.join(a.build, "bridge", "hostbridge")]
    animate = os.path.join(a.build, "bridge", "tests", "tools", "x_animate")
    display = f":{free_display()}"
    env = dict(os.environ, DISPLAY=display, HOSTBRIDGE_BACKEND="x11", OSTRANE_DEBUG="1")
    started = []
    r = {"size": f"{width}x{height}", "content": content, "load": os.getloadavg(), "probes": a.probes}
    try:
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
                                 "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(xvfb)
        for _ in range(200):
            if subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        anim = subprocess.Popen([animate, str(RATES.get(content, 60)), content], env=env)
        anim.rate = RATES.get(content, 60)
        started.append(anim)

        r["hbs"] = []
        for binary in hostbridges:
            r["hbs"].append(run_hostbridge(a, binary, env, xvfb, anim, width, started))
        # x11grab takes 60 pictures a second whatever changes: as long as hostbridge ran.
        count = max(60, int(60 * a.seconds))
        cmd = ["ffmpeg", "-nostdin", "-loglevel", "fatal", "-f", "x11grab", "-framerate", "60",
               "-video_size", f"{width}x{height}", "-i", display, "-frames:v", str(count), "-c:v", "libx264",
               "-preset", "ultrafast", "-tune", "zerolatency", "-f", "null", "-"]
        ff = subprocess.Popen(cmd, env=env)
        started.append(ff)
        meter = Meter(ff.pid, xvfb.pid)
        # cpu_seconds cannot read a reaped process: wait for the exit without reaping.
        with PhaseShaker(anim):
            os.waitid(os.P_PID, ff.pid, os.WEXITED | os.WNOWAIT)
        own = cpu_seconds(ff.pid)
        r["ff"] = dict(meter.stop(own), pictures=count)
        ff.wait()
    finally:
        for p in reversed(started):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
    return r


def report(r):
    hbs, ff = r["hbs"], r["ff"]
    fps = lambda m: m["pictures"] / m["wall"]
    per = lambda m, k: m[k] / max(1, m["pictures"]) * 1000
    med = lambda v: f"{statistics.median(v):.1f}" if v else "-"
    print(f"\n== {r['size']} {r['content']} (load average {r['load'][0]:.1f} {r['load'][1]:.1f} {r['load'][2]:.1f}, "
          f"{os.cpu_count()} cores)")
    names = ["hostbridge"] if len(hbs) == 1 else [f"hb {i + 1}" for i in range(len(hbs))]
    if len(hbs) > 1:
        for n, h in zip(names, hbs):
            print(f"  {n}: {h['binary']}")
    print(f"{'':38}" + "".join(f"{n:>12}" for n in names) + f"{'ffmpeg':>12}" +
          "".join(f"{'ratio ' + str(i + 1) if len(hbs) > 1 else 'ratio':>10}" for i in range(len(hbs))))
    rows = [("pictures/s", lambda m: fps(m), True),
            ("CPU per picture, own (ms)", lambda m: per(m, "own"), True),
            ("CPU per picture, X server (ms)", lambda m: per(m, "x"), False),
            ("CPU per picture, whole machine (ms)", lambda m: per(m, "all"), True),
            ("  given to other machines (steal, ms)", lambda m: per(m, "steal"), False)]
    for label, f, ratio in rows:
        line = f"{label:38}" + "".join(f"{f(h):12.2f}" for h in hbs) + f"{f(ff):12.2f}"
        if ratio:
            line += "".join(f"{f(h) / f(ff):10.2f}" for h in hbs)
        print(line)
    print(f"{'share of a core, own (%)':38}" + "".join(f"{h['own'] / h['wall'] * 100:12.1f}" for h in hbs) +
          f"{ff['own'] / ff['wall'] * 100:12.1f}")
    print(f"{'stream kbit/s (asked for)':38}" + "".join(f"{h['kbps']:7.0f} ({h['askedKbps']:.0f})" for h in hbs))
    print(f"{'probe cap median (ms)':38}" + "".join(f"{med(h['caps']):>12}" for h in hbs))
    print(f"{'probe out median (ms)':38}" + "".join(f"{med(h['outs']):>12}" for h in hbs) +
          f"   (answered: {', '.join(str(len(h['outs'])) for h in hbs)} of {r['probes']})")
    print(f"{'probe cap median, still screen (ms)':38}" + "".join(f"{med(h['stillCaps']):>12}" for h in hbs))
    print(f"{'probe out median, still screen (ms)':38}" + "".join(f"{med(h['stillOuts']):>12}" for h in hbs) +
          f"   (answered: {', '.join(str(len(h['stillOuts'])) for h in hbs)} of {r['probes']})")
    for n, h in zip(names, hbs):
        if not h["stages"]:
            continue
        count = sum(c for c, _ in h["stages"])
        print(f"{n} stages over {count} pictures, ms mean (worst max):")
        for name in STAGES:
            vals = [(c, s[name]) for c, s in h["stages"] if name in s]
            if not vals:
                continue
            mean = sum(c * v[0] for c, v in vals) / max(1, sum(c for c, _ in vals))
            peak = max(v[1] for _, v in vals)
            print(f"  {name:10}{mean:8.2f}  ({peak:.2f})")
        if h["levers"]:
            qps = sorted(q for q, _, _, _ in h["levers"])
            passed = sum(p for _, p, _, _ in h["levers"])
            taken = sum(t for _, _, t, _ in h["levers"])
            sizes = sorted(set(sz for _, _, _, sz in h["levers"]))
            print(f"  levers: qp {qps[0]}-{qps[-1]}, passed over {passed} of {taken}, sizes {', '.join(sizes)}")


def summary(results):
    """One table of every size and content (the first hostbridge against ffmpeg)."""
    fps = lambda m: m["pictures"] / m["wall"]
    per = lambda m, k: m[k] / max(1, m["pictures"]) * 1000
    med = lambda v: f"{statistics.median(v):.1f}" if v else "-"
    print("\n== all contents, hostbridge (hb) against ffmpeg (ff); CPU in ms per picture, core in %")
    head = ["size", "content", "hb pic/s", "ff pic/s", "hb CPU", "ff CPU", "ratio", "machine ratio",
            "hb core", "ff core", "kbit/s", "asked", "cap", "out", "load"]
    rows = []
    for r in results:
        h, ff = r["hbs"][0], r["ff"]
        rows.append([r["size"], r["content"], f"{fps(h):.1f}", f"{fps(ff):.1f}", f"{per(h, 'own'):.2f}",
                     f"{per(ff, 'own'):.2f}", f"{per(h, 'own') / max(1e-9, per(ff, 'own')):.2f}",
                     f"{per(h, 'all') / max(1e-9, per(ff, 'all')):.2f}", f"{h['own'] / h['wall'] * 100:.1f}",
                     f"{ff['own'] / ff['wall'] * 100:.1f}", f"{h['kbps']:.0f}", f"{h['askedKbps']:.0f}",
                     med(h["caps"]), med(h["outs"]), f"{r['load'][0]:.1f}"])
    widths = [max(len(str(x)) for x in col) for col in zip(head, *rows)]
    for row in [head] + rows:
        print("  ".join(str(x).rjust(w) for x, w in zip(row, widths)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--build", default=".")
    ap.add_argument("--probes", type=int, default=50)
    ap.add_argument("--sizes", default="1920x1080,3840x2160")
    ap.add_argument("--contents", default=",".join(CONTENTS))
    ap.add_argument("--hostbridge", default="",
                    help="comma-separated hostbridge programs to run in turn (A/B of two builds)")
    a = ap.parse_args()
    results = []
    for size in a.sizes.split(","):
        w, h = (int(v) for v in size.lower().split("x"))
        for content in a.contents.split(","):
            results.append(run_content(a, w, h, content))
            report(results[-1])
    summary(results)


if __name__ == "__main__":
    main()
