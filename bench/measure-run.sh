#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A measured run of the real zelvaro (not a test): under a private X server, with the ppdev
# stand-in preloaded so the port leads to the virtual ringer. Each round starts the program,
# types a melody, programs it at tempo 125 and closes the program, and reports:
#   shown    start of the process -> main window mapped (viewable on the X server)
#   input    start of the process -> first typed key seen by the editor (caption gains "*")
#   dialog   Ctrl+D sent -> tempo dialog mapped
#   run      Enter sent in the tempo dialog -> EEPROM saved by the stand-in as the reset line
#            rises at the end of the run (the file's modification time), wall clock
#   ringer   the ringer's own clock: reset line pulled low (start of programming mode) -> reset
#            line released; the protocol's floor for this is 1.559 s
#   VmHWM    the program's peak resident memory, read from /proc just before closing
#
#   bench/measure-run.sh [ROUNDS]      (default 5; build first with scripts/build)
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-5}
ZELVARO=$PWD/build/app/zelvaro
FAKEPPDEV=$(sed -n 's/^ZELVARO_FAKEPPDEV:INTERNAL=//p' build/CMakeCache.txt 2>/dev/null || true)
[ -x "$ZELVARO" ] && [ -f "$FAKEPPDEV" ] || { echo "Najpierw zbuduj: scripts/build" >&2; exit 2; }
. tests/e2e/x11session.sh
x11_start

MELODY='4c2 4c2 4d2 4e2 4e2 4d2 4c2 4b1 4a1 4a1 4b1 4c2 4.c2 8b1 2b1'

now() { echo "$EPOCHREALTIME"; }
# Milliseconds between two $EPOCHREALTIME readings.
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }

visible() { # name regex; sets FOUND
    FOUND=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -n 1)
    [ -n "$FOUND" ]
}
caption_modified() { [[ $(xdotool getwindowname "$APP_WINDOW") == *'*' ]]; }

printf '%-5s %8s %8s %8s %8s %8s %10s\n' round shown input dialog run ringer VmHWM
results=()
for round in $(seq 1 "$ROUNDS"); do
    eeprom=$WORK/eeprom.$round rec=$WORK/record.$round
    t_start=$(now)
    LD_PRELOAD=$FAKEPPDEV ZELVARO_FAKEPPDEV_EEPROM=$eeprom ZELVARO_FAKEPPDEV_RECORD=$rec \
        "$ZELVARO" </dev/null >>"$WORK/app.log" 2>&1 &
    APP_PID=$!
    wait_for visible "$MAIN_NAME"
    t_shown=$(now)
    APP_WINDOW=$FOUND
    focus "$APP_WINDOW"
    xdotool type --delay 0 "${MELODY:0:1}"
    wait_for caption_modified
    t_input=$(now)
    xdotool type --delay 0 "${MELODY:1}"

    focus "$APP_WINDOW"
    t_key=$(now)
    xdotool key ctrl+d
    wait_for visible '^Dialog$'
    t_dialog=$(now)
    focus "$FOUND"
    t_enter=$(now)
    xdotool key Return
    wait_for test -e "$eeprom"
    t_saved=$(stat -c %.6Y "$eeprom")
    hwm=$(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$APP_PID/status")

    focus "$APP_WINDOW"
    xdotool key alt+F4
    wait_for visible "$BOX_NAME"
    focus "$FOUND"
    xdotool key alt+n
    app_wait_exit
    low=$(grep '^reset 0 @' "$rec" | tail -n 1 | sed 's/.*@//')
    high=$(grep '^reset 1 @' "$rec" | tail -n 1 | sed 's/.*@//')
    line=$(printf '%-5s %6sms %6sms %6sms %6sms %6sms %10s' "$round" \
        "$(ms "$t_start" "$t_shown")" "$(ms "$t_start" "$t_input")" "$(ms "$t_key" "$t_dialog")" \
        "$(ms "$t_enter" "$t_saved")" "$(((high - low) & 0xFFFFFFFF))" "$hwm")
    echo "$line"
    results+=("$line")
done
echo "(protokół: co najmniej 1559 ms od wejścia w tryb programowania do zwolnienia resetu)"
col=2
for name in shown input dialog run ringer; do
    sorted=($(printf '%s\n' "${results[@]}" | awk -v c="$col" '{ print $c + 0 }' | sort -n))
    n=${#sorted[@]}
    printf '%-7s min %5d ms  mediana %5d ms  max %5d ms\n' "$name" "${sorted[0]}" \
        "${sorted[$(((n - 1) / 2))]}" "${sorted[$((n - 1))]}"
    col=$((col + 1))
done
printf 'VmHWM   max %d kB\n' "$(printf '%s\n' "${results[@]}" | awk '{ print $7 }' | sort -n | tail -n 1)"
