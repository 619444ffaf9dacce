#!/usr/bin/env bash
# setup.sh [--list NAME] [PACKAGE...]: installs the Debian packages of a list
# that are missing (apt-get as root, sudo otherwise), and any more named on its
# command line. The list is scripts/packages.txt, everything building, playing
# and testing need; --list play takes scripts/packages-play.txt instead, what
# building and playing alone need. Safe to run again: installed ones are skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=$here/packages.txt
if [[ "${1:-}" == --list ]]; then
    list=$here/packages-${2:?--list needs a name}.txt
    shift 2
fi
[[ -f "$list" ]] || { echo "setup: no package list $list" >&2; exit 2; }

wanted=$( (sed -e 's/#.*//' "$list"; printf '%s\n' "$@") | tr -s ' \t' '\n' | grep -v '^$' || true)
missing=()
for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
