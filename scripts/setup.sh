#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing
# (apt-get as root, sudo otherwise), and any more named on its command line.
# Safe to run again: installed ones are skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

wanted=$( (sed -e 's/#.*//' "$here/packages.txt"; printf '%s\n' "$@") | tr -s ' \t' '\n' | grep -v '^$' || true)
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
