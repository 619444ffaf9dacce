#!/usr/bin/env python3
"""The drawing figures as ratios, all taken from one run of engine_bench.

    bench/ratios.py build/bench/bench/engine_bench            # wall time
    bench/ratios.py --callgrind build/bench/bench/engine_bench # instructions
    bench/ratios.py --quick build/default/bench/engine_bench   # a few iterations, to see it runs

Wall time is noisy on a busy machine; the instruction counts of callgrind are
not, so both are given. Each ratio divides two figures of the same run: a frame
of the game by the memory floor (clear the canvas and its depth, write every
pixel once) or by SDL_BlitSurface drawing the same sprites.
"""
import json
import re
import subprocess
import sys
import tempfile

SIZES = ["1280/720", "1920/1080"]
SCENES = ["LevelAtRest", "LevelAtRestDrawn", "Glide", "ClosingCurtain", "Intro", "Ending"]
TILES = ["10", "121", "1000", "10000"]


def wall_times(bench, quick=False):
    runs = ["--benchmark_min_time=0.001"] if quick else ["--benchmark_repetitions=3",
                                                         "--benchmark_report_aggregates_only=true"]
    out = subprocess.run([bench, "--benchmark_filter=MemoryFloor|SdlBlit|BM_Frame", "--benchmark_format=json"] + runs,
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit(f"ratios: {b['name']}: {b.get('error_message')}")
        if not quick and b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].removeprefix("BM_")
        times[name] = b["cpu_time"]  # per iteration, in the benchmark's unit (us)
    return times


def callgrind_counts(bench):
    """Instructions per timed pass of each benchmark, under callgrind."""
    jobs = [("MemoryFloor/" + s, "*memory_floor_pass*") for s in SIZES]
    jobs += [("SdlBlitLevel/" + s, "sdl_target_draw*") for s in SIZES]
    jobs += [("Frame" + scene + "/" + s, "scene_timed_frame*") for scene in SCENES for s in SIZES]
    jobs += [("FrameTiles/" + n, "scene_timed_frame*") for n in TILES]
    jobs += [("SdlBlitTiles/" + n, "sdl_target_draw*") for n in TILES]
    counts = {}
    for name, function in jobs:
        with tempfile.NamedTemporaryFile(suffix=".cg") as out:
            subprocess.run(["valgrind", "--tool=callgrind", "--toggle-collect=" + function,
                            "--callgrind-out-file=" + out.name, bench, "--benchmark_filter=^BM_" + name + "$",
                            "--benchmark_min_time=0.01"], check=True, capture_output=True)
            report = subprocess.run(["callgrind_annotate", "--tree=caller", "--inclusive=yes", out.name],
                                    check=True, capture_output=True, text=True).stdout
        total, calls = per_call(report, function.strip("*"))
        counts[name] = total / max(calls, 1)
    return counts


def per_call(report, function):
    """Inclusive instructions of the function and its number of calls."""
    for block in report.split("\n\n"):
        lines = block.strip().splitlines()
        here = [l for l in lines if re.search(r"\*\s+.*:" + re.escape(function) + r"\(", l)]
        if not here:
            continue
        total = int(here[0].split()[0].replace(",", ""))
        calls = sum(int(n) for l in lines if "  < " in l for n in re.findall(r"\((\d+)x\)", l))
        return total, calls
    return 0, 0


def report(figures, unit):
    print(f"{'':28}" + "".join(f"{s.replace('/', 'x'):>14}" for s in SIZES))
    floor = {s: figures["MemoryFloor/" + s] for s in SIZES}
    sdl = {s: figures["SdlBlitLevel/" + s] for s in SIZES}
    print(f"{'memory floor (' + unit + ')':28}" + "".join(f"{floor[s]:14.1f}" for s in SIZES))
    print(f"{'SDL_BlitSurface / floor':28}" + "".join(f"{sdl[s] / floor[s]:14.2f}" for s in SIZES))
    for scene in SCENES:
        print(f"{scene + ' / floor':28}" + "".join(f"{figures['Frame' + scene + '/' + s] / floor[s]:14.2f}"
                                                     for s in SIZES))
    print(f"{'LevelAtRest / SDL':28}" + "".join(f"{figures['FrameLevelAtRest/' + s] / sdl[s]:14.2f}"
                                                 for s in SIZES))
    print()
    print(f"{'tiles (1280x720)':28}{'frame / SDL':>14}{'frame/60Hz':>14}")
    for n in TILES:
        frame, blit = figures["FrameTiles/" + n], figures["SdlBlitTiles/" + n]
        share = f"{frame / 16666.7:14.3f}" if unit == "us" else ""
        print(f"{n:28}{frame / blit:14.2f}{share}")


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    if args[0] == "--callgrind":
        report(callgrind_counts(args[1]), "instructions")
    elif args[0] == "--quick":
        report(wall_times(args[1], quick=True), "us")
    else:
        report(wall_times(args[0]), "us")


if __name__ == "__main__":
    main()
