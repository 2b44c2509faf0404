#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the sound module under a private sound server whose only sink is a null sink and
# whose default source is that sink's monitor, so that what the module's output plays is what its
# input records. The check program says what is played and checked (CaptureCheck.cpp,
# HeardTimeCheck.cpp).
#   module_e2e.sh CHECK MODULE
set -euo pipefail
[ $# -eq 2 ] || { echo "użycie: $0 CHECK MODULE" >&2; exit 2; }
CHECK=$1
MODULE=$2
command -v pulseaudio >/dev/null || { echo "brak pulseaudio (pakiet pulseaudio)" >&2; exit 1; }
WORK=$(mktemp -d -t zelvaro-module.XXXXXX)
# Only the sound server started below, never the user's.
unset PULSE_SERVER
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" HOME="$WORK"
mkdir -m 700 "$XDG_RUNTIME_DIR"
PA_PID=
finish() {
    [ -z "$PA_PID" ] || { kill "$PA_PID" 2>/dev/null || true; wait "$PA_PID" 2>/dev/null || true; }
    rm -rf "$WORK"
}
trap finish EXIT
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=error \
    -L "module-null-sink sink_name=glosnik rate=44100 format=s16le channels=1" \
    -L module-native-protocol-unix >"$WORK/pulse.log" 2>&1 </dev/null &
PA_PID=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { cat "$WORK/pulse.log" >&2; echo "serwer dźwięku nie wystartował" >&2; exit 1; }
pactl set-default-sink glosnik
pactl set-default-source glosnik.monitor
"$CHECK" "$MODULE"
