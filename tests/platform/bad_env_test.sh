#!/usr/bin/env bash
# bad_env_test.sh ROW EXE [x11_close]: the real game in one bad environment.
# Run it under xvfb_run.sh; EXE ending in .exe runs under wine. Each row expects
# either that the game plays (level 1 starts, Escape ends it with 0 and no
# state.dat is left) or that it exits non-zero with its own message naming the
# cause, in the terminal and in a message box where a display is there for one;
# never a crash, never exit 0 after a failure, never a saved file lost.
# Rows:
#   no-display      no DISPLAY: the message says so
#   gl-too-old      the driver offers OpenGL 1.4 (MESA_GL_VERSION_OVERRIDE)
#   gl-refused      the server refuses the context (LIBGL_ALWAYS_INDIRECT=1)
#   no-gl-driver    Mesa finds no driver (LIBGL_DRIVERS_PATH names nothing)
#                   (each GL row: the message box too)
#   data            every runtime file in turn missing, empty, cut short, garbage
#   data-box        one damaged file with a display: the message box too
#   unicode-path    game and state folder under a path with spaces, accents,
#                   Cyrillic and a symbol, started from elsewhere: plays
#   state-read-only the state folder cannot be written (run as nobody): plays
#   state-full      the state folder's file system is full: plays
#   state-is-file   a file where the state folder should be: plays
#   signal-TERM, signal-INT, signal-HUP
#                   the signal in a level: exit 0, state.dat removed
#   two-copies      a second copy with the same state folder says so and
#                   leaves the first, its state.dat and its exit alone
#   display-too-small
#                   run on a display smaller than the picture (the test gives
#                   Xvfb one): a box says so, then the game plays
#   progress-unreadable
#                   a progress.txt the player cannot read (run as nobody):
#                   plays, names the reason, leaves the file as it was
#   progress-folder a folder in progress.txt's place: plays, says so, leaves it
#   progress-second-bad
#                   a bad progress.txt beside one set aside before: the new one
#                   goes to progress.txt.bad.2, the old copy is kept
#   progress-crlf   a progress.txt with Windows line ends: read (the menu shows)
#   large-progress, large-settings
#                   a 1 GB sparse file in its place: plays, set aside unread,
#                   with one line (the memory it took is measured)
#   large-manifest  a 1 GB sparse assets/manifest.txt: refused with one line,
#                   unread (memory measured)
# Exits 77 (skipped) only when a tool it needs is not installed.
set -u
source "$(dirname "$0")/../support/game_wait.sh"
row=$1
[[ -e "$2" ]] || { echo "$2 was not built"; exit 77; }
exe=$(realpath "$2")
for tool in xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
game_runner
wait_start=30
[[ -n "${runner[*]}" ]] && wait_start=60
source_dir=$(dirname "$exe")
[[ -f "$source_dir/assets/manifest.txt" ]] || { echo "FAIL: $source_dir/assets has no manifest"; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
pids=()
# Wine's server and desktop process outlive a run by a few seconds, with the
# environment the run gave them (no display, a broken GL): each wine row
# starts and ends with none left.
stop_wine() { [[ -z "${runner[*]}" ]] || { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; }; }
stop_wine
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    stop_wine
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home
mkdir -p "$HOME"

fail() {
    echo "FAIL: $row: $*"
    exit 1
}

# A copy of the game (the executable and its data beside it) in $1.
copy_game() {
    mkdir -p "$1"
    cp "$exe" "$1/"
    cp -r "$source_dir/assets" "$1/assets"
}

# Starts the game copy in $1 with the state folder $2, from $work; the rest of
# the arguments are NAME=VALUE for its environment (or NAME after -u to unset
# it with env -u), then any command to run the game under. Sets pid and events; its output
# goes to $reports/out.N.
reports=$work/reports
mkdir -p "$reports"
chmod 1777 "$reports"
runs=0
start() {
    local game=$1 state=$2
    shift 2
    runs=$((runs + 1))
    events=$reports/events.$runs
    out=$reports/out.$runs
    (cd "$work" && exec env VELMORA_STATE_DIR="$state" VELMORA_EVENT_REPORT="$events" "$@" \
        "${runner[@]}" "$game/${exe##*/}" >"$out" 2>&1) &
    pid=$!
    pids+=("$pid")
}

# Waits up to $2 seconds for a line reading $1 in the run's events.
wait_event() { wait_line "$1" "$2" "$events"; }

# In place of the shared wait_exit: waits up to $1 seconds for the run to end,
# clicking away a message box titled Velmora if one shows (box=1 then); sets
# status.
wait_exit() {
    box=0
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        if [[ -n "${DISPLAY:-}" ]]; then
            for id in $(xwininfo -root -tree 2>/dev/null | awk '/"Velmora"/ {print $1}'); do
                geometry=$(xwininfo -id "$id" 2>/dev/null)
                grep -q IsViewable <<<"$geometry" || continue
                # The game's own window covers the screen; a box is less tall.
                w=$(awk '/Width:/ {print $2}' <<<"$geometry")
                h=$(awk '/Height:/ {print $2}' <<<"$geometry")
                ((h < 600)) || continue
                bx=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
                by=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
                box=1
                xdotool mousemove $((bx + w / 2)) $((by + h * 72 / 100)) click 1
                xdotool key --window "$id" Return 2>/dev/null
            done
        fi
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        status=timeout
    else
        wait "$pid"
        status=$?
    fi
}

output() { grep -v -e '^ALSA lib' -e '^libGL error' "$out" 2>/dev/null; }

# The run failed as it should: non-zero, and its message matches $1.
expect_failure() {
    wait_exit "$wait_start"
    [[ "$status" != timeout ]] || fail "it did not end; output: $(output)"
    [[ "$status" != 0 ]] || fail "it exited with 0; output: $(output)"
    ((status < 128)) || fail "it died of signal $((status - 128)); output: $(output)"
    output | grep -q -- "$1" || fail "no message matching '$1'; output: $(output)"
    echo "$row: exit $status; $(output | grep -m1 -- "$1")"
}

# The run plays level 1 and ends with 0 on Escape, leaving no state.dat in $1.
expect_play() {
    wait_event "level 1" "$wait_start" || fail "no level 1; output: $(output); events: $(cat "$events" 2>/dev/null)"
    sleep 1
    xdotool mousemove 10 10 key Escape
    wait_exit 20
    [[ "$status" == 0 ]] || fail "Escape ended it with $status; output: $(output)"
    [[ ! -e "$1/state.dat" ]] || fail "state.dat was left in $1"
    echo "$row: played, exit 0; output: $(output | tr '\n' ' ')"
}

# The largest memory the last run took, in kB, from /usr/bin/time -v.
max_rss_kb() { awk -F': ' '/Maximum resident set size/ {print $2}' "$reports/time.$runs" 2>/dev/null; }
measure=()
if [[ -z "${runner[*]}" && -x /usr/bin/time ]]; then
    measure=(/usr/bin/time -v -o "$reports/time.$((runs + 1))")
fi
# A run far under the file's gigabyte: the file was never read whole.
expect_small_memory() {
    [[ -n "${measure[*]}" ]] || return 0
    local kb
    kb=$(max_rss_kb)
    [[ -n "$kb" ]] || fail "no memory figure"
    echo "$row: largest memory in use ${kb} kB"
    ((kb < 512 * 1024)) || fail "it took ${kb} kB for a file it should not read"
}

game=$work/game
state=$work/state
progress=$state/progress.txt
case "$row" in
no-display)
    copy_game "$game"
    start "$game" "$state" env -u DISPLAY -u WAYLAND_DISPLAY
    expect_failure "no display"
    ;;
