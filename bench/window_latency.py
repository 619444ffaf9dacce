#!/usr/bin/env python3
"""How soon the real window shows a picture: at start, beside a bare SDL2 + GL
window, and after R restarts a level. One Xvfb (Mesa's software GL) for the run.

    bench/window_latency.py BUILD_DIR [STARTS] [RESTARTS] [WxH]

First picture: STARTS times each (default 7), alternating, the time from just
before the program is started to the end of its first swap, on CLOCK_MONOTONIC,
for the bare window (bench/anchors/bare_window.cpp) and the game (its frame
report's first_present_at); the medians and game / bare.

STARTS 0 leaves the first picture out (for a build without the bare window),
RESTARTS 0 the restarts.

Restart: the game from a fresh state folder, its intro skipped with Enter, then
R pressed RESTARTS times (default 20) through XTEST, each after the last
restart's level has shown for a while. The frame report's note_gap at each
restart's "level N" is the gap between the last present before the restart and
the first present of the level started again; printed in ms and in display
periods (the report's frame_ms), p50 and max, beside the run's median interval.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

import window_pacing


def wait_for(condition, timeout, what):
    window_pacing.wait_for(condition, timeout, what, "window_latency")


class Game:
    """The game in its own work folder, with both test hooks on."""

    def __init__(self, build, work):
        self.frames = os.path.join(work, "frames.txt")
        self.events = os.path.join(work, "events.txt")
        env = dict(os.environ, VELMORA_FRAME_REPORT=self.frames, VELMORA_EVENT_REPORT=self.events,
                   VELMORA_STATE_DIR=os.path.join(work, "state"))
        self.started = time.monotonic_ns()
        self.process = subprocess.Popen([os.path.join(build, "velmora")], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def count(self, note):
        return window_pacing.lines(self.events).count(note)

    def wait_note(self, note, times, timeout=60):
        wait_for(lambda: self.count(note) >= times, timeout, f"{note!r} x{times}")

    def stop(self, how="TERM"):
        if how == "TERM":
            self.process.terminate()
        else:
            window_pacing.key(how)
        self.process.wait(timeout=60)
        return window_pacing.lines(self.frames)


def first_present_ms(started_ns, text_lines):
    at = window_pacing.parse("\n".join(text_lines)).get("first_present_at")
    if at is None:
        sys.exit("window_latency: no first_present_at in the report")
    return (at * 1e9 - started_ns) / 1e6


def first_pictures(build, starts):
    bare_ms, game_ms = [], []
    for _ in range(starts):
        started = time.monotonic_ns()
        run = subprocess.run([os.path.join(build, "bench", "bare_window"), "5"], capture_output=True, text=True,
                             timeout=120, check=True)
        bare_ms.append(first_present_ms(started, run.stdout.splitlines()))
        with tempfile.TemporaryDirectory() as work:
            game = Game(build, work)
            game.wait_note("intro", 1)
            game_ms.append(first_present_ms(game.started, game.stop()))
    return bare_ms, game_ms


def restarts(build, count):
    with tempfile.TemporaryDirectory() as work:
        game = Game(build, work)
        game.wait_note("intro", 1)
        time.sleep(0.5)
        window_pacing.key("Return")
        game.wait_note("level 1", 1)
        for k in range(count):
            time.sleep(0.6)  # the curtain has opened and the level holds still
            window_pacing.key("r")
            game.wait_note("level 1", k + 2, timeout=20)
        time.sleep(0.3)
        report = game.stop("Escape")
    figures = window_pacing.parse("\n".join(report))
    gaps = [float(line.split()[1]) for line in report if line.startswith("note_gap ") and line.endswith(" level 1")]
    return gaps[1:], figures  # the first is the level after the intro


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    starts = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    size = sys.argv[4] if len(sys.argv) > 4 else "1280x720"
    if os.environ.get("WINDOW_LATENCY_INNER") != "1":
        env = dict(os.environ, WINDOW_LATENCY_INNER="1")
        sys.exit(subprocess.run([window_pacing.XVFB_RUN, size, sys.executable, os.path.abspath(__file__)] +
                                sys.argv[1:], env=env).returncode)

    if starts > 0:
        bare_ms, game_ms = first_pictures(build, starts)
        bare, game = statistics.median(bare_ms), statistics.median(game_ms)
        print(f"{size}: first picture, median of {starts} starts (ms from the start to the first swap's end)")
        print(f"  bare window {bare:9.1f}   ({' '.join(f'{v:.0f}' for v in bare_ms)})")
        print(f"  game        {game:9.1f}   ({' '.join(f'{v:.0f}' for v in game_ms)})")
        print(f"  game / bare {game / bare:9.2f}")

    if count == 0:
        return
    gaps, figures = restarts(build, count)
    if len(gaps) < count:
        sys.exit(f"window_latency: {len(gaps)} restart gaps in the frame report, {count} restarts sent")
    period = figures.get("frame_ms", 1000.0 / 60)
    gaps.sort()
    p50, top = statistics.median(gaps), gaps[-1]
    print(f"{size}: R to the restarted level's first present, {len(gaps)} restarts (display period {period:.2f} ms)")
    print(f"  p50 {p50:7.1f} ms = {p50 / period:5.2f} periods")
    print(f"  max {top:7.1f} ms = {top / period:5.2f} periods")
    if "interval_p50" in figures:
        print(f"  the run's median interval between presents {figures['interval_p50']:.2f} ms")
    print(f"  all (ms): {' '.join(f'{g:.1f}' for g in gaps)}")


if __name__ == "__main__":
    main()
