#!/usr/bin/env bash
# Fuzzes every target at once with clang's libFuzzer for the given time,
# spreading them over the machine's cores:
#   scripts/fuzz.sh [seconds, default 60] [cores, default all]
# Each target starts from its seed corpus in fuzz/corpus/<target>/ plus what
# earlier runs found (build/fuzz/found/<target>/, kept between runs, so depth
# builds up). Crashes land in fuzz/crashes/; add a fixed one to the seed corpus
# so every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
seconds=${1:-60}
cores=${2:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$cores"

targets=(build/fuzz/fuzz/fuzz_*)
count=${#targets[@]}
# Whole cores per target, at least one each.
per_target=$((cores / count))
((per_target >= 1)) || per_target=1

# The longest input per target. A level file holds one record per board cell at
# most (121 cells, 10 bytes each); longer ones only repeat what shorter ones
# reach and would slow the level target (which draws every tile) below a
# thousand runs a second.
# A code is at most REPLAY_CODE_MAX_CHARS (1375) characters: a little past
# that reaches the refusal of longer texts, and no more.
declare -A max_len=([level]=1280 [code]=1400)

root=$PWD
mkdir -p fuzz/crashes build/fuzz/logs
pids=()
for target in "${targets[@]}"; do
    name=${target##*/fuzz_}
    found=build/fuzz/found/$name
    work=build/fuzz/work/$name
    mkdir -p "$found" "$work"
    options=(-max_total_time="$seconds" -artifact_prefix="$root/fuzz/crashes/$name-" -print_final_stats=1)
    [[ -n "${max_len[$name]:-}" ]] && options+=(-max_len="${max_len[$name]}")
    ((per_target > 1)) && options+=(-fork="$per_target")
    echo "== fuzzing $name for ${seconds}s on $per_target core(s); log build/fuzz/logs/$name.log"
    # The work folder is the target's current directory: whatever a target
    # writes (the file reader's scratch files) stays out of the tree.
    (cd "$work" && "$root/$target" "${options[@]}" "$root/$found" "$root/fuzz/corpus/$name") \
        >"build/fuzz/logs/$name.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    name=${targets[$i]##*/fuzz_}
    if wait "${pids[$i]}"; then
        verdict=ok
    else
        verdict="FAILED (see build/fuzz/logs/$name.log and fuzz/crashes/)"
        failed=1
    fi
    # The last progress line: "#RUNS ... exec/s: N" (one process) or
    # "#RUNS: ... exec/s N" (forked), RUNS counted over the whole run.
    last=$(grep -E '^#[0-9]+' "build/fuzz/logs/$name.log" | tail -1 || true)
    runs=$(grep -oE '^#[0-9]+' <<<"$last" | tr -d '#' || true)
    rate=$(grep -oE 'exec/s:? [0-9]+' <<<"$last" | grep -oE '[0-9]+' || true)
    echo "$name: $verdict; ${runs:-?} runs, ${rate:-?} a second"
done
exit $failed
