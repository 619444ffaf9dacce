#!/usr/bin/env bash
# setup.sh: installs the Debian packages of a list that are missing (apt-get as
# root, sudo otherwise), and any more named on its command line; usage below.
# Safe to run again: installed ones are skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

usage() {
    local lists
    lists=$(cd "$here" && ls packages-*.txt 2>/dev/null | sed -e 's/^packages-//' -e 's/\.txt$//' | tr '\n' ' ')
    cat <<EOF
usage: scripts/setup.sh [--list NAME] [PACKAGE...]
Installs the Debian packages that are missing from a list, and any PACKAGE named.
The list is scripts/packages.txt, everything building, playing and testing need.
  --list NAME   scripts/packages-NAME.txt instead (NAME: ${lists% }; play is
                what building and playing alone need)
  -h, --help    print this and exit
EOF
}
refuse() {
    echo "setup.sh: $*" >&2
    usage >&2
    exit 2
}

list=$here/packages.txt
extra=()
while [[ $# -gt 0 ]]; do
    case "$1" in
    -h | --help)
        usage
        exit 0
        ;;
    --list)
        [[ $# -ge 2 && -n "$2" && "$2" != -* ]] || refuse "--list needs a name"
        list=$here/packages-$2.txt
        [[ -f "$list" ]] || refuse "no package list named $2 (no $list)"
        shift 2
        ;;
    --list=*)
        set -- --list "${1#--list=}" "${@:2}"
        ;;
    -*)
        refuse "unknown option $1"
        ;;
    *)
        extra+=("$1")
        shift
        ;;
    esac
done
[[ -f "$list" ]] || { echo "setup.sh: no package list $list" >&2; exit 2; }

wanted=$( (sed -e 's/#.*//' "$list"; printf '%s\n' ${extra[@]+"${extra[@]}"}) | tr -s ' \t' '\n' | grep -v '^$' || true)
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