gl-too-old)
    copy_game "$game"
    start "$game" "$state" MESA_GL_VERSION_OVERRIDE=1.4
    expect_failure "OpenGL 2.0"
    ((box)) || fail "no message box"
    ;;
gl-refused)
    copy_game "$game"
    start "$game" "$state" LIBGL_ALWAYS_INDIRECT=1
    expect_failure "OpenGL"
    ((box)) || fail "no message box"
    ;;
no-gl-driver)
    copy_game "$game"
    start "$game" "$state" LIBGL_DRIVERS_PATH=/nonexistent LIBGL_DEBUG=quiet
    expect_failure "OpenGL"
    ((box)) || fail "no message box"
    ;;
data | data-box)
    copy_game "$game"
    mapfile -t files < <(echo assets/manifest.txt; awk 'NR > 1 {print $1}' "$game/assets/manifest.txt")
    ((${#files[@]} > 0)) || fail "the manifest lists no file"
    ways=(missing empty truncated garbage)
    if [[ "$row" == data-box ]]; then
        files=(assets/levels/level3.tx)
        ways=(garbage)
    elif [[ -n "${runner[*]}" ]]; then
        # A start under wine takes seconds: a few files stand for all.
        files=(assets/levels/level3.tx assets/videos/end.vid assets/sounds/win.wav)
    fi
    for file in "${files[@]}"; do
        for way in "${ways[@]}"; do
            cp "$source_dir/$file" "$game/$file.good"
            size=$(stat -c %s "$game/$file.good")
            case $way in
            missing) rm "$game/$file" ;;
            empty) : >"$game/$file" ;;
            truncated) head -c $((size / 2)) "$game/$file.good" >"$game/$file" ;;
            garbage) head -c "$size" /dev/urandom >"$game/$file" ;;
            esac
            if [[ "$row" == data ]]; then
                start "$game" "$state" env -u DISPLAY -u WAYLAND_DISPLAY
            else
                start "$game" "$state"
            fi
            expect_failure "$file"
            [[ "$row" == data ]] || ((box)) || fail "no message box"
            mv "$game/$file.good" "$game/$file"
        done
    done
    [[ ! -e "$state/state.dat" ]] || fail "a failed start wrote state.dat"
    ;;
