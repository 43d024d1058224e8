#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""hostbridge's wlroots back-end next to wf-recorder -c libx264 on one headless sway
with moving content.

Both capture the same output through screencopy with damage and encode H.264 with
x264 ultrafast/zerolatency. Prints pictures per second and CPU seconds per picture of
each, their ratios, the median "cap" and "out" of hostbridge's latency probes, and the
machine's load average at the time. Run as root (sway runs
as nobody, as in the tests). Usage (from the build directory):
    python3 ../bench/wlroots_side_by_side.py [--seconds 10] [--build .] [--size 1920x1080]
"""
import argparse, json, os, shutil, signal, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from side_by_side import Frames, cpu_seconds  # noqa: E402  (the frame reader and CPU meter of the X11 bench)

NOBODY = 65534


def start_sway(folder, size):
    os.chown(folder, NOBODY, NOBODY)
    os.chmod(folder, 0o700)
    config = os.path.join(folder, "config")
    with open(config, "w") as f:
        f.write(f"output HEADLESS-1 mode {size}\nxwayland disable\ndefault_border none\n")
    os.chmod(config, 0o644)
    env = {"XDG_RUNTIME_DIR": folder, "HOME": folder, "PATH": "/usr/local/bin:/usr/bin:/bin",
           "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
    sway = subprocess.Popen(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                             "sway", "-c", config], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    for _ in range(200):
        names = os.listdir(folder)
        sockets = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.")]
        if sockets and ipc:
            return sway, os.path.join(folder, sockets[0]), os.path.join(folder, ipc[0])
        time.sleep(0.05)
    raise SystemExit("sway did not come up")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--build", default=".")
    ap.add_argument("--size", default="1920x1080")
    ap.add_argument("--probes", type=int, default=30)
    a = ap.parse_args()
    hostbridge = os.path.join(a.build, "bridge", "hostbridge")
    animate = os.path.join(a.build, "bridge", "tests", "tools", "wl_witness")
    width = int(a.size.split("x")[0])

    folder = tempfile.mkdtemp(prefix="hbbench-sway-")
    work = tempfile.mkdtemp(prefix="hbbench-out-")
    started = []
    try:
        sway, socket, ipc = start_sway(folder, a.size)
        started.append(sway)
        env = dict(os.environ, WAYLAND_DISPLAY=socket, SWAYSOCK=ipc, HOSTBRIDGE_BACKEND="wlroots")
        env.pop("DISPLAY", None)
        env.pop("OSTRANE_DEBUG", None)
        # A window over the whole output that draws a new picture at every frame.
        anim = subprocess.Popen([animate, "--animate"], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        started.append(anim)
        if anim.stdout.readline().strip() != b"ready":
            raise SystemExit("the animated window did not come up")
        load = os.getloadavg()

        # hostbridge: H.264 at the output's size, 60 pictures per second.
        hb = subprocess.Popen([hostbridge], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        started.append(hb)
        frames = Frames(hb.stdout.fileno())
        send = lambda obj: (hb.stdin.write((json.dumps(obj) + "\n").encode()), hb.stdin.flush())
        send({"t": "stream", "on": True, "codec": "h264", "w": width, "fps": 60})
        while True:
            f = frames.read(5)
            if f is None:
                raise SystemExit("hostbridge sent no screen message")
            if f[0] == "M" and json.loads(f[1]).get("t") == "screen":
                print("screen:", f[1].decode())
                break
        warm = time.monotonic() + 1
        while time.monotonic() < warm:
            frames.read(0.1)
        cpu0, t0, pictures = cpu_seconds(hb.pid), time.monotonic(), 0
        while time.monotonic() - t0 < a.seconds:
            f = frames.read(0.5)
            if f and f[0] == "V":
                pictures += 1
        hb_wall, hb_cpu = time.monotonic() - t0, cpu_seconds(hb.pid) - cpu0

        # Probes, one every 250 ms, alternating white and black.
        caps, outs = [], []
        for i in range(a.probes):
            send({"t": "probe", "white": i % 2 == 0})
            end = time.monotonic() + 0.25
            while time.monotonic() < end:
                f = frames.read(end - time.monotonic())
                if f and f[0] == "M":
                    m = json.loads(f[1])
                    if m.get("t") == "probed":
                        caps.append(m["cap"]); outs.append(m["out"])
        hb.stdin.close()
        hb.wait(5)

        # wf-recorder on the same output for as long, with the same x264 settings.
        out = os.path.join(work, "wf.mkv")
        wf = subprocess.Popen(["wf-recorder", "-c", "libx264", "-p", "preset=ultrafast", "-p", "tune=zerolatency",
                               "-f", out], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        started.append(wf)
        time.sleep(1)  # the same warm-up
        cpu1, t1 = cpu_seconds(wf.pid), time.monotonic()
        size_before = os.path.getsize(out) if os.path.exists(out) else 0
        time.sleep(a.seconds)
        wf_wall, wf_cpu = time.monotonic() - t1, cpu_seconds(wf.pid) - cpu1
        wf.send_signal(signal.SIGINT)
        wf.wait(10)
        probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                "packet=pts_time", "-of", "csv=p=0", out], capture_output=True, text=True)
        times = [float(t) for t in probe.stdout.split() if t.strip()]
        start = min(times) if times else 0
        # Pictures inside the measured window (after the warm-up second).
        wf_pictures = sum(1 for t in times if 1 <= t - start < 1 + wf_wall)
    finally:
        for p in reversed(started):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)

    hb_fps, wf_fps = pictures / hb_wall, wf_pictures / wf_wall
    hb_cpp, wf_cpp = hb_cpu / max(1, pictures), wf_cpu / max(1, wf_pictures)
    print(f"load average before: {load[0]:.2f} {load[1]:.2f} {load[2]:.2f} on {os.cpu_count()} cores")
    print(f"hostbridge:  {pictures} pictures in {hb_wall:.2f} s = {hb_fps:.1f}/s, CPU {hb_cpp * 1000:.2f} ms/picture")
    print(f"wf-recorder: {wf_pictures} pictures in {wf_wall:.2f} s = {wf_fps:.1f}/s, CPU {wf_cpp * 1000:.2f} ms/picture")
    if wf_pictures:
        print(f"ratio hostbridge/wf-recorder: pictures/s {hb_fps / wf_fps:.2f}, CPU/picture {hb_cpp / wf_cpp:.2f}")
    if caps:
        print(f"probes answered {len(caps)}/{a.probes}: median cap {statistics.median(caps):.1f} ms, "
              f"median out {statistics.median(outs):.1f} ms")
    else:
        print(f"probes answered 0/{a.probes}")


if __name__ == "__main__":
    main()
