#!/usr/bin/env bash
# Sets everything up and runs every test: the default build, then the same tests
# and the fuzz corpus replays under AddressSanitizer and UBSan. The presets it
# runs treat every warning as an error: g++ (default), clang (asan), MinGW-w64
# (windows), emscripten (web). Each is configured afresh, so a build folder an
# earlier compiler or setting made never carries its cache over; that rebuilds
# nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)

# The Windows executable, cross-built with MinGW-w64. It takes its assets from
# the default build, so that one is built first; the default preset's ctest
# then runs build/windows/velmora.exe under wine with the other window tests.
echo "== default build, then the windows cross-build"
cmake --preset default --fresh >/dev/null
cmake --build --preset default -j "$jobs"
cmake --preset windows --fresh >/dev/null
cmake --build --preset windows -j "$jobs"

# The web build, played in Debian's headless Chromium by tests/web (node's own
# test runner, driving the browser with puppeteer-core, which downloads no
# browser of its own). It builds its own content, natively, in build/web/host-tools.
echo "== web build, then the browser test"
command -v npm >/dev/null || scripts/setup.sh npm
cmake --preset web --fresh >/dev/null
cmake --build --preset web -j "$jobs"
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
node --test tests/web/web_test.mjs tests/web/phone_test.mjs
node bench/web/frame_rate.mjs 1  # the browser benchmark runs (figures not looked at)

for preset in default asan; do
    echo "== $preset build and tests"
    cmake --preset "$preset" --fresh >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
