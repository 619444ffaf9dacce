#!/usr/bin/env python3
"""The real window's CPU beside the minimal SDL2 + GL window, interleaved, in one run.

    bench/window_pacing.py [--before OTHER_BUILD] BUILD_DIR [SECONDS] [ROUNDS] [SIZES]

SIZES is a comma-separated list (default 1280x720,1920x1080,3840x2160); each
size gets its own Xvfb (Mesa's software GL, no vertical sync, so every program
paces itself by sleeping). In it, ROUNDS times (default 2), in turn:

- the bare window (bench/anchors/bare_window.cpp: upload, one quad, swap) for
  SECONDS (default 10);
- the game from a fresh state folder: its intro skipped with Enter, level 1
  held at rest for SECONDS, then the halves kept gliding (left and right in
  turn, a key every 0.2 s) for SECONDS / 2.

With --before, each round also runs OTHER_BUILD's game the same way, after
this build's, so a change is measured before and after in one run against the
same bare window (BUILD_DIR's).

Both are measured the same way: the process's CPU time (user + system, all
its threads, from /proc) over the stretch, per second and per presented frame,
the presents counted within the stretch (the bare window's from the end of
each of its frames, which it prints).
The game's stretches begin and end at its "muted" and "unmuted" notes (M,
pressed through XTEST); its frame report gives the frames presented and
rested in each (a build whose report has no note_at presents every frame: its
frame rate is used). The figures are medians over the rounds.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
XVFB_RUN = os.path.join(HERE, "..", "tests", "platform", "xvfb_run.sh")
SIZES = "1280x720,1920x1080,3840x2160"
TICK = os.sysconf("SC_CLK_TCK")


def parse(text):
    out = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 2:
            try:
                out[parts[0]] = float(parts[1])
            except ValueError:
                pass
    return out


def cpu_seconds(pid):
    """User + system time of the process and all its threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def lines(path):
    try:
        with open(path) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def wait_for(condition, timeout, what, who="window_pacing"):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            sys.exit(f"{who}: timed out waiting for {what}")
        time.sleep(0.01)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def bare(build, seconds):
    run = subprocess.Popen([os.path.join(build, "bench", "bare_window"), str(int((seconds + 3) * 60))],
                           stdout=subprocess.PIPE, text=True)
    time.sleep(1.0)
    c0, t0 = cpu_seconds(run.pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(run.pid), time.monotonic()
    out = run.communicate(timeout=seconds * 10 + 60)[0]
    ends = [float(t) for line in out.splitlines() if line.startswith("presents_at ") for t in line.split()[1:]]
    # time.monotonic is CLOCK_MONOTONIC, the clock the bare window prints.
    rate = sum(1 for t in ends if t0 < t <= t1) / (t1 - t0)
    cpu = (c1 - c0) / (t1 - t0)
    return {"cpu_per_s": cpu, "presents_per_s": rate, "cpu_ms_per_frame": cpu * 1000.0 / rate}


def game(build, seconds):
    with tempfile.TemporaryDirectory() as work:
        frames, events = os.path.join(work, "frames.txt"), os.path.join(work, "events.txt")
        env = dict(os.environ, VELMORA_FRAME_REPORT=frames, VELMORA_EVENT_REPORT=events,
                   VELMORA_STATE_DIR=os.path.join(work, "state"))
        run = subprocess.Popen([os.path.join(build, "velmora")], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        count = lambda note: lines(events).count(note)
        wait_for(lambda: count("intro") >= 1, 60, "the intro")
        time.sleep(0.5)
        key("Return")
        wait_for(lambda: count("level 1") >= 1, 60, "level 1")
        time.sleep(1.5)  # the curtain has opened
        marks = []

        def mark(note, times):
            key("m")
            wait_for(lambda: count(note) >= times, 20, note)
            marks.append((cpu_seconds(run.pid), time.monotonic()))

        mark("muted", 1)
        time.sleep(seconds)
        mark("unmuted", 1)
        left = True
        end = time.monotonic() + seconds / 2
        while time.monotonic() < end:
            key("Left" if left else "Right")
            left = not left
            time.sleep(0.2)
        mark("muted", 2)
        key("Escape")
        run.wait(timeout=60)
        report = lines(frames)
    figures = parse("\n".join(report))
    at = [line.split()[1:4] for line in report if line.startswith("note_at ") and line.split()[4] in ("muted", "unmuted")]
    out = {}
    for name, k in (("rest", 0), ("glide", 1)):
        (c0, t0), (c1, t1) = marks[k], marks[k + 1]
        span = t1 - t0
        if len(at) >= 3:
            presented = (int(at[k + 1][0]) - int(at[k][0])) / span
            rested = (int(at[k + 1][1]) - int(at[k][1])) / span
        else:
            presented = figures.get("frames", 0) / max(figures.get("seconds", 1), 1e-9)
            rested = 0.0
        cpu = (c1 - c0) / span
        out[name] = {"cpu_per_s": cpu, "presents_per_s": presented, "rests_per_s": rested,
                     "cpu_ms_per_frame": cpu * 1000.0 / max(presented, 1e-9)}
    return out


def inner(build, seconds, rounds, size, before=None):
    games = [("game", build)] + ([("game before", before)] if before else [])
    bares, rests, glides = [], {name: [] for name, _ in games}, {name: [] for name, _ in games}
    for _ in range(rounds):
        bares.append(bare(build, seconds))
        for name, path in games:
            g = game(path, seconds)
            rests[name].append(g["rest"])
            glides[name].append(g["glide"])
    med = lambda runs, k: statistics.median(r[k] for r in runs)
    b_cpu, b_frame = med(bares, "cpu_per_s"), med(bares, "cpu_ms_per_frame")
    print(f"{size}: medians of {rounds} interleaved rounds, {seconds:g} s each")
    print(f"  bare window        CPU {b_cpu * 100:6.2f} %   {med(bares, 'presents_per_s'):5.1f} presents/s"
          f"   {b_frame:7.3f} ms CPU per frame")
    for name, _ in games:
        r_cpu = med(rests[name], "cpu_per_s")
        print(f"  {name + ' at rest':<18} CPU {r_cpu * 100:6.2f} %   {med(rests[name], 'presents_per_s'):5.1f} presents/s"
              f"   {med(rests[name], 'rests_per_s'):5.1f} rested/s   game / bare CPU {r_cpu / b_cpu:5.2f}")
        g_frame = med(glides[name], "cpu_ms_per_frame")
        print(f"  {name + ', glide':<18} CPU {med(glides[name], 'cpu_per_s') * 100:6.2f} %   "
              f"{med(glides[name], 'presents_per_s'):5.1f} presents/s   {g_frame:7.3f} ms CPU per frame"
              f"   game / bare per frame {g_frame / b_frame:5.2f}")
    sys.stdout.flush()


def build_and_before(usage):
    """[--before OTHER_BUILD] BUILD_DIR [...] from the command line: the two
    builds (before None without the option) and the arguments after BUILD_DIR."""
    args = sys.argv[1:]
    before = None
    if args[:1] == ["--before"] and len(args) > 1:
        before = os.path.abspath(args[1])
        args = args[2:]
    if not args:
        sys.exit(usage)
    return os.path.abspath(args[0]), before, args


def main():
    build, before, args = build_and_before(__doc__)
    seconds = float(args[1]) if len(args) > 1 else 10
    rounds = int(args[2]) if len(args) > 2 else 2
    sizes = args[3] if len(args) > 3 else SIZES
    if os.environ.get("WINDOW_PACING_SIZE"):
        inner(build, seconds, rounds, os.environ["WINDOW_PACING_SIZE"], before)
        return
    for size in sizes.split(","):
        env = dict(os.environ, WINDOW_PACING_SIZE=size)
        status = subprocess.run([XVFB_RUN, size, sys.executable, os.path.abspath(__file__)] +
                                (["--before", before] if before else []) + [build, str(seconds), str(rounds)],
                                env=env).returncode
        if status != 0:
            sys.exit(status)


if __name__ == "__main__":
    main()
