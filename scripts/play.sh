#!/usr/bin/env bash
# play.sh: installs what building and playing need, builds the game and its
# content (preset "play": no tests, no benchmarks, no Windows build) and starts
# it. Works from any folder; the game is started from the one it was called in.
# Builds with CMAKE_BUILD_PARALLEL_LEVEL jobs when that is set, else one a core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --list play
(
    cd "$root"
    cmake --preset play >/dev/null
    cmake --build --preset play -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
)
exec "$root/build/play/velmora"
