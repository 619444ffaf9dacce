#!/usr/bin/env bash
# window_test.sh CHECK EXE [x11_close]: the real game executable in a private
# X server (run it under xvfb_run.sh at 1280x720). EXE ending in .exe runs under
# wine. Checks:
#   escape  the window covers the screen and is titled "Velmora"; Escape sent
#           through XTEST (xdotool) ends it with exit code 0 and a frame report
#           (how fast it ran is the frame-rate benchmark's business, not a test's)
#   close   a close request (WM_DELETE_WINDOW) ends it with exit code 0
#   errors  shaders that do not build: one message naming the file, a message
#           box, a non-zero exit code; no display: the message, non-zero exit
#   play    played as a person would: the intro shows, level 1 follows and
#           state.dat (holding 1) appears in the state folder, an arrow key
#           moves the halves, R restarts the level without the intro, M mutes
#           (no cue while muted) and unmutes, Escape quits with exit code 0 and
#           leaves no state.dat; started again, the menu continues at level 1,
#           where Alt+Enter (Alt let go first) leaves the level alone and Enter
#           goes back to the menu
#   places  started from the repository root, from / and from a folder whose
#           decoy assets/ would stop it: it finds its own data each time, shows
#           its window and ends with exit code 0 on Escape
#   layout  on an AZERTY keyboard (setxkbmap fr): the controls card says ZQSD
#           and W where QWERTY says WASD and Z, the key in the A place (labelled Q) moves
#           left and the key labelled A (in the Q place) does not
#   exact   at the screen's own size (run it under xvfb_run.sh at 1366x768 or
#           1280x1024): level 1 on the real screen is, outside the board where
#           the halves animate, pixel for pixel the headless host's capture
#           of level 1 at that size
#   rebind  in the menu's settings page, undo is put on Q: in level 1 after a
#           move, Z (its old key) no longer undoes and Q does; settings.txt
#           keeps the choice
#   editor  "Make a level" from the menu: a level made with the arrows, Space,
#           the digit and Tab keys and a mouse click, proven, then named by
#           typing (R and M in the name restart and mute nothing) and kept in
#           VELMORA_LEVELS_DIR; Escape goes back to the menu, then quits
#   windowed  F11 turns the full-screen window into a centred window of the
#           largest whole scale that fits (1024x576 on the 1280x720 screen),
#           remembered at the next start; Alt+Enter goes back to full screen
# Exits 77 (skipped) when a tool it needs is not installed, or when EXE is the
# Windows executable and the Windows build has not made it. Nothing here sleeps
# for a fixed time and hopes: every step waits for what it needs (the window
# mapped, an event reported, the picture changed, the process ended), with
# generous limits for a busy machine.
set -u
source "$(dirname "$0")/../support/game_wait.sh"
check=$1
if [[ "$2" == *.exe && ! -f "$2" ]]; then
    echo "skipped: $2 was not built (cmake --preset windows && cmake --build --preset windows)"
    exit 77
fi
exe=$(realpath "$2")
closer=${3:-}
for tool in xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

game_runner
[[ -x "$exe" || "$exe" == *.exe ]] || { echo "FAIL: no executable $exe"; exit 1; }
if [[ ! -f "$(dirname "$exe")/assets/img/frame.px" ]]; then
    echo "FAIL: $(dirname "$exe")/assets has no game content (build the assets target)"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Started from a folder with no assets/: the game finds its own beside itself.
