#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by install_check.sh with the build and source folders hidden: zelvaro-image and
# zelvaro-virtual from the installed prefix, the window with Qt's Polish translation, a melody
# programmed into its virtual ringer, and F6 ringing it: through the bell's firmware in the
# installed simulator where the prefix has one (the speaker pin's sound), else the model's sound.
#   installed_run.sh PREFIX EXPECTED_IMAGE HIDDEN_DIR...   (melody in MELODY)
set -euo pipefail
prefix=$1
expected=$2
shift 2
for dir in "$@"; do
    if [ -d "$dir" ] && [ -n "$(ls -A "$dir")" ]; then
        echo "BŁĄD: katalog $dir nie został ukryty" >&2
        exit 1
    fi
done

ZELVARO=$prefix/bin/zelvaro-virtual
FAKEPPDEV=
. "$(dirname "$0")/x11session.sh"
. "$(dirname "$0")/sound_session.sh"
# The virtual program's title, and so its captions, carry "(dzwonek wirtualny)".
MAIN_NAME='^Syntezator dzwonk..?w Zelvaro .dzwonek wirtualny. - '
BOX_NAME='^Syntezator dzwonk..?w Zelvaro .dzwonek wirtualny.$'

echo "== zelvaro-image z prefiksu"
"$prefix/bin/zelvaro-image" --help >/dev/null || fail "zelvaro-image --help"
printf '%s' "$MELODY" | "$prefix/bin/zelvaro-image" --format bin - >"$WORK/image.bin" ||
    fail "zelvaro-image nie skompilował melodii"
cmp -s "$expected" "$WORK/image.bin" || fail "zainstalowany zelvaro-image dał inny obraz"
# Its English catalog is found beside the installed program, not in the hidden build.
LC_ALL=en_US.UTF-8 "$prefix/bin/zelvaro-image" --help | grep -q '^Usage: zelvaro-image' ||
    fail "zainstalowany zelvaro-image nie mówi po angielsku pod angielskim locale"

echo "== zelvaro-virtual z prefiksu: okno, polskie tłumaczenie Qt, programowanie"
x11_start
trap 'stop_sound; x11_stop' EXIT
app_start
grep -q '/qtbase_pl\.qm$' "/proc/$APP_PID/maps" || fail "program nie wczytał polskiego tłumaczenia Qt"
focus "$APP_WINDOW"
xdotool type --delay 2 "$MELODY"
program_ringer
eeprom=$XDG_DATA_HOME/zelvaro/dzwonek-wirtualny.eeprom
poll 30 test -e "$eeprom" || fail "wirtualny dzwonek nie zapisał pamięci EEPROM"
cmp -s -n 128 "$expected" "$eeprom" || fail "EEPROM wirtualnego dzwonka nie zawiera obrazu melodii"

echo "== F6: zainstalowany zelvaro-virtual dzwoni tym, co ma EEPROM"
printf '%s' "$MELODY" | "$prefix/bin/zelvaro-image" --format wav - >"$WORK/model.wav"
start_sound
focus "$APP_WINDOW"
record_sink "$WORK/f6.raw"
xdotool key F6
if [ -x "$prefix/libexec/zelvaro/zelvaro-bell-sim" ]; then
    played_through "$WORK/f6.raw" "$WORK/model.wav" expect_rung ||
        fail "F6 nie zadzwonił firmware dzwonka w zainstalowanym symulatorze"
else
    played_through "$WORK/f6.raw" "$WORK/model.wav" || fail "F6 nie zagrał melodii z EEPROM"
fi

close_discarding
echo "OK"
