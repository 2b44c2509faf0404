#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real programs' player under a private X server. Without a sound server F5
# shows one box and the window goes on working; with a sound server whose only output is a
# null sink, what F5 (zelvaro) and F6 (zelvaro-virtual) play is recorded from the sink's
# monitor and must be, sample for sample, the WAV that zelvaro-image makes of the same image,
# through to its last sample, after which the program closes its stream by itself (F6, where
# the bell's simulator is built, rings with the firmware: its notes at the WAV's pitches); a sound
# server that goes away mid-melody leaves the program working, and once it is back the same
# window plays on it again.
#   playback_e2e.sh ZELVARO ZELVARO_VIRTUAL ZELVARO_IMAGE LIBFAKEPPDEV
set -euo pipefail
[ $# -eq 4 ] || { echo "użycie: $0 ZELVARO ZELVARO_VIRTUAL ZELVARO_IMAGE LIBFAKEPPDEV" >&2; exit 2; }
ZELVARO=$1
VIRTUAL=$2
IMAGE_TOOL=$3
FAKEPPDEV=$4
. "$(dirname "$0")/x11session.sh"
x11_start
. "$(dirname "$0")/sound_session.sh"
trap 'stop_sound; x11_stop' EXIT

# --- No sound server: one box, then typing and programming go on. ---
echo "== bez serwera dźwięku: F5 daje jedno okienko, reszta działa"
eeprom=$WORK/ringer.eeprom
app_start ZELVARO_FAKEPPDEV_EEPROM="$eeprom"
focus "$APP_WINDOW"
xdotool type --delay 2 '4c2 8d2'
xdotool key F5
find_box
[ -n "$FOUND_BOX" ] || fail "brak okienka o braku urządzenia dźwiękowego"
focus "$FOUND_BOX"
xdotool key Return
poll 5 eval '[ -z "$(boxes)" ]' || fail "okienko nie zniknęło po Enter"
focus "$APP_WINDOW"
xdotool type --delay 2 ' 4e2'
printf '4c2 8d2 4e2' >"$WORK/typed.txt"
"$IMAGE_TOOL" --format bin -o "$WORK/typed.bin" "$WORK/typed.txt"
program_ringer
poll 30 test -e "$eeprom" || fail "programowanie nie skończyło się po okienku dźwięku"
cmp -s -n 128 "$WORK/typed.bin" "$eeprom" || fail "dzwonek nie dostał melodii wpisanej po okienku"
close_discarding

# --- A sound server with a null sink, recorded from its monitor. ---
start_sound

echo "== zelvaro: F5 gra to, co zelvaro-image zapisuje jako WAV"
melody='8c2 8e2 16- 8g2 4.c3 32#f1'
printf '%s' "$melody" >"$WORK/f5.txt"
"$IMAGE_TOOL" --format wav -o "$WORK/f5.wav" "$WORK/f5.txt"
app_start
focus "$APP_WINDOW"
xdotool type --delay 2 "$melody"
record_sink "$WORK/f5.raw"
xdotool key F5
played_through "$WORK/f5.raw" "$WORK/f5.wav" || fail "F5 nie zagrał melodii próbka w próbkę"
close_discarding

echo "== zelvaro-virtual: F6 dzwoni firmware dzwonka na obrazie zapisanym w EEPROM"
printf '4a1 8- 8.b1 16c2' >"$WORK/f6.txt"
"$IMAGE_TOOL" --format bin --tempo 90 -o "$WORK/f6.bin" "$WORK/f6.txt"
"$IMAGE_TOOL" --format wav --tempo 90 -o "$WORK/f6.wav" "$WORK/f6.txt"
mkdir -p "$XDG_DATA_HOME/zelvaro"
{ cat "$WORK/f6.bin"; head -c 384 /dev/zero | tr '\0' '\377'; } \
    >"$XDG_DATA_HOME/zelvaro/dzwonek-wirtualny.eeprom"
env "$VIRTUAL" </dev/null >>"$WORK/app.log" 2>&1 &
APP_PID=$!
APP_WINDOW=$(find_window '^Syntezator dzwonk..?w Zelvaro \(dzwonek wirtualny\) - ')
[ -n "$APP_WINDOW" ] || { cat "$WORK/app.log" >&2; fail "okno zelvaro-virtual się nie pokazało"; }
focus "$APP_WINDOW"
record_sink "$WORK/f6.raw"
xdotool key F6
# Built beside it, the simulator runs the firmware; without it F6 plays the model's sound.
if [ -x "$(dirname "$VIRTUAL")/../libexec/zelvaro/zelvaro-bell-sim" ]; then
    played_through "$WORK/f6.raw" "$WORK/f6.wav" expect_rung || fail "F6 nie zadzwonił melodią z EEPROM"
else
    played_through "$WORK/f6.raw" "$WORK/f6.wav" || fail "F6 nie zagrał obrazu z EEPROM próbka w próbkę"
fi
focus "$APP_WINDOW"
xdotool key alt+F4
app_wait_exit
# --- The sound server goes away mid-melody: the program lives on and says so at the next F5. ---
echo "== serwer dźwięku znika w trakcie melodii"
app_start
focus "$APP_WINDOW"
xdotool type --delay 2 '1c1 1d1 1e1 1f1'
xdotool key F5
poll 10 eval '[ "$(sink_inputs)" -gt 0 ]' || fail "program nie otworzył strumienia dźwięku"
kill "$PA_PID"
wait "$PA_PID" 2>/dev/null || true
PA_PID=
focus "$APP_WINDOW"
xdotool key F5
find_box
if [ -z "$FOUND_BOX" ]; then
    app_running || fail "program padł, gdy zniknął serwer dźwięku"
    fail "brak okienka o braku urządzenia dźwiękowego"
fi
focus "$FOUND_BOX"
xdotool key Return
poll 5 eval '[ -z "$(boxes)" ]' || fail "okienko nie zniknęło po Enter"

echo "== serwer dźwięku wraca: to samo okno znów gra"
start_sound
focus "$APP_WINDOW"
xdotool key ctrl+a
xdotool type --delay 2 "$melody"
record_sink "$WORK/back.raw"
xdotool key F5
played_through "$WORK/back.raw" "$WORK/f5.wav" || fail "po powrocie serwera F5 nie zagrał melodii"
close_discarding
echo "OK"
