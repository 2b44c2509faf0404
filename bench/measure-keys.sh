#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Typing and opening in the window program against a reference measured in the same run: the
# barest Qt 6 window with a menu bar and a plain-text editor (bench/BareWindow.cpp), and the
# same window with its editor set as the melody editor is, scroll bars always shown and lines
# not wrapped (bare-design). Not a test. Under a private X server, for each text below and each round, every program in turn
# (the order rotates from round to round) is started, opens the text through its Ctrl+O file
# dialog, and then takes keystrokes at the text's start: a note's duration typed and taken
# back with BackSpace. Timed from the X server's own events (bench_xwatch):
#   open   Return in the file dialog -> the window's next paint (1 MiB texts only)
#   key    a key sent -> the window's next paint, each keystroke
# then the medians and the ratios against the reference.
#
#   bench/measure-keys.sh [ROUNDS] [KEYS]   (default 15 rounds of 5 pairs of keys; build first
#                                            with scripts/build -DZELVARO_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-15}
KEYS=${2:-5}
. bench/window-bench.sh
names=(bare bare-design zelvaro)
# A program and its arguments, split at spaces.
programs=("$BARE" "$BARE --design-settings" "$BUILD/app/zelvaro")

# The texts: a melody of 60 notes; 1000 lines of melody (the 63rd note on the sixth line); the
# same to 1 MiB; 1 MiB of prose with 50 notes spread thinly over it.
LINE='4c2 8.#f1 16- 4 c2 2d3# 32a1 1.b2 4#g2 8e2 4h2 zwrotka, 54c2'
MiB=1048576
repeat() { # repeat LINE BYTES
    (yes "$1" || true) | head -c "$2"
}
texts=(melody60 lines1000 melody1m sparse1m)
for k in $(seq 1 6); do echo '4c2 8d2 8e2 4f2 16g2 8a2 4b2 2c3 8- 4.d3'; done >"$WORK/melody60.txt"
for k in $(seq 1 1000); do echo "$LINE"; done >"$WORK/lines1000.txt"
repeat "$LINE" "$MiB" >"$WORK/melody1m.txt"
repeat 'Ta linia nie ma nut, tylko tekst: xyz, 567, 90.' "$MiB" >"$WORK/prose.txt"
lines=$(wc -l <"$WORK/prose.txt")
awk -v n=50 -v lines="$lines" '{
    if (int(NR * (n + 1) / lines) != int((NR - 1) * (n + 1) / lines) && ++k <= n) $0 = "4c2" substr($0, 4)
    print }' "$WORK/prose.txt" | head -c "$MiB" >"$WORK/sparse1m.txt"

others() { # visible windows of the program other than its main window
    xdotool search --all --onlyvisible --pid "$APP_PID" --name . 2>/dev/null | grep -vx "$1" || true
}

# One start of program $1 with text $2: prints "open_ms key_ms key_ms ...".
measure() {
    local window dialog open
    watch_start "$1"
    window=$WINDOW
    focus "$window"
    xdotool key ctrl+o
    poll 10 eval 'dialog=$(others "$window" | head -n 1); [ -n "$dialog" ]' || fail "brak okna otwierania"
    # The name typed before the dialog had the keyboard is lost, and the name's completion,
    # when it has popped up, takes the first Return: then all again.
    for try in 1 2 3; do
        focus "$dialog"
        sleep 0.2
        xdotool key ctrl+a
        xdotool type --delay 0 "$WORK/$2.txt"
        sleep 0.3
        open=$("$XWATCH" paint "$window" Return 3000) && break
        open=
    done
    [ -n "$open" ] || fail "okno nie otworzyło pliku"
    poll 10 eval '[ -z "$(others "$window")" ]' || fail "okno otwierania nie zniknęło"
    sleep 0.5
    echo "$open $("$XWATCH" keys "$window" "$KEYS" 8 | tr '\n' ' ')"
    watch_stop
}

declare -A keys opens
n=${#programs[@]}
for text in "${texts[@]}"; do
    for round in $(seq 1 "$ROUNDS"); do
        for k in "${!programs[@]}"; do
            i=$(((k + round) % n))
            read -r open rest < <(measure "${programs[$i]}" "$text")
            opens[$text.$i]+="$open "
            keys[$text.$i]+="$rest "
        done
    done
    printf '%-10s' "$text"
    for i in "${!programs[@]}"; do
        printf '  %s key %6.2f ms open %7.1f ms' "${names[$i]}" \
            "$(median <<<"${keys[$text.$i]}")" "$(median <<<"${opens[$text.$i]}")"
    done
    echo
    # zelvaro, the last, against each reference.
    for r in $(seq 0 $((n - 2))); do
        awk -v name="${names[$r]}" -v a="$(median <<<"${keys[$text.$r]}")" \
            -v b="$(median <<<"${keys[$text.$((n - 1))]}")" \
            -v c="$(median <<<"${opens[$text.$r]}")" -v d="$(median <<<"${opens[$text.$((n - 1))]}")" \
            'BEGIN { printf "%-10s  against %-12s key %.2fx open %.2fx\n", "", name, b / a, d / c }'
    done
done
