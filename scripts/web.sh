#!/usr/bin/env bash
# Builds the game for the browser and serves it on http://127.0.0.1:PORT/
# (default 8080) until stopped with Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
scripts/setup.sh
# The web build makes its content itself, with a native asset compiler it
# builds in build/web/host-tools.
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# Served with the compressed copies, as a static host set up for them would.
exec node tests/web/serve.mjs build/web/site "$port"
