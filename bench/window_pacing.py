#!/usr/bin/env python3
"""The real window's present beside a bare SDL2 + GL window, in one run.

    bench/window_pacing.py BUILD_DIR [SECONDS]

For 1280 x 720 and 1920 x 1080, each in its own Xvfb (Mesa's software GL, no
vertical sync, so both programs pace themselves by sleeping), runs the bare
window (bench/anchors/bare_window.cpp) and then the game for the same time,
and prints the CPU time per presented frame and the spread of the intervals
between presents (1st, 50th, 99th percentiles) of each, with the ratios
game / bare. The game reports its frames through VELMORA_FRAME_REPORT.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
XVFB_RUN = os.path.join(HERE, "..", "tests", "platform", "xvfb_run.sh")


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


def bare(build, size, seconds):
    frames = int(seconds * 60)
    run = subprocess.run([XVFB_RUN, size, os.path.join(build, "bench", "bare_window"), str(frames)],
                         capture_output=True, text=True, timeout=seconds * 10 + 60)
    return parse(run.stdout)


def game(build, size, seconds):
    with tempfile.TemporaryDirectory() as work:
        report = os.path.join(work, "frames.txt")
        times = os.path.join(work, "time.txt")
        script = ('"$1" -f "%U %S" -o "$2" "$3" & pid=$!; sleep "$4"; '
                  'kill -TERM $(pgrep -P $pid) 2>/dev/null; wait $pid')
        env = dict(os.environ, VELMORA_FRAME_REPORT=report, VELMORA_STATE_DIR=os.path.join(work, "state"))
        subprocess.run([XVFB_RUN, size, "bash", "-c", script, "-", "/usr/bin/time", times,
                        os.path.join(build, "velmora"), str(seconds)],
                       env=env, capture_output=True, text=True, timeout=seconds * 10 + 60)
        figures = parse(open(report).read())
        user, system = (float(v) for v in open(times).read().split()[-2:])
        figures["cpu_ms_per_frame"] = (user + system) * 1000.0 / max(figures.get("frames", 1), 1)
        return figures


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 8
    keys = ["cpu_ms_per_frame", "interval_p1", "interval_p50", "interval_p99"]
    print(f"{'':12}{'':22}" + "".join(f"{k:>18}" for k in keys))
    for size in ["1280x720", "1920x1080"]:
        b, g = bare(build, size, seconds), game(build, size, seconds)
        print(f"{size:12}{'bare window':22}" + "".join(f"{b.get(k, 0):18.3f}" for k in keys))
        print(f"{'':12}{'game':22}" + "".join(f"{g.get(k, 0):18.3f}" for k in keys))
        print(f"{'':12}{'game / bare':22}" + "".join(f"{g.get(k, 0) / max(b.get(k, 0), 1e-9):18.2f}" for k in keys))


if __name__ == "__main__":
    main()
