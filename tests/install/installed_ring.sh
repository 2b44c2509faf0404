#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An installed zelvaro-virtual rings its EEPROM's melody with F6 through the bell's firmware:
# the installed simulator (libexec/zelvaro/zelvaro-bell-sim) runs the installed
# zelvaro-bell.hex, and what the sound server plays is the speaker pin's sound at the notes of
# the model's WAV, not the model's samples. Run where the package is installed (the clean root
# of scripts/check-deb-chroot) with x11session.sh and sound_session.sh beside it.
#   installed_ring.sh PREFIX
set -euo pipefail
[ $# -eq 1 ] || { echo "użycie: $0 PREFIKS" >&2; exit 2; }
prefix=$1
ZELVARO=$prefix/bin/zelvaro-virtual
FAKEPPDEV=
. "$(dirname "$0")/x11session.sh"
. "$(dirname "$0")/sound_session.sh"
MAIN_NAME='^Syntezator dzwonk..?w Zelvaro .dzwonek wirtualny. - '
BOX_NAME='^Syntezator dzwonk..?w Zelvaro .dzwonek wirtualny.$'
[ -x "$prefix/libexec/zelvaro/zelvaro-bell-sim" ] || fail "brak $prefix/libexec/zelvaro/zelvaro-bell-sim"

x11_start
trap 'stop_sound; x11_stop' EXIT
# The virtual ringer's EEPROM: the melody's image, the rest erased.
printf '4a1 8- 8.b1 16c2' >"$WORK/f6.txt"
"$prefix/bin/zelvaro-image" --format bin --tempo 90 -o "$WORK/f6.bin" "$WORK/f6.txt"
"$prefix/bin/zelvaro-image" --format wav --tempo 90 -o "$WORK/f6.wav" "$WORK/f6.txt"
mkdir -p "$XDG_DATA_HOME/zelvaro"
{ cat "$WORK/f6.bin"; head -c 384 /dev/zero | tr '\0' '\377'; } \
    >"$XDG_DATA_HOME/zelvaro/dzwonek-wirtualny.eeprom"
start_sound
app_start
focus "$APP_WINDOW"
record_sink "$WORK/f6.raw"
xdotool key F6
played_through "$WORK/f6.raw" "$WORK/f6.wav" expect_rung ||
    fail "F6 nie zadzwonił firmware dzwonka w zainstalowanym symulatorze"
focus "$APP_WINDOW"
xdotool key alt+F4
app_wait_exit
echo "OK: F6 zadzwonił firmware dzwonka"
