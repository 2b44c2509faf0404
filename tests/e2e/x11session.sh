# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end test and the measured run: a private X server, the real program
# started on it with the ppdev stand-in preloaded, and window lookups that wait instead of
# sleeping. Source it, then call x11_start; x11_stop runs from the EXIT trap it installs.
#
# Caller sets: ZELVARO (the program), FAKEPPDEV (the stand-in library).
# After app_start: APP_PID, APP_WINDOW.

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zelvaro-x11.XXXXXX")
XVFB_PID=
APP_PID=
APP_WINDOW=

# The application title as the program's own message boxes carry it, and as the main window's
# caption starts; "." stands for the "ó", which a regex in the C locale sees as two bytes.
BOX_NAME='^Syntezator dzwonk..?w Zelvaro$'
MAIN_NAME='^Syntezator dzwonk..?w Zelvaro - '

fail() {
    echo "BŁĄD: $*" >&2
    exit 1
}

x11_stop() {
    local pid
    for pid in $APP_PID $XVFB_PID; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$WORK"
}

# Waits up to $1 seconds (tenths of a second apart) for the command in the rest to succeed.
poll() {
    local tries=$(($1 * 10))
    shift
    while ! "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# The same for timing: a tight poll, 5 ms apart, up to 30 s (xdotool's own --sync looks only
# every half second); a timeout fails.
wait_for() {
    local tries=6000
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || fail "czekanie przekroczyło 30 s: $*"
        sleep 0.005
    done
}

x11_start() {
    trap x11_stop EXIT
    trap 'exit 1' INT TERM
    command -v Xvfb >/dev/null || fail "brak Xvfb (pakiet xvfb)"
    command -v xdotool >/dev/null || fail "brak xdotool"
    # -displayfd: the server picks a free display itself and writes its number when ready.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" \
        >"$WORK/xvfb.log" 2>&1 </dev/null &
    XVFB_PID=$!
    poll 20 grep -q '[0-9]' "$WORK/display" || { cat "$WORK/xvfb.log" >&2; fail "Xvfb nie wystartował"; }
    export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
    export QT_QPA_PLATFORM=xcb
    # The program's and Qt's per-user folders stay inside the temporary folder.
    export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config"
    export XDG_CACHE_HOME="$WORK/cache" XDG_DATA_HOME="$WORK/data"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# The first visible window of the program whose name matches $1, waiting up to $2 seconds;
# nothing when there is none, so the caller reports what is missing.
find_window() {
    timeout "${2:-20}" xdotool search --sync --all --onlyvisible --pid "$APP_PID" --name "$1" |
        head -n 1 || true
}

# Makes a window active: with no window manager, Qt delivers keys and shortcuts only then.
focus() {
    xdotool windowfocus --sync "$1"
}

# Starts the program with the stand-in; the environment in "$@" (NAME=VALUE ...) goes to it.
app_start() {
    env "$@" LD_PRELOAD="$FAKEPPDEV" "$ZELVARO" </dev/null >>"$WORK/app.log" 2>&1 &
    APP_PID=$!
    APP_WINDOW=$(find_window "$MAIN_NAME")
    [ -n "$APP_WINDOW" ] || { cat "$WORK/app.log" >&2; fail "okno programu się nie pokazało"; }
}

# Ctrl+D in the main window, then Enter in the tempo dialog (it shows 125 on its first use).
program_ringer() {
    local dialog
    focus "$APP_WINDOW"
    xdotool key ctrl+d
    dialog=$(find_window '^Dialog$')
    [ -n "$dialog" ] || fail "okno tempa się nie pokazało"
    focus "$dialog"
    xdotool key Return
}

app_running() {
    kill -0 "$APP_PID" 2>/dev/null
}

# The program's boxes carry the application title, and so may the main window's own
# properties: a box is a window other than the main one.
boxes() {
    xdotool search --all --onlyvisible --pid "$APP_PID" --name "$BOX_NAME" 2>/dev/null |
        grep -vx "$APP_WINDOW" || true
}
# The first box within 20 s into FOUND_BOX; empty when none came.
find_box() {
    FOUND_BOX=
    poll 20 eval 'FOUND_BOX=$(boxes | head -n 1); [ -n "$FOUND_BOX" ]' || true
}

# Waits up to 10 s for the program to end and checks its exit status is 0.
app_wait_exit() {
    local status=0
    poll 10 eval '! app_running' || fail "program nie zakończył się po zamknięciu okna"
    wait "$APP_PID" || status=$?
    APP_PID=
    [ "$status" -eq 0 ] || fail "program zakończył się ze statusem $status"
}

# Alt+F4 with the text modified: the save prompt comes, "Nie" (Alt+N) closes without saving,
# and the program ends with status 0.
close_discarding() {
    focus "$APP_WINDOW"
    xdotool key alt+F4
    find_box
    [ -n "$FOUND_BOX" ] || fail "brak pytania o zapis przy zamykaniu"
    focus "$FOUND_BOX"
    xdotool key alt+n
    app_wait_exit
}
