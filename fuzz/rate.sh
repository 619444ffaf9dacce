#!/usr/bin/env bash
# Measures how many inputs a second each fuzz target runs, by libFuzzer's own
# count: one process on one core, from a fresh copy of the seed corpus, with
# the same input length bounds scripts/fuzz.sh uses.
#   fuzz/rate.sh [seconds a run, default 30] [runs, default 3] [target...]
# Each run has its own seed (1, 2, 3, ...), so two builds measured this way
# go through much the same inputs. Prints one line per target: the rate of
# each run and their median. Run it on a quiet machine; the figure is the
# machine's, not a test, and nothing asserts it.
# FUZZ_BINARIES=<folder> measures the fuzz_<target> binaries in that folder
# (say, a copy of an earlier build's) instead of building preset fuzz, so two
# builds can be compared in one sitting.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
binaries=${FUZZ_BINARIES:-}
if [[ -z "$binaries" ]]; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j 4 >/dev/null
    binaries=build/fuzz/fuzz
fi
binaries=$(cd "$binaries" && pwd)

if (($# > 0)); then
    names=("$@")
else
    names=()
    for target in "$binaries"/fuzz_*; do names+=("${target##*/fuzz_}"); done
fi
# As in scripts/fuzz.sh.
declare -A max_len=([level]=1280 [code]=1400)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for name in "${names[@]}"; do
    rates=()
    for ((run = 1; run <= runs; run++)); do
        work=$scratch/$name.$run
        mkdir -p "$work/corpus"
        cp -r "fuzz/corpus/$name/." "$work/corpus/"
        options=(-seed="$run" -max_total_time="$seconds" -print_final_stats=1
                 -artifact_prefix="$work/")
        [[ -n "${max_len[$name]:-}" ]] && options+=(-max_len="${max_len[$name]}")
        (cd "$work" && "$binaries/fuzz_$name" "${options[@]}" corpus) >"$work/log" 2>&1 ||
            { echo "$name: run $run failed; its log:"; tail -20 "$work/log"; exit 1; }
        rates+=("$(grep -oE 'average_exec_per_sec: *[0-9]+' "$work/log" | grep -oE '[0-9]+$')")
    done
    median=$(printf '%s\n' "${rates[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    echo "$name: ${rates[*]} a second; median $median"
done
