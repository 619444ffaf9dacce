#!/usr/bin/env python3
"""How long a slow software GL takes to bring the player to level 1, beside a fast one.

    bench/window_slow_gl.py [--before OTHER_BUILD] BUILD_DIR [RUNS] [WxH] [WAYS]

In one Xvfb of WxH (default 3840x2160), RUNS times (default 2), in turn: the
game from a fresh state folder on Mesa's llvmpipe, then on Mesa's softpipe
(GALLIUM_DRIVER, LIBGL_ALWAYS_SOFTWARE=1), each of the WAYS to level 1
(comma-separated, default skip,watch) a player takes:

- skip: Enter as soon as the intro shows (and on the menu, if one shows);
- watch: the intro plays through, its last picture held until its time is up.

The figure is the time from just before the
program is started to the end of level 1's first present: the moment its
"level 1" note appears in the event report (polled every 10 ms) plus the
frame report's gap from the last present before the note to the first after
it (an upper bound by the part of that frame run before the note).

With --before, OTHER_BUILD's game runs the same way after this build's in
each run, so a change is measured before and after in one run.

Also given per driver: the frames presented up to level 1, the median
interval between presents over the whole run (what a frame costs there), and
the process's CPU time per presented frame. Medians over the runs; the ratio
softpipe / llvmpipe from the same run.

Then where a frame goes on each driver: the bare window
(bench/anchors/bare_window.cpp) for a few frames doing only some of its steps
(upload alone; upload and the quad; a clear of the whole display as well), in
ms of CPU per frame. The swap's copy to the screen is the X server's work, not
counted in the program's CPU.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

import window_pacing

DRIVERS = ("llvmpipe", "softpipe")


def to_level_1(build, driver, timeout, watch):
    with tempfile.TemporaryDirectory() as work:
        frames, events = os.path.join(work, "frames.txt"), os.path.join(work, "events.txt")
        env = dict(os.environ, VELMORA_FRAME_REPORT=frames, VELMORA_EVENT_REPORT=events,
                   VELMORA_STATE_DIR=os.path.join(work, "state"), GALLIUM_DRIVER=driver,
                   LIBGL_ALWAYS_SOFTWARE="1")
        started = time.monotonic()
        run = subprocess.Popen([os.path.join(build, "velmora")], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        deadline = started + timeout
        sent = set()
        level_at = None
        while level_at is None:
            if time.monotonic() > deadline or run.poll() is not None:
                run.kill()
                sys.exit(f"window_slow_gl: {driver}: no level 1 after {time.monotonic() - started:.0f} s")
            notes = window_pacing.lines(events)
            if "level 1" in notes:
                level_at = time.monotonic()
                break
            # Enter once for each screen that waits for it.
            for note in ("menu",) if watch else ("intro", "menu"):
                if note in notes and note not in sent:
                    window_pacing.key("Return")
                    sent.add(note)
            time.sleep(0.01)
        # Long enough for the level's first present on either driver (a frame
        # is a small part of the way there), then out.
        time.sleep(1.0 + 0.1 * (level_at - started))
        run.terminate()
        run.wait(timeout=timeout)
        report = window_pacing.lines(frames)
    figures = window_pacing.parse("\n".join(report))
    gaps = [float(line.split()[1]) for line in report if line.startswith("note_gap ") and line.endswith(" level 1")]
    at = [line.split() for line in report if line.startswith("note_at ") and line.endswith(" level 1")]
    if not gaps or not at:
        sys.exit(f"window_slow_gl: {driver}: the frame report has no present after level 1 (it stopped too soon)")
    presents = int(at[0][1])
    return {
        "seconds": level_at - started + gaps[0] / 1000.0,
        "presents": presents,
        "interval_ms": figures.get("interval_p50", 0.0),
        "cpu_ms_per_frame": figures.get("cpu_seconds", 0.0) * 1000.0 / max(figures.get("frames", 1), 1),
    }


def inner(builds, runs, size, ways):
    keys = [(label, way, driver) for label, _ in builds for way in ways for driver in DRIVERS]
    results = {key: [] for key in keys}
    for _ in range(runs):
        for way in ways:
            for label, build in builds:
                for driver in DRIVERS:
                    results[(label, way, driver)].append(to_level_1(build, driver, 900, way == "watch"))
    med = lambda key, k: statistics.median(r[k] for r in results[key])
    print(f"{size}: start to level 1's first frame, medians of {runs} interleaved runs")
    for label, _ in builds:
        for way in ways:
            for driver in DRIVERS:
                key = (label, way, driver)
                each = " ".join(f"{r['seconds']:.1f}" for r in results[key])
                print(f"  {label:6} {way:5} {driver:9} {med(key, 'seconds'):7.2f} s   ({each})"
                      f"   {med(key, 'presents'):4.0f} presents   median interval {med(key, 'interval_ms'):6.1f} ms"
                      f"   {med(key, 'cpu_ms_per_frame'):6.1f} ms CPU per frame")
            ratio = med((label, way, "softpipe"), "seconds") / med((label, way, "llvmpipe"), "seconds")
            print(f"  {label:6} {way:5} softpipe / llvmpipe {ratio:5.2f}")
    print(f"{size}: where a frame goes, ms of CPU per frame of the bare window")
    for driver in DRIVERS:
        env = dict(os.environ, GALLIUM_DRIVER=driver, LIBGL_ALWAYS_SOFTWARE="1")
        parts = []
        for steps in ("upload", "upload,quad", "clear,upload,quad"):
            run = subprocess.run([os.path.join(builds[0][1], "bench", "bare_window"), "8", steps], env=env,
                                 capture_output=True, text=True, timeout=600, check=True)
            parts.append(f"{steps} {window_pacing.parse(run.stdout).get('cpu_ms_per_frame', 0.0):7.1f}")
        print(f"  {driver:9} " + "   ".join(parts))
    sys.stdout.flush()


def main():
    build, before, args = window_pacing.build_and_before(__doc__)
    runs = int(args[1]) if len(args) > 1 else 2
    size = args[2] if len(args) > 2 else "3840x2160"
    ways = (args[3] if len(args) > 3 else "skip,watch").split(",")
    if any(way not in ("skip", "watch") for way in ways):
        sys.exit(__doc__)
    if os.environ.get("WINDOW_SLOW_GL_INNER") != "1":
        env = dict(os.environ, WINDOW_SLOW_GL_INNER="1")
        sys.exit(subprocess.run([window_pacing.XVFB_RUN, size, sys.executable, os.path.abspath(__file__)] +
                                sys.argv[1:], env=env).returncode)
    builds = [("game", build)] + ([("before", before)] if before else [])
    inner(builds, runs, size, ways)


if __name__ == "__main__":
    main()
