#!/usr/bin/env bash
# Makes the README's pictures with the headless host: docs/velmora.gif, level 1
# won by its solution (every second frame at scale 2), and docs/level.png, the
# last level as it opens. Run after the default build:
#   scripts/readme_picture.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/default}")
headless="$build/velmora-headless"
[[ -x "$headless" ]] || { echo "no $headless: build the default preset first" >&2; exit 1; }
command -v convert >/dev/null || scripts/setup.sh imagemagick

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VELMORA_STATE_DIR="$work/state"

# Level 1 by its solution: each move's glide and the mended heart, two frames apart.
script="$work/level1.txt"
shot=0
capture() { for ((i = 0; i < $1; i++)); do printf '+2 capture %s/f%04d.png\n' "$work" $((shot++)); done; }
{
    echo "until rest"
    capture 12
    for key in left left left left up up; do
        echo "until rest"
        echo "+1 key $key"
        capture 9
    done
    capture 40
} >"$script"
"$headless" --level 1 --size 512x288 --display-size --frames 2000 --script "$script" --log "$work/log.txt"
convert -delay 3 -loop 0 "$work"/f*.png -layers Optimize docs/velmora.gif

"$headless" --level 7 --display-size --frames 400 --log "$work/log7.txt" \
    -e "until rest" -e "+1 capture $work/level7.png" -e "+1 close"
cp "$work/level7.png" docs/level.png
echo "docs/velmora.gif ($shot frames) and docs/level.png"
