#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How soon F5 sounds, against paplay of the same WAV in the same run. Not a test. A private X
# server and a sound server whose only output is a null sink; each round (the order alternates)
# times, from the key (or paplay's start) to the first sample that reaches the sink's monitor
# (bench_first_sound):
#   F5      zelvaro's player, a short melody typed into its editor
#   paplay  the WAV that zelvaro-image makes of the same melody
# then the median and the worst of each, and the median's ratio against paplay's.
#
#   bench/measure-play.sh [ROUNDS]     (default 40; build first with scripts/build -DZELVARO_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-40}
command -v paplay >/dev/null || { echo "brak paplay (pakiet pulseaudio-utils)" >&2; exit 2; }
BENCH_NEEDS="tools/zelvaro-image bench/bench_first_sound"
. bench/window-bench.sh
ZELVARO=$BUILD/app/zelvaro
IMAGE_TOOL=$BUILD/tools/zelvaro-image
FIRST=$BUILD/bench/bench_first_sound
unset PULSE_SERVER
PA_PID= SILENCE_PID=
trap 'kill $SILENCE_PID $PA_PID 2>/dev/null || true; x11_stop' EXIT
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=error \
    -L "module-null-sink sink_name=glosnik rate=44100 format=s16le channels=1" \
    -L module-native-protocol-unix >"$WORK/pulse.log" 2>&1 </dev/null &
PA_PID=$!
poll 10 eval 'pactl info >/dev/null 2>&1' || { cat "$WORK/pulse.log" >&2; fail "serwer dźwięku nie wystartował"; }
pactl set-default-sink glosnik
# A null sink renders as far ahead as its streams allow, up to two seconds, and its monitor
# hears a sound only then: a stream of silence asking for 5 ms keeps that short for all.
pacat --playback --raw --format=s16le --rate=44100 --channels=1 --latency-msec=5 </dev/zero \
    >>"$WORK/pulse.log" 2>&1 &
SILENCE_PID=$!

melody='8c2 8e2'
printf '%s' "$melody" >"$WORK/melody.txt"
"$IMAGE_TOOL" --format wav -o "$WORK/melody.wav" "$WORK/melody.txt"
"$ZELVARO" </dev/null >>"$WORK/app.log" 2>&1 &
APP_PID=$!
APP_WINDOW=$(find_window "$MAIN_NAME")
[ -n "$APP_WINDOW" ] || { cat "$WORK/app.log" >&2; fail "okno programu się nie pokazało"; }
focus "$APP_WINDOW"
xdotool type --delay 2 "$melody"

quiet() { [ "$(pactl list short sink-inputs 2>/dev/null | wc -l)" -eq 1 ]; }
# One start by the command in "$@": prints the ms from its start to the first sound.
measure() {
    local t0 heard
    coproc LISTEN { exec "$FIRST" glosnik.monitor 2>>"$WORK/app.log"; }
    local listen_pid=$LISTEN_PID
    exec {LISTEN_FD}<&"${LISTEN[0]}"
    read -r _ <&"$LISTEN_FD"
    t0=$EPOCHREALTIME
    "$@"
    read -r heard <&"$LISTEN_FD"
    exec {LISTEN_FD}<&-
    wait "$listen_pid" 2>/dev/null || true
    [ "$heard" != none ] || fail "nic nie zabrzmiało: $*"
    poll 10 quiet || fail "dźwięk nie ucichł: $*"
    awk -v a="$t0" -v b="$heard" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}
f5() { xdotool key F5; }

# The first start of each loads and connects what later ones find in place: not counted.
measure f5 >/dev/null
measure paplay "$WORK/melody.wav" >/dev/null
f5s= plays=
for round in $(seq 1 "$ROUNDS"); do
    if [ $((round % 2)) -eq 0 ]; then
        a=$(measure f5); b=$(measure paplay "$WORK/melody.wav")
    else
        b=$(measure paplay "$WORK/melody.wav"); a=$(measure f5)
    fi
    f5s+="$a " plays+="$b "
    printf '%3d  F5 %7.1f ms   paplay %7.1f ms\n' "$round" "$a" "$b"
done
read -r f5_median f5_worst < <(median --worst <<<"$f5s")
read -r pa_median pa_worst < <(median --worst <<<"$plays")
awk -v fm="$f5_median" -v fw="$f5_worst" -v pm="$pa_median" -v pw="$pa_worst" 'BEGIN {
    printf "F5      mediana %6.1f ms  najgorszy %6.1f ms  (%.2fx paplay)\n", fm, fw, fm / pm
    printf "paplay  mediana %6.1f ms  najgorszy %6.1f ms\n", pm, pw }'
