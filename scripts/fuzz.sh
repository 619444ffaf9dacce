#!/usr/bin/env bash
# A short fuzz run of every target with clang's libFuzzer, starting from the
# seed corpora: scripts/fuzz.sh [seconds per target, default 60].
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
mkdir -p fuzz/crashes
for target in build/fuzz/fuzz/fuzz_*; do
    name=${target##*/fuzz_}
    work=$(mktemp -d)
    echo "== fuzzing $name for ${seconds}s"
    (cd "$work" && "$OLDPWD/$target" -max_total_time="$seconds" -artifact_prefix="$OLDPWD/fuzz/crashes/" \
        "$work" "$OLDPWD/fuzz/corpus/$name")
    rm -rf "$work"
done