unicode-path)
    place="$work/Ünïcødé ✓ ж folder/game"
    copy_game "$place"
    saves="$work/Сохранения ✓ é"
    start "$place" "$saves"
    wait_event "level 1" "$wait_start" || fail "no level 1; output: $(output)"
    [[ -f "$saves/state.dat" ]] || fail "no state.dat in $saves during the level; output: $(output)"
    expect_play "$saves"
    ;;
state-read-only)
    command -v setpriv >/dev/null || { echo "setpriv is not installed"; exit 77; }
    copy_game "$game"
    mkdir -p "$state"
    chmod -R a+rX "$work"
    chmod 555 "$state"
    # As root every folder is writable: the game runs as nobody.
    start "$game" "$state" HOME="$work" setpriv --reuid=65534 --regid=65534 --clear-groups
    expect_play "$state"
    output | grep -q "state" || fail "nothing said about the state folder; output: $(output)"
    ;;
state-full)
    copy_game "$game"
    mkdir -p "$state"
    # A small file system of its own, filled up, in a mount namespace of the
    # game's own (nothing outside sees it); needs the right to mount.
    fill='mount -t tmpfs -o size=64k velmora-full "$VELMORA_STATE_DIR" &&
        { head -c 1M /dev/zero >"$VELMORA_STATE_DIR/filler" 2>/dev/null; true; }'
    unshare -m --propagation private sh -c "VELMORA_STATE_DIR=$state; $fill" 2>/dev/null ||
        { echo "cannot mount a small file system here"; exit 77; }
    start "$game" "$state" unshare -m --propagation private sh -c "$fill && exec \"\$@\"" full
    expect_play "$state"
    output | grep -q "state.dat" || fail "nothing said about the failed write; output: $(output)"
    ;;
state-is-file)
    copy_game "$game"
    echo "not a folder" >"$state"
    start "$game" "$state"
    expect_play "$state"
    [[ "$(cat "$state")" == "not a folder" ]] || fail "the file was changed"
    ;;
signal-*)
    copy_game "$game"
    start "$game" "$state"
    wait_event "level 1" "$wait_start" || fail "no level 1; output: $(output)"
    [[ -f "$state/state.dat" ]] || fail "no state.dat during the level"
    kill "-${row#signal-}" "$pid"
    wait_exit 20
    [[ "$status" == 0 ]] || fail "SIG${row#signal-} ended it with $status; output: $(output)"
    [[ ! -e "$state/state.dat" ]] || fail "state.dat was left behind"
    echo "$row: exit 0, state.dat removed"
    ;;
two-copies)
    copy_game "$game"
    start "$game" "$state"
    first=$pid
    first_events=$events
    first_out=$out
    wait_event "level 1" "$wait_start" || fail "no level 1 in the first copy; output: $(output)"
    saved=$(od -An -tu1 "$state/state.dat")
    start "$game" "$state"
    expect_failure "another copy"
    ((box)) || fail "no message box"
    [[ "$(od -An -tu1 "$state/state.dat" 2>/dev/null)" == "$saved" ]] || fail "the second copy changed state.dat"
    pid=$first
    events=$first_events
    out=$first_out
    kill -0 "$pid" 2>/dev/null || fail "the first copy ended"
    expect_play "$state"
    ;;
