#!/usr/bin/env bash
# Sets everything up, builds the game and its content, and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/default/velmora
