#!/usr/bin/env bash
# A host's table of services as its own build prints it (velmora-services):
# every service given, or absent with the reason. For the hosts no native test
# can link: the Windows one under wine, the web one under node.
#   services_check.sh HOST PROGRAM [RUNNER]
# Exits 77 (skipped) when PROGRAM or the runner is not there.
set -u
host=$1 program=$2 runner=${3:-}
if [ ! -e "$program" ]; then
    echo "skipped: $program is not built (its preset builds it)"
    exit 77
fi
if [ -n "$runner" ] && ! command -v "$runner" >/dev/null; then
    echo "skipped: no $runner here"
    exit 77
fi
output=$(${runner:+"$runner"} "$program" 2>/dev/null)
status=$?
# The wine server started here has no display: it must be gone before a
# window test's wine starts one of its own.
if [ "$runner" = wine ]; then wineserver -w 2>/dev/null; fi
output=$(tr -d '\r' <<<"$output")
printf '%s\n' "$output"
fail() { echo "FAIL: $*"; exit 1; }
[ $status -eq 0 ] || fail "the $host table leaves a service unsaid (exit $status)"
grep -qx "host $host" <<<"$output" || fail "not the $host host's table"
# After the host, each line a service, given or absent with a reason.
odd=$(tail -n +2 <<<"$output" | grep -vE '^[a-z_]+ (given|absent: .+)$')
[ -z "$odd" ] || fail "not a service given or absent with its reason: $odd"
echo "the $host host gives or declares absent every service"