display-too-small)
    copy_game "$game"
    screen=$(xwininfo -root | awk '/geometry/ {print $2}' | cut -d+ -f1)
    start "$game" "$state"
    # The box: a window titled Velmora that is not the game's own, which is
    # the screen's size. The game goes on only once it is closed.
    box=0
    for _ in $(seq $((wait_start * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        for id in $(xwininfo -root -tree 2>/dev/null | awk '/"Velmora"/ {print $1}'); do
            geometry=$(xwininfo -id "$id" 2>/dev/null)
            grep -q IsViewable <<<"$geometry" || continue
            size=$(awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}' <<<"$geometry")
            [[ "$size" != "$screen" ]] || continue
            box=1
            ! grep -q "level 1" "$events" 2>/dev/null || fail "the game went on under the box"
            xdotool key --window "$id" Return 2>/dev/null
        done
        ((box)) && break
        sleep 0.1
    done
    ((box)) || fail "no message box; output: $(output)"
    expect_play "$state"
    output | grep -q "smaller than the game's 256x144 picture" || fail "not said on the terminal; output: $(output)"
    ;;
progress-unreadable)
    command -v setpriv >/dev/null || { echo "setpriv is not installed"; exit 77; }
    copy_game "$game"
    mkdir -p "$state"
    printf 'velmora progress 1\nreached 4\nend\n' >"$progress"
    chmod -R a+rX "$work"
    chmod 777 "$state"
    chmod 000 "$progress"
    # As root every file is readable: the game runs as nobody.
    start "$game" "$state" HOME="$work" setpriv --reuid=65534 --regid=65534 --clear-groups
    expect_play "$state"
    output | grep -q "progress.txt cannot be read (Permission denied)" || fail "the reason was not said; output: $(output)"
    output | grep -q "will not be kept" || fail "not said that progress is not kept; output: $(output)"
    [[ "$(stat -c %a "$progress")" == 0 ]] || fail "the file's permissions changed"
    chmod 600 "$progress"
    [[ "$(cat "$progress")" == $'velmora progress 1\nreached 4\nend' ]] || fail "the file was written over"
    [[ ! -e "$progress.bad" ]] || fail "the file was set aside"
    ;;
progress-folder)
    copy_game "$game"
    mkdir -p "$progress/inside"
    start "$game" "$state"
    expect_play "$state"
    output | grep -q "progress.txt cannot be read (there is a folder in its place)" ||
        fail "the reason was not said; output: $(output)"
    [[ -d "$progress/inside" ]] || fail "the folder was touched"
    [[ ! -e "$progress.bad" ]] || fail "it was set aside"
    ;;
progress-second-bad)
    copy_game "$game"
    mkdir -p "$state"
    echo "set aside before" >"$progress.bad"
    echo "not progress" >"$progress"
    start "$game" "$state"
    expect_play "$state"
    [[ "$(cat "$progress.bad")" == "set aside before" ]] || fail "the copy set aside before was written over"
    [[ "$(cat "$progress.bad.2")" == "not progress" ]] || fail "the bad file is not in progress.txt.bad.2"
    output | grep -q "set aside as .*progress.txt.bad.2" || fail "not said where it went; output: $(output)"
    # Starting fresh, the game keeps its progress again (written whole, then renamed over).
    grep -q "^reached 1" "$progress" 2>/dev/null || fail "no progress kept after it; output: $(output)"
    ;;
progress-crlf)
    copy_game "$game"
    mkdir -p "$state"
    printf 'velmora progress 1\r\nreached 3\r\nbest 1 9\r\nend\r\n' >"$progress"
    start "$game" "$state"
    # Progress read: the first start opens on the menu, not the intro.
    wait_event "menu" "$wait_start" || fail "no menu; output: $(output); events: $(cat "$events" 2>/dev/null)"
    xdotool mousemove 10 10 key Escape
    wait_exit 20
    [[ "$status" == 0 ]] || fail "Escape ended it with $status; output: $(output)"
    [[ ! -e "$progress.bad" ]] || fail "it was set aside; output: $(output)"
    ! output | grep -q "progress" || fail "it said something of the progress: $(output)"
    ;;
large-progress | large-settings)
    copy_game "$game"
    mkdir -p "$state"
    file=$state/${row#large-}.txt
    truncate -s 1G "$file"
    start "$game" "$state" "${measure[@]}"
    expect_play "$state"
    expect_small_memory
    [[ "$(stat -c %s "$file.bad")" == 1073741824 ]] || fail "not set aside whole; output: $(output)"
    [[ "$(output | grep -c "${row#large-}.txt")" == 1 ]] || fail "not one line; output: $(output)"
    ;;
large-manifest)
    copy_game "$game"
    truncate -s 1G "$game/assets/manifest.txt"
    start "$game" "$state" env -u DISPLAY -u WAYLAND_DISPLAY "${measure[@]}"
    expect_failure "manifest.txt"
    expect_small_memory
    [[ "$(stat -c %s "$game/assets/manifest.txt")" == 1073741824 ]] || fail "the manifest was changed"
    ;;
*)
    echo "unknown row $row"
    exit 2
    ;;
esac
echo "PASS: $row"