cd "$work"
# A path as the game takes it: Windows paths under wine, whose drive Z: is /.
game_path() { if ((${#runner[@]})); then echo "Z:$1"; else echo "$1"; fi; }
# What the game writes goes to a state folder of the test's own, not the user's.
VELMORA_STATE_DIR=$(game_path "$work/state")
export VELMORA_STATE_DIR

fail() {
    echo "FAIL: $*"
    [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
    exit 1
}

events="$work/events.txt"

# Starts the game in the background; pid and its log in $work/out, the events
# it reports in $events.
start_game() {
    VELMORA_FRAME_REPORT="$work/frames.txt" VELMORA_EVENT_REPORT="$events" "${runner[@]}" "$exe" >"$work/out" 2>&1 &
    pid=$!
}

# Waits up to $2 seconds for the $1-th line reading $3 in the event report.
wait_event() {
    for _ in $(seq $(($2 * 10))); do
        (($(grep -c -x -- "$3" "$events" 2>/dev/null) >= $1)) && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# The colour a person sees at a point of the screen, as #RRGGBB.
colour_at() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

# Screenshots into $2 until the command after them holds, for up to $1 seconds.
shoot_until() {
    local limit=$1 shot=$2
    shift 2
    for _ in $(seq $((limit * 4))); do
        import -window root "$shot"
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}

# geometry WINDOW: "WxH+X+Y" as xwininfo reads it.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%sx%s+%s+%s", w, h, x, y}'
}

# How many pixels two screenshots differ in.
pixels_changed() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1; }


# A viewable window titled Velmora smaller than the screen (the game hides its
# own full-screen window before it shows the box), found through xwininfo: SDL's
# message box names itself in UTF-8 only, which xdotool's search does not read.
find_box() {
    local id info
    for _ in $(seq 300); do
        for id in $(xwininfo -root -tree | awk '/"Velmora"/ {print $1}'); do
            info=$(xwininfo -id "$id" 2>/dev/null) || continue
            grep -q 'IsViewable' <<<"$info" || continue
            [[ "$(awk '/Width:/ {print $2}' <<<"$info")" == 1280 ]] && continue
            echo "$id"
            return 0
        done
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}


case "$check" in
escape)
    start_game
    window=$(find_window) || fail "no window titled Velmora appeared; output: $(cat "$work/out")"
    # The intro begins once the window and its context are made and placed.
    wait_event 1 60 intro || fail "the game did not start; output: $(cat "$work/out")"
    placed=$(geometry "$window")
    title=$(xdotool getwindowname "$window")
    echo "window $window: \"$title\" $placed"
    [[ "$title" == "Velmora" ]] || fail "the title is \"$title\""
    [[ "$placed" == 1280x720+0+0 ]] || fail "the window does not cover the 1280x720 screen"
    if command -v import >/dev/null && [[ -n "${VELMORA_SCREENSHOT:-}" ]]; then
        import -window root "$VELMORA_SCREENSHOT"
    fi
    xdotool mousemove 640 360
    xdotool key Escape
    wait_exit 60
    echo "exit status $status after ${elapsed_ms} ms"
    [[ "$status" == 0 ]] || fail "Escape ended it with status $status; output: $(cat "$work/out")"
    [[ -f "$work/frames.txt" ]] || fail "no frame report"
    frames=$(tr -d '\r' <"$work/frames.txt" | awk '/^frames/ {print $2}')
    echo "$frames frames presented"
    ((frames > 0)) || fail "the frame report counts no presented frame"
    if [[ -z "${runner[*]}" ]]; then
        # Nothing on the terminal but, where there is no sound device, the one
        # line that says so (no lines of the sound library's own).
        others=$(grep -v -x 'velmora: no sound device: the game plays silently' "$work/out")
        [[ -z "$others" ]] || fail "the terminal shows more than one line: $(cat "$work/out")"
    fi
    ;;
exact)
    headless="$(dirname "$exe")/velmora-headless"
    [[ -x "$headless" ]] || fail "no $headless beside the game"
    size=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {printf "%sx%s", w, h}')
    VELMORA_STATE_DIR="$work/state-headless" "$headless" --size "$size" --display-size --level 1 -e "until rest" \
        -e "+1 capture $work/headless.png" -e "+1 key escape" >/dev/null ||
        fail "the headless host could not capture level 1"
    # The board's columns lie inside the middle 44 % at every size the game
    # takes; the cards, the title and the frame art on either side are still.
    w=${size%x*}
    h=${size#*x}
    side=$((w * 28 / 100))
    crops=("${side}x${h}+0+0" "${side}x${h}+$((w - side))+0")
    for crop in "${crops[@]}"; do convert "$work/headless.png" -crop "$crop" +repage "$work/headless_$crop.png"; done
    # How many pixels of the sides differ between the real screen and the capture.
    sides_differ() {
        local total=0 crop
        for crop in "${crops[@]}"; do
            convert "$work/real.png" -crop "$crop" +repage "$work/real_$crop.png"
            total=$((total + $(pixels_changed "$work/real_$crop.png" "$work/headless_$crop.png")))
        done
        echo "$total"
    }
    start_game
    find_window >/dev/null || fail "no window titled Velmora appeared; output: $(cat "$work/out")"
    wait_event 1 60 "level 1" || fail "no level 1; events: $(cat "$events" 2>/dev/null)"
    # Until the curtain has opened: then the sides are the capture, or never.
    shoot_until 30 "$work/real.png" eval '(($(sides_differ) == 0))' ||
        fail "the real screen at $size is not the headless capture: $(sides_differ) pixels differ"
    echo "$size: the real screen's sides are the headless capture, pixel for pixel"
    xdotool key Escape
    wait_exit 60
    [[ "$status" == 0 ]] || fail "Escape ended it with status $status"
    ;;
layout)
    command -v setxkbmap >/dev/null || { echo "setxkbmap is not installed"; exit 77; }
    # Level 1 with the controls card's lettered lines shown, their picture in
    # $work/$1.png. Each start has a state folder of its own: with progress
    # kept, the game would open on its menu instead of the intro and level 1.
    level_one() {
        rm -f "$events"
        VELMORA_STATE_DIR=$(game_path "$work/state-$1")
        start_game
        find_window >/dev/null || fail "no window titled Velmora appeared; output: $(cat "$work/out")"
        wait_event 1 60 "level 1" || fail "no level 1; events: $(cat "$events" 2>/dev/null)"
        # The lines show once the curtain has opened: more than a few colours.
        card_shown() {
            convert "$work/screen.png" -crop 300x110+950+220 +repage "$work/$1.png"
            (($(convert "$work/$1.png" -format %k info:) > 4))
        }
        shoot_until 30 "$work/screen.png" card_shown "$1" || fail "the controls card never showed"
    }
    setxkbmap -layout us
    level_one us
    xdotool key Escape
    wait_exit 60
    setxkbmap -layout fr
    level_one fr
    differ=$(pixels_changed "$work/us.png" "$work/fr.png")
    echo "the lettered lines differ in $differ pixels between QWERTY and AZERTY"
    ((differ > 20)) || fail "the controls card names the same keys on AZERTY"
    # xdotool presses the key that carries a label: on AZERTY "a" is the key in
    # the Q place and "q" the one in the A place. A move is read in the frame
    # its key is released, and Escape after it still lets that frame run.
    xdotool key a
    xdotool key Escape
    wait_exit 60
    grep -q -x "sound assets/sounds/wall.wav" "$events" && fail "the key labelled A moved the halves on AZERTY"
    level_one fr-again
    xdotool key q
    wait_event 1 20 "sound assets/sounds/wall.wav" || fail "the key in the A place did not move left; events: $(cat "$events")"
    xdotool key Escape
    wait_exit 60
    [[ "$status" == 0 ]] || fail "Escape ended it with status $status"
    ;;
windowed)
    # Whether a geometry is the one asked for. Under wine the X window holds
    # the frame wine draws round the 1024x576 client: it is a little larger and
    # centred.
    geometry_is() {
        [[ "$1" == "$2" ]] && return 0
        [[ -n "${runner[*]}" && "$2" == 1024x576+128+72 ]] || return 1
        local w h x y
        IFS='x+' read -r w h x y <<<"$1"
        ((w >= 1024 && w <= 1040 && h >= 576 && h <= 610)) || return 1
        local cx=$((x + w / 2 - 640)) cy=$((y + h / 2 - 360))
        ((cx >= -3 && cx <= 3 && cy >= -20 && cy <= 20))
    }
    # Waits up to 10 s for the window to take a geometry.
    wait_geometry() {
        for _ in $(seq 100); do
            geometry_is "$(geometry "$1")" "$2" && return 0
            sleep 0.1
        done
        return 1
    }
    # The game reads keys once its first lifetime has begun: its first note.
    started() { [[ -s "$events" ]]; }
    start_game
    window=$(find_window) || fail "no window titled Velmora appeared; output: $(cat "$work/out")"
    for _ in $(seq 600); do started && break; sleep 0.1; done
    wait_geometry "$window" 1280x720+0+0 || fail "it did not start full screen: $(geometry "$window")"
    xdotool key F11
    wait_geometry "$window" 1024x576+128+72 || fail "F11 gave $(geometry "$window"), not a 1024x576 window centred"
    echo "F11: $(geometry "$window")"
    xdotool key Escape
    wait_exit 60
    [[ "$status" == 0 ]] || fail "Escape ended it with status $status"

    rm -f "$events"
    start_game
    window=$(find_window) || fail "no window at the second start; output: $(cat "$work/out")"
    wait_geometry "$window" 1024x576+128+72 || fail "the window was not remembered: $(geometry "$window")"
    echo "second start: $(geometry "$window")"
    for _ in $(seq 600); do started && break; sleep 0.1; done
    xdotool key alt+Return
    wait_geometry "$window" 1280x720+0+0 || fail "Alt+Enter gave $(geometry "$window"), not full screen"
    echo "Alt+Enter: $(geometry "$window")"
    xdotool key Escape
    wait_exit 60
    [[ "$status" == 0 ]] || fail "Escape ended it with status $status"
    ;;
close)
    [[ -x "$closer" ]] || fail "no x11_close helper"
    start_game
    window=$(find_window) || fail "no window titled Velmora appeared; output: $(cat "$work/out")"
    wait_event 1 60 intro || fail "the game did not start; output: $(cat "$work/out")"
    "$closer" "$window" || fail "could not send the close request"
    wait_exit 60
    echo "exit status $status after ${elapsed_ms} ms"
    [[ "$status" == 0 ]] || fail "closing ended it with status $status; output: $(cat "$work/out")"
    ;;
