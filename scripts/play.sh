#!/usr/bin/env bash
# Sets everything up, builds the game and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [[ -x build/default/velmora ]]; then
    exec build/default/velmora
fi
echo "play: the game is built; it has no window yet"
