#!/usr/bin/env bash
# install_test.sh CASE ARGS...: the game as people get it, installed and
# packaged, run from where a person would run it. The cases that start the game
# need a display (run them under tests/platform/xvfb_run.sh).
#   install BUILD       cmake --install to one prefix, the tree moved to another;
#                       what goes where; then the game run from there
#   desktop BUILD       the desktop entry and the metainfo pass their validators,
#                       the icons have their sizes, the screenshots the metainfo
#                       lists are installed at the sizes it gives
#   deb BUILD           cpack's .deb: lintian finds nothing to warn of; its
#                       dependencies, its files, and the game run from the tree
#                       dpkg-deb -x unpacks
#   manual BUILD SOURCE the game's --help, --version and refusal of an unknown
#                       option, and the manual page made from the same text
#   setup SOURCE        scripts/setup.sh's options, with apt-get replaced by a
#                       recorder: nothing is installed
#   tarball BUILD       cpack's .tar.gz, unpacked and run
#   windows_zip WINDOWS_BUILD PREFIX
#                       the Windows .zip: velmora.exe and assets/ only, its
#                       resources (icon, version, manifest) read back, and the
#                       game run under wine from another folder, in wine prefix
#                       PREFIX
#   play SOURCE         scripts/play.sh in a fresh copy of the source tree, called
#                       from another folder: the intro shows
# A Linux game is run as an unprivileged user (nobody), with its data folder
# read-only, from a folder holding a decoy assets/, its state folder named by
# VELMORA_STATE_DIR: the window appears with the game's icon, a level starts and
# "state.dat" appears in the state folder holding the level, and Escape ends it
# with exit code 0.
# Exits 77 (skipped) when a tool or a build it needs is missing.
set -u
check=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/game_wait.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
    exit 1
}
need() {
    for tool in "$@"; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The unprivileged player must reach what is unpacked in here.
chmod 755 "$work"

# A folder to start the game from, with an assets/ that is not the game's.
decoy=$work/decoy
mkdir -p "$decoy/assets/img" "$decoy/assets/fonts"
echo "not a picture" >"$decoy/assets/img/heart_left.px"
chmod -R a+rwX "$decoy"

# play_checks LABEL STATE_DIR: the running game ($pid, output in $out, events
# in $events) opens its window, starts level 1 with "state.dat" holding 1 in
# STATE_DIR, and ends on Escape with exit code 0.
play_checks() {
    local label=$1 state=$2 window
    window=$(find_window) || fail "$label: no window titled Velmora appeared; output: $(cat "$out")"
    wait_line intro 60 "$events" || fail "$label: no intro; output: $(cat "$out"); events: $(cat "$events" 2>/dev/null)"
    wait_line "level 1" 60 "$events" || fail "$label: no level after the intro; events: $(cat "$events")"
    wait_line "progress write 1" 10 "$events" || fail "$label: no progress written; events: $(cat "$events")"
    [[ -f "$state/state.dat" ]] || fail "$label: no state.dat in the state folder $state; output: $(cat "$out")"
    local level
    level=$(od -An -tu1 "$state/state.dat" | tr -d ' \n')
    [[ "$level" == 1 ]] || fail "$label: state.dat holds \"$level\", not the level 1"
    [[ ! -e "$decoy/state.dat" ]] || fail "$label: state.dat was written in the working folder"
    if [[ -n "${icon_check:-}" ]]; then
        xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "$label: the window carries no 64 x 64 icon"
    fi
    xdotool key Escape
    wait_exit 20
    echo "$label: exit status $status; events: $(tr '\n' ',' <"$events")"
    [[ "$status" == 0 ]] || fail "$label: Escape ended it with status $status; output: $(cat "$out")"
}

# run_linux LABEL EXE DATA_DIR: EXE run as nobody from the decoy folder, with
# DATA_DIR read-only.
run_linux() {
    local label=$1 exe=$2 data=$3
    need xdotool xprop setpriv
    [[ -n "${DISPLAY:-}" ]] || fail "no display: run under xvfb_run.sh"
    [[ -x "$exe" ]] || fail "$label: no executable $exe"
    [[ -f "$data/assets/img/frame.px" ]] || fail "$label: no game content in $data"
    chmod -R a-w "$data"
    local home=$work/home-$label state=$work/state-$label
    mkdir -p "$home" "$state"
    chown nobody "$home" "$state"
    events=$state/events.txt
    out=$work/out-$label
    (cd "$decoy" && exec setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" VELMORA_STATE_DIR="$state" \
        VELMORA_EVENT_REPORT="$events" ASAN_OPTIONS=detect_leaks=0 "$exe") >"$out" 2>&1 &
    pid=$!
    icon_check=1 play_checks "$label" "$state"
    chmod -R u+w "$data"
}

# page_holds TEXT PAGE: man shows the manual page PAGE with no complaint from
# man or groff, and holds every line of the help text TEXT, its words in order:
# the usage as the synopsis, the summary as the name line, each heading as a
# section, every paragraph and entry line.
page_holds() {
    local text=$1 page=$2 shown line want previous="" n=0
    shown=$(LC_ALL=C MANWIDTH=200 man --nh --nj --warnings -l "$page" 2>"$work/man.err" | col -bx | tr -s ' \n' ' ')
    [[ ! -s "$work/man.err" ]] || fail "man complains of $page: $(cat "$work/man.err")"
    while IFS= read -r line; do
        n=$((n + 1))
        want=$(tr -s ' ' <<<"$line")
        want=${want# }
        if ((n == 1)); then
            want=${want#usage: }
        elif ((n == 2)); then
            want=${want%.}
            want="- ${want,}"
        elif [[ -z "$previous" && "$line" =~ ^[A-Z][A-Za-z\ ]*:$ ]]; then
            want=${want%:}
            want=${want^^}
        fi
        previous=$line
        [[ -z "$want" || "$shown" == *"$want"* ]] || fail "$page lacks \"$want\" (line $n of $text); it shows: $shown"
    done <"$text"
    echo "$page: the $n lines of $text"
}

# cpack_make BUILD GENERATOR: makes the package from BUILD into $work/pkg.
cpack_make() {
    need cpack
    [[ -f "$1/CPackConfig.cmake" ]] || skip "no configured build at $1"
    cpack --config "$1/CPackConfig.cmake" -G "$2" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
        fail "cpack -G $2 failed: $(cat "$work/cpack.log")"
}

case "$check" in
install)
    build=$1
    [[ -x "$build/velmora" ]] || skip "no game built in $build"
    cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 ||
        fail "cmake --install failed: $(cat "$work/install.log")"
    mv "$work/first" "$work/moved"
    root=$work/moved
    for file in games/velmora share/velmora/assets/img/frame.px share/velmora/assets/img/icon.px \
        share/velmora/assets/shaders/pixel.fs share/applications/velmora.desktop \
        share/metainfo/velmora.metainfo.xml share/doc/velmora/README.md share/doc/velmora/LICENSE \
        share/doc/velmora/copyright share/doc/velmora/changelog.gz share/man/man6/velmora.6.gz \
        share/icons/hicolor/256x256/apps/velmora.png; do
        [[ -f "$root/$file" ]] || fail "the install has no $file"
    done
    # The data folder holds what the game reads, and nothing of the sources or
    # of the desktop.
    strays=$(find "$root/share/velmora" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cmake' \
        -o -name CMakeLists.txt -o -name '*.desktop' -o -name '*.ico' -o -name '*.png' \))
    [[ -z "$strays" ]] || fail "files that are no game content in the data folder: $strays"
    outside=$(find "$root" -mindepth 1 -maxdepth 2 | sed "s|^$root/||" | sort | tr '\n' ' ')
    [[ "$outside" == "games games/velmora share share/applications share/doc share/icons share/man share/metainfo share/velmora " ]] ||
        fail "the install holds more than its parts: $outside"
    run_linux install "$root/games/velmora" "$root/share/velmora"
    ;;
desktop)
    build=$1
    need desktop-file-validate appstreamcli identify
    cmake --install "$build" --prefix "$work/root" >"$work/install.log" 2>&1 ||
        fail "cmake --install failed: $(cat "$work/install.log")"
    desktop-file-validate "$work/root/share/applications/velmora.desktop" || fail "the desktop entry is not valid"
    metainfo=$work/root/share/metainfo/velmora.metainfo.xml
    appstreamcli validate --pedantic --no-net "$metainfo" || fail "the metainfo is not valid"
    # Each screenshot listed is one installed, of the size given.
    shots=$(grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*' "$metainfo" |
        sed 's/.*width="\([0-9]*\)" height="\([0-9]*\)">.*\/\([^/]*\)$/\3 \1x\2/')
    [[ $(wc -l <<<"$shots") -ge 3 ]] || fail "the metainfo lists fewer than three screenshots: $shots"
    while read -r name size; do
        png=$work/root/share/doc/velmora/screenshots/$name
        [[ -f "$png" ]] || fail "the screenshot $name the metainfo lists is not installed"
        drawn=$(identify -format '%wx%h' "$png")
        [[ "$drawn" == "$size" ]] || fail "the screenshot $name is $drawn, the metainfo says $size"
        # A capture of the game, not a blank picture: the frame's colours.
        colours=$(identify -format '%k' "$png")
        [[ "$colours" -gt 8 ]] || fail "the screenshot $name holds $colours colours"
    done <<<"$shots"
    echo "screenshots: $(tr '\n' ' ' <<<"$shots")"
    grep -q '^Icon=velmora$' "$work/root/share/applications/velmora.desktop" || fail "the desktop entry names another icon"
    sizes=""
    for png in "$work"/root/share/icons/hicolor/*/apps/velmora.png; do
        folder=$(basename "$(dirname "$(dirname "$png")")")
        drawn=$(identify -format '%wx%h' "$png")
        [[ "$drawn" == "$folder" ]] || fail "the $folder icon is $drawn"
        sizes+="$folder "
    done
    echo "icons: $sizes"
    for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
        [[ "$sizes" == *"$size "* ]] || fail "no $size icon"
    done
    ;;
deb)
    build=$1
    need dpkg-deb dpkg-shlibdeps
    cpack_make "$build" DEB
    deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
    [[ -n "$deb" ]] || fail "cpack made no .deb: $(cat "$work/cpack.log")"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for package in libsdl2-2.0-0 libgl1 libc6; do
        [[ ", $depends," == *", $package"[\ ,]* ]] || fail "the .deb does not depend on $package"
    done
    [[ "$depends" != *-dev* ]] || fail "the .deb depends on a development package"
    dpkg-deb -I "$deb" | grep -q "Depends: .*libsdl2-2.0-0" || fail "dpkg-deb -I lists no SDL2 dependency"
    files=$(dpkg-deb -c "$deb" | awk '{print $6}')
    for file in ./usr/games/velmora ./usr/share/velmora/assets/img/frame.px ./usr/share/applications/velmora.desktop \
        ./usr/share/metainfo/velmora.metainfo.xml ./usr/share/doc/velmora/copyright \
        ./usr/share/doc/velmora/changelog.gz ./usr/share/man/man6/velmora.6.gz; do
        grep -q -x -- "$file" <<<"$files" || fail "the .deb has no $file"
    done
    # Read as a packager would: no error and no warning (the information
    # tags are printed, not failed on). Run as an unprivileged user, as
    # lintian asks.
    need lintian
    lint=(lintian --fail-on error,warning --display-info "$deb")
    [[ $(id -u) -ne 0 ]] || lint=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
        env -i PATH=/usr/bin:/bin HOME="$work" TMPDIR="$work/lintian-tmp" "${lint[@]}")
    mkdir -p "$work/lintian-tmp" && chmod 777 "$work/lintian-tmp"
    "${lint[@]}" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
    ! grep -q '^[EW]:' "$work/lintian.log" || fail "lintian: $(cat "$work/lintian.log")"
    echo "lintian: $(grep -c '^[EW]:' "$work/lintian.log") errors and warnings; $(tr '\n' ';' <"$work/lintian.log")"
    dpkg-deb -x "$deb" "$work/unpacked"
    run_linux deb "$work/unpacked/usr/games/velmora" "$work/unpacked/usr/share/velmora"
    ;;
tarball)
    build=$1
    cpack_make "$build" TGZ
    tarball=$(ls "$work"/pkg/*.tar.gz 2>/dev/null | head -1)
    [[ -n "$tarball" ]] || fail "cpack made no .tar.gz: $(cat "$work/cpack.log")"
    mkdir "$work/unpacked"
    tar -xzf "$tarball" -C "$work/unpacked"
    top=$(ls "$work/unpacked")
    [[ $(wc -w <<<"$top") == 1 ]] || fail "the tarball holds more than one folder: $top"
    run_linux tarball "$work/unpacked/$top/games/velmora" "$work/unpacked/$top/share/velmora"
    ;;
windows_zip)
    build=$1
    export WINEPREFIX=$2
    need wine winepath wrestool icotool x86_64-w64-mingw32-nm xdotool
    [[ -f "$build/velmora.exe" && -f "$build/CPackConfig.cmake" ]] || skip "no Windows build at $build"
    cpack_make "$build" ZIP
    zip=$(ls "$work"/pkg/*.zip 2>/dev/null | head -1)
    [[ -n "$zip" ]] || fail "cpack made no .zip: $(cat "$work/cpack.log")"
    mkdir "$work/unpacked"
    (cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "the .zip does not unpack"
    top=$(ls "$work/unpacked")
    [[ $(wc -w <<<"$top") == 1 ]] || fail "the zip holds more than one folder: $top"
    game=$work/unpacked/$top
    # velmora.exe and its data folder, nothing else.
    others=$(cd "$game" && find . -type f ! -path './assets/*' ! -name velmora.exe)
    [[ -z "$others" && -f "$game/velmora.exe" && -f "$game/assets/img/frame.px" ]] ||
        fail "the zip holds more or less than velmora.exe and assets/: $(cd "$game" && find . -maxdepth 2)"
    strays=$(find "$game/assets" -type f \( -name '*.desktop' -o -name '*.ico' -o -name '*.png' \))
    [[ -z "$strays" ]] || fail "desktop files in the Windows copy: $strays"
    exe=$game/velmora.exe
    x86_64-w64-mingw32-nm "$exe" 2>&1 | grep -q 'no symbols' || fail "velmora.exe is not stripped"

    # The resources, read back from the executable.
    wrestool -x --type=14 --name=IDI_APPLICATION "$exe" >"$work/velmora.ico" || fail "no group icon IDI_APPLICATION"
    icons=$(icotool -l "$work/velmora.ico" | grep -o -- '--width=[0-9]*' | cut -d= -f2 | sort -n | tr '\n' ' ')
    echo "icon sizes: $icons"
    [[ "$icons" == "16 24 32 48 64 72 96 128 256 " ]] || fail "the icon holds the sizes $icons"
    wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 -c >"$work/version.txt"
    for text in ProductName Velmora FileVersion 0.1 OriginalFilename velmora.exe; do
        grep -q -a -- "$text" "$work/version.txt" || fail "the version block lacks $text"
    done
    wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml" || fail "no application manifest"
    grep -q '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' "$work/manifest.xml" ||
        fail "the manifest declares no per-monitor DPI awareness: $(cat "$work/manifest.xml")"
    for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
        1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
        grep -q "supportedOS Id=\"{$os}\"" "$work/manifest.xml" || fail "the manifest does not name the OS $os"
    done
    if command -v xmllint >/dev/null; then
        xmllint --noout "$work/manifest.xml" || fail "the manifest is not well-formed XML"
    fi

    # Played from another folder.
    [[ -n "${DISPLAY:-}" ]] || fail "no display: run under xvfb_run.sh"
    "$here/../platform/wine_setup.sh" "$WINEPREFIX" >/dev/null || fail "no wine prefix"
    export WINEDEBUG=-all
    state=$work/state-windows
    mkdir -p "$state"
    events=$state/events.txt
    out=$work/out-windows
    (cd "$decoy" && VELMORA_STATE_DIR=$(winepath -w "$state") VELMORA_EVENT_REPORT="$events" exec wine "$exe") \
        >"$out" 2>&1 &
    pid=$!
    play_checks windows "$state"
    ;;
play)
    source=$1
    need git xdotool
    [[ -n "${DISPLAY:-}" ]] || fail "no display: run under xvfb_run.sh"
    # What a clone of this tree would hold: the tracked files and the new ones
    # not ignored, never a build folder.
    mkdir "$work/clone"
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        tar --null --ignore-failed-read -T - -cf -) 2>/dev/null | tar -xf - -C "$work/clone" ||
        fail "could not copy the source tree"
    state=$work/state-play
    mkdir -p "$state"
    events=$state/events.txt
    out=$work/out-play
    # The first build is a whole one: up to 15 minutes on a busy machine.
    (cd / && CMAKE_BUILD_PARALLEL_LEVEL=2 VELMORA_STATE_DIR="$state" VELMORA_EVENT_REPORT="$events" \
        exec "$work/clone/scripts/play.sh") >"$out" 2>&1 &
    pid=$!
    for _ in $(seq 9000); do
        [[ -s "$events" ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -d "$work/clone/build/play" ]] || fail "play.sh made no build/play: $(tail -20 "$out")"
    built=$(find "$work/clone/build/play" -maxdepth 3 \( -name '*_tests' -o -name engine_bench -o -name velmora.exe \) | head -3)
    [[ -z "$built" ]] || fail "play.sh built tests or benchmarks: $built"
    play_checks play "$state"
    ;;
manual)
    build=$1 source=$2
    need man col
    game=$build/velmora
    [[ -x "$game" ]] || skip "no game built in $build"
    page=$build/packaging/velmora.6.gz
    [[ -f "$page" ]] || fail "no manual page $page"
    # No display: what follows must end before any window is asked for.
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --help) || fail "velmora --help failed"
    diff <(printf '%s\n' "$help") "$source/packaging/velmora-help.txt" >"$work/help.diff" ||
        fail "velmora --help is not the text in packaging/velmora-help.txt: $(cat "$work/help.diff")"
    version=$(env -u DISPLAY "$game" --version) || fail "velmora --version failed"
    project=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
    [[ "$version" == "velmora $project" ]] || fail "velmora --version says \"$version\", the project is $project"
    for args in "--bogus" "play" "--help-me" "-x --help"; do
        # shellcheck disable=SC2086
        env -u DISPLAY -u WAYLAND_DISPLAY "$game" $args >"$work/out" 2>"$work/err"
        status=$?
        [[ $status == 2 ]] || fail "velmora $args: exit status $status, not 2; $(cat "$work/err")"
        first=${args%% *}
        grep -q -x -- "velmora: unknown option $first" "$work/err" || fail "velmora $args: $(cat "$work/err")"
        grep -q -x -- "usage: velmora \[--help | --version\]" "$work/err" || fail "velmora $args gave no usage"
        [[ ! -s "$work/out" ]] || fail "velmora $args wrote to its standard output: $(cat "$work/out")"
    done
    page_holds "$source/packaging/velmora-help.txt" "$page"
    grep -q '^\.TH VELMORA 6 ' <(zcat "$page") || fail "the page is not in section 6: $(zcat "$page" | head -1)"
    # The page maker against what roff would take for its own: lines starting
    # with a dot or a quote, backslashes, options in the text, brackets and
    # semicolons (which the maker, a CMake script, holds as a list).
    cmake -DSOURCE="$here/help_fixture.txt" -DVERSION=9.9 -DDATE=2026-01-01 -DMANPAGE="$work/demo.6" \
        -P "$source/cmake/help_text.cmake" || fail "the page maker failed on help_fixture.txt"
    page_holds "$here/help_fixture.txt" "$work/demo.6"
    ;;
setup)
    source=$1
    setup=$source/scripts/setup.sh
    # apt-get (and sudo, for a run as another user) only write down what they
    # were asked; dpkg-query is the real one.
    mkdir "$work/bin"
    printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/apt.log" >"$work/bin/apt-get"
    printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
    chmod +x "$work/bin/apt-get" "$work/bin/sudo"
    # ARGS | exit status | where the usage goes (out, err or none) | message
    while IFS='|' read -r args want where message; do
        rm -f "$work/apt.log"
        # shellcheck disable=SC2086
        PATH=$work/bin:$PATH "$setup" $args >"$work/out" 2>"$work/err"
        status=$?
        [[ $status == "$want" ]] || fail "setup.sh $args: exit status $status, not $want; $(cat "$work/err")"
        [[ ! -e "$work/apt.log" ]] || fail "setup.sh $args ran apt-get $(cat "$work/apt.log")"
        if [[ "$where" != none ]]; then
            grep -q '^usage: scripts/setup.sh ' "$work/$where" || fail "setup.sh $args: no usage on std$where"
        fi
        [[ -z "$message" ]] || grep -q -F -- "$message" "$work/err" || fail "setup.sh $args: $(cat "$work/err")"
    done <<'CASES'
--help|0|out|
-h|0|out|
--bogus|2|err|unknown option --bogus
cmake --bogus|2|err|unknown option --bogus
--list|2|err|--list needs a name
--list --help|2|err|--list needs a name
--list nosuch|2|err|no package list named nosuch
cmake|0|none|
CASES
    # The names given, and only the missing ones, reach apt-get.
    missing=velmora-no-such-package
    PATH=$work/bin:$PATH "$setup" --list play cmake "$missing" >"$work/out" 2>&1 ||
        fail "setup.sh with a missing package failed: $(cat "$work/out")"
    grep -q -x -- "install -y -q --no-install-recommends $missing" "$work/apt.log" ||
        fail "apt-get was not asked for just $missing: $(cat "$work/apt.log" 2>/dev/null)"
    ;;
*)
    echo "unknown check $check"
    exit 2
    ;;
esac
echo "PASS: $check"