errors)
    # Shaders that do not build, in a copy of the assets.
    mkdir -p "$work/game/assets"
    for entry in "$(dirname "$exe")"/assets/*; do
        [[ "$(basename "$entry")" == shaders ]] || ln -s "$entry" "$work/game/assets/"
    done
    mkdir "$work/game/assets/shaders"
    cp "$(dirname "$exe")/assets/shaders/pixel.vs" "$work/game/assets/shaders/"
    echo "this is not GLSL" >"$work/game/assets/shaders/pixel.fs"
    VELMORA_DATA_DIR=$(game_path "$work/game") "${runner[@]}" "$exe" >"$work/out" 2>&1 &
    pid=$!
    for _ in $(seq 600); do
        grep -q 'pixel.fs' "$work/out" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q 'pixel.fs' "$work/out" || fail "no message naming the shader file: $(cat "$work/out")"
    box=$(find_box) || fail "no message box; output: $(cat "$work/out")"
    # Click its OK button, centred in the lower part of the box, until the box
    # takes the click and the program ends: a box just mapped may not have laid
    # out its button yet.
    for _ in $(seq 30); do
        geometry=$(xwininfo -id "$box" 2>/dev/null) || break
        bx=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
        by=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
        bw=$(awk '/Width:/ {print $2}' <<<"$geometry")
        bh=$(awk '/Height:/ {print $2}' <<<"$geometry")
        xdotool mousemove $((bx + bw / 2)) $((by + bh * 72 / 100)) click 1
        wait_exit 2
        [[ "$status" == timeout ]] || break
    done
    [[ "$status" == timeout ]] && wait_exit 60
    echo "broken shader: exit status $status; $(grep pixel.fs "$work/out")"
    [[ "$status" != 0 && "$status" != timeout ]] || fail "a broken shader ended with status $status"

    # No display at all.
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "${runner[@]}" "$exe" >"$work/out" 2>&1 || status=$?
    echo "no display: exit status $status; $(head -1 "$work/out")"
    [[ "$status" != 0 ]] || fail "with no display it exited with 0"
    grep -q 'cannot open a window' "$work/out" || fail "no message naming the missing display: $(cat "$work/out")"
    ;;
play)
    state="$work/state/state.dat"
    start_game
    window=$(find_window) || fail "no window titled Velmora appeared; output: $(cat "$work/out")"

    wait_event 1 60 intro || fail "no intro; events: $(cat "$events" 2>/dev/null)"
    # The display is cleared to black; the intro's sky is drawn over it.
    shoot_until 30 "$work/intro.png" eval '[[ $(colour_at "$work/intro.png" 100 400) != 000000 ]]' ||
        fail "the intro never showed"
    intro_left=$(colour_at "$work/intro.png" 100 400)
    wait_event 1 60 "level 1" || fail "no level after the intro; events: $(cat "$events")"
    [[ -f "$state" && "$(od -An -tu1 "$state" | tr -d ' ')" == 1 ]] ||
        fail "no state.dat holding 1 in the state folder during level 1: $(ls -la "$work/state" 2>&1)"
    # The curtain opens on the level, then the picture holds still until a key.
    cp "$work/intro.png" "$work/level.png"
    shoot_until 30 "$work/level.next.png" eval \
        '(($(pixels_changed "$work/level.png" "$work/level.next.png") == 0)) || { mv "$work/level.next.png" "$work/level.png"; false; }' ||
        fail "the level's picture never held still"
    # The picture around the board fills the screen's left side in a level,
    # where the intro is night sky.
    level_left=$(colour_at "$work/level.png" 100 400)
    echo "left of the board: $intro_left in the intro, $level_left in level 1"
    [[ "$intro_left" != "$level_left" ]] || fail "the level looks like the intro"

    xdotool key Left
    wait_event 1 20 "sound assets/sounds/wall.wav" || fail "Left did not reach the halves; events: $(cat "$events")"
    shoot_until 20 "$work/moved.png" eval '(($(pixels_changed "$work/level.png" "$work/moved.png") > 1000))' ||
        fail "the halves did not move"
    moved=$(pixels_changed "$work/level.png" "$work/moved.png")
    echo "pixels changed by the move: $moved"

    # Backspace takes the move back: the board looks as it did before it. The
    # halves' idle animation alone changes some pixels between any two pictures.
    xdotool key BackSpace
    wait_event 1 20 undo || fail "Backspace did not undo the move; events: $(cat "$events")"
    undone() {
        (($(pixels_changed "$work/moved.png" "$work/undone.png") > 1000)) &&
            (($(pixels_changed "$work/level.png" "$work/undone.png") < moved))
    }
    shoot_until 20 "$work/undone.png" undone || fail "the undo did not put the halves back"
    echo "after the undo: $(pixels_changed "$work/level.png" "$work/undone.png") pixels differ from before the move"

    xdotool key r
    wait_event 2 20 "level 1" || fail "R did not start the level again; events: $(cat "$events")"
    (($(grep -c -x intro "$events") == 1)) || fail "R played the intro again"

    # Muted, a restart plays no cue; unmuted, the next one does.
    xdotool key m
    wait_event 1 5 muted || fail "M did not mute; events: $(cat "$events")"
    xdotool key r
    wait_event 3 20 "level 1" || fail "R did not start the level again; events: $(cat "$events")"
    sed -n '/^muted$/,$p' "$events" | grep -q '^sound ' && fail "a cue played while muted: $(cat "$events")"
    xdotool key m
    wait_event 1 5 unmuted || fail "M did not unmute; events: $(cat "$events")"
    xdotool key r
    wait_event 4 20 "level 1" || fail "R did not start the level again; events: $(cat "$events")"
    sed -n '/^unmuted$/,$p' "$events" | grep -q '^sound ' || fail "no cue after unmuting: $(cat "$events")"
    xdotool key Escape
    wait_exit 60
    echo "exit status $status; events: $(tr '\n' ',' <"$events")"
    [[ "$status" == 0 ]] || fail "Escape ended it with status $status; output: $(cat "$work/out")"
    [[ ! -e "$state" ]] || fail "state.dat was left behind"
    [[ ! -e "$(dirname "$exe")/state.dat" ]] || fail "state.dat was written beside the data"
    [[ -f "$work/state/progress.txt" ]] || fail "no progress.txt in the state folder: $(ls -la "$work/state" 2>&1)"

    # Started again, the game opens on its menu; Down, Up and Enter continue at
    # the level reached.
    : >"$events"
    start_game
    wait_event 1 60 "menu main 0" || fail "no menu on the second start; events: $(cat "$events")"
    xdotool key Down
    wait_event 1 20 "menu main 1" || fail "Down did not move the choice; events: $(cat "$events")"
    xdotool key Up
    wait_event 2 20 "menu main 0" || fail "Up did not move the choice back; events: $(cat "$events")"
    xdotool key Return
    wait_event 1 20 "level 1" || fail "Enter did not continue; events: $(cat "$events")"
    (($(grep -c -x intro "$events") == 0)) || fail "the menu led to the intro"
    # Once the curtain has opened: Alt+Enter with Alt let go first switches the
    # window and back and leaves the level alone (M and M again, each seen,
    # mark when its keys were taken); then Enter goes back to the menu.
    import -window root "$work/again.png"
    shoot_until 30 "$work/again.next.png" eval \
        '(($(pixels_changed "$work/again.png" "$work/again.next.png") == 0)) || { mv "$work/again.next.png" "$work/again.png"; false; }' ||
        fail "level 1 never held still after the menu"
    for _ in 1 2; do xdotool keydown alt keydown Return keyup alt keyup Return; done
    xdotool key m
    wait_event 1 5 muted || fail "M did not mute; events: $(cat "$events")"
    xdotool key m
    wait_event 1 5 unmuted || fail "M did not unmute; events: $(cat "$events")"
    (($(grep -c -x menu "$events") == 1)) || fail "the Enter of Alt+Enter left the level: $(cat "$events")"
    xdotool key Return
    wait_event 2 20 menu || fail "Enter in the level did not open the menu; events: $(cat "$events")"
    xdotool key Escape
    wait_exit 60
    [[ "$status" == 0 ]] || fail "Escape after the menu ended it with status $status"
    if [[ -n "${VELMORA_SCREENSHOT:-}" ]]; then cp "$work/level.png" "$VELMORA_SCREENSHOT"; fi
    ;;
rebind)
    start_game
    find_window >/dev/null || fail "no window titled Velmora appeared; output: $(cat "$work/out")"
    wait_event 1 60 intro || fail "no intro; events: $(cat "$events" 2>/dev/null)"
    xdotool key Return
    wait_event 1 60 "level 1" || fail "Enter did not skip the intro; events: $(cat "$events")"
    # Once the curtain has opened and the picture holds still, the menu from
    # the level, then its Settings line, the last of its page.
    import -window root "$work/level.png"
    shoot_until 30 "$work/level.next.png" eval \
        '(($(pixels_changed "$work/level.png" "$work/level.next.png") == 0)) || { mv "$work/level.next.png" "$work/level.png"; false; }' ||
        fail "level 1 never held still"
    xdotool key Return
    wait_event 1 20 "menu main 0" || fail "Enter in the level did not open the menu; events: $(cat "$events")"
    xdotool key Up
    wait_event 1 20 "menu main 8" || fail "Up did not reach Settings; events: $(cat "$events")"
    xdotool key Return
    wait_event 1 20 "menu settings 0" || fail "Enter did not open the settings page; events: $(cat "$events")"
    # Undo's line is the tenth: five switches, then up, left, down, right.
    for line in 1 2 3 4 5 6 7 8 9; do
        xdotool key Down
        wait_event 1 20 "menu settings $line" || fail "Down did not reach line $line; events: $(cat "$events")"
    done
    xdotool key Return
    xdotool key q
    wait_event 1 20 "key undo Q" || fail "Q was not taken for undo; events: $(cat "$events")"
    grep -qx "key undo Q" "$work/state/settings.txt" ||
        fail "settings.txt does not keep the key: $(cat "$work/state/settings.txt" 2>&1)"
    xdotool key BackSpace
    wait_event 2 20 "menu main 8" || fail "Backspace did not go back to the main page; events: $(cat "$events")"
    xdotool key Down
    wait_event 2 20 "menu main 0" || fail "Down did not come round to Continue; events: $(cat "$events")"
    xdotool key Return
    wait_event 2 20 "level 1" || fail "Continue did not start level 1; events: $(cat "$events")"
    import -window root "$work/level.png"
    shoot_until 30 "$work/level.next.png" eval \
        '(($(pixels_changed "$work/level.png" "$work/level.next.png") == 0)) || { mv "$work/level.next.png" "$work/level.png"; false; }' ||
        fail "level 1 never held still after the menu"
    xdotool key Left
    wait_event 1 20 "sound assets/sounds/wall.wav" || fail "Left did not move; events: $(cat "$events")"
    # Z, then M: once the mute is seen, the Z before it has been taken too.
    xdotool key z
    xdotool key m
    wait_event 1 20 muted || fail "M did not mute; events: $(cat "$events")"
    (($(grep -c -x undo "$events") == 0)) || fail "Z still undoes after undo went to Q: $(cat "$events")"
    xdotool key q
    wait_event 1 20 undo || fail "Q does not undo; events: $(cat "$events")"
    xdotool key Escape
    wait_exit 60
    [[ "$status" == 0 ]] || fail "Escape ended it with status $status; output: $(cat "$work/out")"
    ;;
places)
    # A decoy that passes for the game's data at a glance (a copy of the
    # manifest, every file it names for a quick look) but cannot be played.
    decoy="$work/decoy"
    mkdir -p "$decoy/assets/fonts" "$decoy/assets/levels" "$decoy/assets/shaders"
    cp "$(dirname "$exe")/assets/manifest.txt" "$decoy/assets/"
    for file in fonts/normal.fnt fonts/normal.px levels/level1.tx shaders/pixel.vs shaders/pixel.fs; do
        echo "not the game" >"$decoy/assets/$file"
    done
    repo=$(realpath "$(dirname "$0")/../..")
    for from in "$repo" / "$decoy"; do
        rm -f "$events"
        cd "$from"
        start_game
        cd "$work"
        find_window >/dev/null || fail "from $from: no window; output: $(cat "$work/out")"
        # The intro under way: the game has its data and reads keys.
        wait_event 1 60 intro || fail "from $from: no intro; output: $(cat "$work/out")"
        xdotool key Escape
        wait_exit 60
        echo "from $from: exit status $status; output: $(tr '\n' ' ' <"$work/out")"
        [[ "$status" == 0 ]] || fail "from $from it ended with status $status"
    done
    ;;
editor)
    mkdir -p "$work/state"
    printf 'velmora progress 1\nreached 1\nend\n' >"$work/state/progress.txt"
    VELMORA_LEVELS_DIR=$(game_path "$work/levels")
    export VELMORA_LEVELS_DIR
    start_game
    window=$(find_window) || fail "no window titled Velmora appeared; output: $(cat "$work/out")"
    wait_event 1 60 "menu main 0" || fail "no menu; events: $(cat "$events")"
    # One key at a time, each seen before the next: two presses of a key
    # between two frames count once.
    step() { xdotool key "$1"; wait_event "${3:-1}" 60 "$2" || fail "$1 did not give \"$2\"; events: $(cat "$events")"; }
    step Up "menu main 8"
    step Up "menu main 7"
    step Up "menu main 6"
    step Return editor
    # A wall two right of the middle, the right half beside it, the left half
    # two further left: won in two moves right.
    step Right "editor at 6 5"
    step Right "editor at 7 5"
    step space "editor put # 7 5"
    step Left "editor at 6 5"
    step 9 "editor tool Right"
    step space "editor put R 6 5"
    step Left "editor at 5 5"
    step Left "editor at 4 5"
    step Tab "editor tool Left"
    step space "editor put L 4 5"
    wait_event 1 60 "editor winnable par 2" || fail "the level was not proven; events: $(cat "$events")"
    # The wall chosen on the palette and put in a corner by the mouse, at
    # scale 5: the palette's wall at world (-83, 32), the cell (-4, 4) at (-40, 29).
    xdotool mousemove 227 202 click 1
    wait_event 1 60 "editor tool Wall" || fail "the click did not choose the wall; events: $(cat "$events")"
    xdotool mousemove 442 217 click 1
    wait_event 1 60 "editor put # 1 1" || fail "the click put no wall in the corner; events: $(cat "$events")"
    wait_event 2 60 "editor winnable par 2" || fail "the click did not change the level; events: $(cat "$events")"
    xdotool key k
    wait_event 1 60 "editor name" || fail "K did not ask for a name; events: $(cat "$events")"
    xdotool type --delay 60 "Rm Room"
    xdotool key Return
    wait_event 1 60 "editor kept Rm-Room.txt" || fail "the level was not kept; events: $(cat "$events")"
    grep -qx "name Rm Room" "$work/levels/Rm-Room.txt" || fail "the kept file: $(cat "$work/levels/Rm-Room.txt" 2>&1)"
    sed -n 4p "$work/levels/Rm-Room.txt" | grep -qx "\.#\.\.\.\.\.\.\.\.\." || fail "no wall where the mouse put it: $(cat "$work/levels/Rm-Room.txt")"
    grep -qx muted "$events" && fail "an M typed in the name muted the game"
    (($(grep -c -x menu "$events") == 1)) || fail "an R typed in the name restarted the game: $(cat "$events")"
    xdotool key Escape
    wait_event 2 60 menu || fail "Escape did not go back to the menu; events: $(cat "$events")"
    xdotool key Escape
    wait_exit 60
    [[ "$status" == 0 ]] || fail "Escape ended it with status $status; output: $(cat "$work/out")"
    echo "kept: $(tr '\n' '|' <"$work/levels/Rm-Room.txt")"
    ;;
*)
    echo "unknown check $check"
    exit 2
    ;;
esac
echo "PASS: $check"
