#!/usr/bin/env python3
"""hostbridge next to ffmpeg's x11grab + libx264 on one Xvfb display with changing content.

Prints pictures per second and CPU seconds per picture of each, their ratios, and the
median "cap" and "out" of 50 latency probes. Usage (from the build directory):
    python3 ../bench/side_by_side.py [--seconds 10] [--build .]
"""
import argparse, json, os, select, signal, statistics, struct, subprocess, sys, time

TICK = os.sysconf("SC_CLK_TCK")


def free_display():
    for n in range(600, 1000):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    raise SystemExit("no free X display")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--build", default=".")
    ap.add_argument("--probes", type=int, default=50)
    a = ap.parse_args()
    hostbridge = os.path.join(a.build, "bridge", "hostbridge")
    animate = os.path.join(a.build, "bridge", "tests", "tools", "x_animate")

    n = free_display()
    display = f":{n}"
    env = dict(os.environ, DISPLAY=display, HOSTBRIDGE_BACKEND="x11")
    env.pop("OSTRANE_DEBUG", None)
    started = []
    try:
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(xvfb)
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        # Content changes faster than either side captures, so every capture tick sees a change.
        anim = subprocess.Popen([animate, "120"], env=env)
        started.append(anim)

        # hostbridge: H.264 at 1920x1080, 60 pictures per second.
        hb = subprocess.Popen([hostbridge], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        started.append(hb)
        frames = Frames(hb.stdout.fileno())
        send = lambda obj: (hb.stdin.write((json.dumps(obj) + "\n").encode()), hb.stdin.flush())
        send({"t": "stream", "on": True, "codec": "h264", "w": 1920, "fps": 60})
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

        # 50 probes, one every 250 ms, alternating white and black.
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

        # ffmpeg on the same screen for the same number of pictures.
        count = max(pictures, 60)
        cmd = ["ffmpeg", "-nostdin", "-loglevel", "fatal", "-f", "x11grab", "-framerate", "60",
               "-video_size", "1920x1080", "-i", display, "-frames:v", str(count), "-c:v", "libx264",
               "-preset", "ultrafast", "-tune", "zerolatency", "-f", "null", "-"]
        t1 = time.monotonic()
        before = os.times()
        subprocess.run(cmd, env=env, check=True)
        after = os.times()
        ff_wall = time.monotonic() - t1
        ff_cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    finally:
        for p in reversed(started):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()

    hb_fps, ff_fps = pictures / hb_wall, count / ff_wall
    hb_cpp, ff_cpp = hb_cpu / max(1, pictures), ff_cpu / count
    print(f"hostbridge: {pictures} pictures in {hb_wall:.2f} s = {hb_fps:.1f}/s, CPU {hb_cpp * 1000:.2f} ms/picture")
    print(f"ffmpeg:     {count} pictures in {ff_wall:.2f} s = {ff_fps:.1f}/s, CPU {ff_cpp * 1000:.2f} ms/picture")
    print(f"ratio hostbridge/ffmpeg: pictures/s {hb_fps / ff_fps:.2f}, CPU/picture {hb_cpp / ff_cpp:.2f}")
    if caps:
        print(f"probes answered {len(caps)}/{a.probes}: median cap {statistics.median(caps):.1f} ms, "
              f"median out {statistics.median(outs):.1f} ms")
    else:
        print(f"probes answered 0/{a.probes}")


if __name__ == "__main__":
    main()
