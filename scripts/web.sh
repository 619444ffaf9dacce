#!/usr/bin/env bash
# Builds the game for the browser and serves it on http://127.0.0.1:PORT/
# (default 8080) until stopped with Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
scripts/setup.sh
# The content is compiled by the native build's asset compiler.
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target assets
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "web: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
