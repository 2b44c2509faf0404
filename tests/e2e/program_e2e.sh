#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real zelvaro under a private X server, driven by keystrokes, with the ppdev
# stand-in preloaded so its port leads to the virtual ringer. Reads the ringer's EEPROM file and
# record afterwards. FAKEPPDEV_CLAIM is another program on the same port.
#   program_e2e.sh ZELVARO ZELVARO_IMAGE LIBFAKEPPDEV FAKEPPDEV_CLAIM
set -euo pipefail
[ $# -eq 4 ] || { echo "użycie: $0 ZELVARO ZELVARO_IMAGE LIBFAKEPPDEV FAKEPPDEV_CLAIM" >&2; exit 2; }
ZELVARO=$1
IMAGE_TOOL=$2
FAKEPPDEV=$3
CLAIM_TOOL=$4
. "$(dirname "$0")/x11session.sh"
x11_start

# The record's "key value" line, or nothing.
record() {
    sed -n "s/^$2 //p" "$1"
}

expect_record() {
    local file=$1 key=$2 want=$3 got
    got=$(record "$file" "$key")
    [ "$got" = "$want" ] || { cat "$file" >&2; fail "zapis dzwonka: $key $got, oczekiwano $want"; }
}

# The last reset edge the ringer saw: 1 once the program has released the line.
last_reset() {
    grep '^reset ' "$1" | tail -n 1 | cut -d ' ' -f 2
}

# --- A melody typed, programmed at tempo 125, read back from the ringer's EEPROM. ---
echo "== program z dzwonkiem: melodia, Ctrl+D, Enter"
melody='4c2 4c2 4d2 4e2 4e2 4d2 4c2 4b1 4a1 4a1 4b1 4c2 4.c2 8b1 2b1 16#f3 32- 8g3#'
printf '%s' "$melody" >"$WORK/melody.txt"
"$IMAGE_TOOL" --format bin --tempo 125 -o "$WORK/image.bin" "$WORK/melody.txt"
[ "$(stat -c %s "$WORK/image.bin")" -eq 128 ] || fail "zelvaro-image nie dał 128 bajtów"
{ cat "$WORK/image.bin"; head -c 384 /dev/zero | tr '\0' '\377'; } >"$WORK/expected.eeprom"

eeprom=$WORK/ringer.eeprom
rec=$WORK/ringer.record
app_start ZELVARO_FAKEPPDEV_EEPROM="$eeprom" ZELVARO_FAKEPPDEV_RECORD="$rec"
# With no window manager to give it, the window takes the keyboard itself when it opens.
poll 10 eval '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$APP_WINDOW" ]' ||
    fail "okno nie wzięło klawiatury, gdy się otworzyło"
xdotool type --delay 2 "$melody"
caption=$(xdotool getwindowname "$APP_WINDOW")
program_ringer
# The stand-in saves the EEPROM when the program releases the reset line at the end of the run;
# the file is new, so its appearance marks the end.
poll 30 test -e "$eeprom" || {
    app_running || fail "program zakończył się w trakcie programowania"
    fail "programowanie nie skończyło się w 30 s"
}
cmp -s "$WORK/expected.eeprom" "$eeprom" || {
    echo "oczekiwano:" >&2; od -An -tx1 -N128 "$WORK/expected.eeprom" >&2
    echo "w dzwonku:" >&2; od -An -tx1 -N128 "$eeprom" >&2
    fail "EEPROM dzwonka nie zawiera obrazu melodii"
}
[ "$(xdotool getwindowname "$APP_WINDOW")" = "$caption" ] || fail "programowanie zmieniło tytuł okna"

close_discarding
expect_record "$rec" timing_faults 0
expect_record "$rec" lost_writes 0
expect_record "$rec" eeprom_writes 128
[ "$(last_reset "$rec")" = 1 ] || fail "linia reset dzwonka nie została zwolniona"
cmp -s "$WORK/expected.eeprom" "$eeprom" || fail "EEPROM zmieniony po zamknięciu programu"

# --- No ringer on the cable: the warning box, the reset line held until it is dismissed. ---
echo "== program bez dzwonka: ostrzeżenie, Enter, reset zwolniony"
rec=$WORK/absent.record
app_start ZELVARO_FAKEPPDEV_RECORD="$rec" ZELVARO_FAKEPPDEV_RINGER=absent
program_ringer
box=$(find_window "$BOX_NAME")
[ -n "$box" ] || fail "brak ostrzeżenia o braku układu"
# The user reads the box for a while; the ringer must stay in reset all that time.
hold_ms=500
sleep "0.$hold_ms"
focus "$box"
xdotool key Return
# With no window manager to hand it back, the window takes the keyboard itself once the box
# is gone; an untouched document: Alt+F4 closes at once.
poll 10 eval '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$APP_WINDOW" ]' ||
    fail "okno nie odzyskało klawiatury po zamknięciu ostrzeżenia"
xdotool key alt+F4
app_wait_exit
expect_record "$rec" instructions 1
expect_record "$rec" eeprom_writes 0
[ "$(last_reset "$rec")" = 1 ] || fail "linia reset dzwonka nie została zwolniona"
# The reset edges carry the ringer's millisecond clock: the line went low before the box came
# up and may rise only after Enter.
low=$(grep '^reset 0 @' "$rec" | tail -n 1 | sed 's/.*@//')
high=$(grep '^reset 1 @' "$rec" | tail -n 1 | sed 's/.*@//')
[ $(((high - low) & 0xFFFFFFFF)) -ge "$hold_ms" ] ||
    { cat "$rec" >&2; fail "linia reset zwolniona po $((high - low)) ms, przed zamknięciem ostrzeżenia"; }

# --- Files named on the command line: the first in the program's window, the next in a window
# of a program of its own. ---
echo "== dwa pliki w wierszu polecenia, każdy w swoim oknie"
printf '4c2' >"$WORK/pierwszy.txt"
printf '8d2' >"$WORK/drugi.txt"
env LD_PRELOAD="$FAKEPPDEV" "$ZELVARO" "$WORK/pierwszy.txt" "$WORK/drugi.txt" </dev/null \
    >>"$WORK/app.log" 2>&1 &
APP_PID=$!
first=$(find_window "${MAIN_NAME}.*/pierwszy\.txt\$")
[ -n "$first" ] || { cat "$WORK/app.log" >&2; fail "pierwszy plik nie otworzył się w oknie"; }
second=$(timeout 20 xdotool search --sync --onlyvisible --name "${MAIN_NAME}.*/drugi\.txt\$" |
    head -n 1 || true)
[ -n "$second" ] || { cat "$WORK/app.log" >&2; fail "drugi plik nie otworzył się w drugim oknie"; }
other=$(xdotool getwindowpid "$second")
[ "$other" != "$APP_PID" ] || fail "oba pliki w jednym programie"
focus "$second"
xdotool key alt+F4
poll 10 eval '! kill -0 "$other" 2>/dev/null' || fail "drugie okno nie zamknęło się"
focus "$first"
xdotool key alt+F4
app_wait_exit

# --- The port is the run's only: between runs another program has it at once; one that keeps
# it ends the run with the error box, and the next run after it lets go verifies. ---
echo "== port zajęty tylko na czas programowania; port zajęty przez inny program"
lock=$WORK/port.lock
eeprom=$WORK/shared.eeprom
rec=$WORK/shared.record
# The other program, with the stand-in on the same port; it gives up after 10 s.
other() {
    env ZELVARO_FAKEPPDEV_LOCK="$lock" ZELVARO_FAKEPPDEV_RECORD="$WORK/other.record" \
        LD_PRELOAD="$FAKEPPDEV" timeout 10 "$CLAIM_TOOL" "$@"
}
app_start ZELVARO_FAKEPPDEV_EEPROM="$eeprom" ZELVARO_FAKEPPDEV_RECORD="$rec" \
    ZELVARO_FAKEPPDEV_LOCK="$lock"
focus "$APP_WINDOW"
xdotool type --delay 2 "$melody"
program_ringer
poll 30 test -e "$eeprom" || fail "programowanie nie skończyło się w 30 s"
poll 10 eval '[ "$(record "$rec" releases)" = 1 ]' || { cat "$rec" >&2; fail "port nie został zwolniony po programowaniu"; }
# The window stays open; the other program's claim does not wait.
other 0 >/dev/null || fail "inny program nie dostał portu po programowaniu"
expect_record "$WORK/other.record" claim_waits 0

mkfifo "$WORK/hold"
other - <"$WORK/hold" >"$WORK/other.out" &
exec 7>"$WORK/hold"
poll 10 grep -q claimed "$WORK/other.out" || fail "inny program nie zajął portu"
rm "$eeprom"
program_ringer
box=$(find_window "$BOX_NAME" 10)
[ -n "$box" ] || fail "brak komunikatu o porcie zajętym przez inny program"
app_running || fail "program zakończył się przy zajętym porcie"
expect_record "$rec" claim_interruptions 1
expect_record "$rec" data_writes 0
focus "$box"
xdotool key Return
# The other program lets go; the next run has the port and verifies.
exec 7>&-
wait $!
program_ringer
poll 30 test -e "$eeprom" || fail "programowanie po zwolnieniu portu nie skończyło się w 30 s"
cmp -s "$WORK/expected.eeprom" "$eeprom" || fail "EEPROM dzwonka nie zawiera obrazu melodii po zwolnieniu portu"
close_discarding
expect_record "$rec" timing_faults 0
[ "$(last_reset "$rec")" = 1 ] || fail "linia reset dzwonka nie została zwolniona"
echo "OK"
