# What the shell tests share about a game they start, sourced by
# tests/platform/window_test.sh, tests/platform/bad_env_test.sh and
# tests/install/install_test.sh: how it is started, and the waits while it runs
# as $pid. Each wait polls what it waits for, with a generous limit for a busy
# machine, and gives up as soon as the game has ended.

# Sets runner to what starts the game $exe: wine for a Windows executable
# (skipping, exit 77, where wine is not installed), nothing for a native one.
game_runner() {
    runner=()
    [[ "$exe" == *.exe ]] || return 0
    command -v wine >/dev/null || { echo "wine is not installed"; exit 77; }
    runner=(wine)
    export WINEDEBUG=-all
    : "${WINEPREFIX:?the wine tests need WINEPREFIX (made once by wineboot)}"
}

# The game's window id, once it is mapped (up to 60 s: wine's first start is slow).
find_window() {
    local id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits up to $1 seconds for the game to end; sets status ("timeout" if it did
# not) and elapsed_ms.
wait_exit() {
    local limit=$1 start end
    start=$(date +%s%N)
    for _ in $(seq $((limit * 100))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    end=$(date +%s%N)
    elapsed_ms=$(((end - start) / 1000000))
    if kill -0 "$pid" 2>/dev/null; then
        status=timeout
    else
        wait "$pid"
        status=$?
    fi
}

# Waits up to $2 seconds for a line reading $1 in the file $3 while $pid lives.
wait_line() {
    for _ in $(seq $(($2 * 10))); do
        grep -q -x -- "$1" "$3" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
