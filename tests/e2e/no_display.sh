#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line of each program answers without a display: --version, -h and --help end with
# status 0, an unknown option with the usage line on standard error and status 2, never with
# Qt's abort for want of an X server.
#   no_display.sh VERSION PROGRAM...
set -euo pipefail
[ $# -ge 2 ] || { echo "użycie: $0 WERSJA PROGRAM..." >&2; exit 2; }
version=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvaro-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "BŁĄD: $*" >&2
    failed=1
}

# The program with no display of either kind, on the X11 platform as a desktop would start it.
run() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" </dev/null >"$work/out" 2>"$work/err" ||
        status=$?
    echo "$status"
}

for program in "$@"; do
    name=$(basename "$program")
    echo "== $name"
    status=$(run "$program" --version)
    [ "$status" -eq 0 ] || fail "$name --version: status $status: $(cat "$work/err")"
    [ "$(sed -n 1p "$work/out")" = "zelvaro $version" ] ||
        fail "$name --version: pierwszy wiersz „$(sed -n 1p "$work/out")”"
    grep -q '^Licencja GPLv3+' <(sed -n 2p "$work/out") || fail "$name --version: brak wiersza licencji"
    for help in -h --help; do
        status=$(run "$program" "$help")
        [ "$status" -eq 0 ] || fail "$name $help: status $status: $(cat "$work/err")"
        grep -q "^Użycie: $name " "$work/out" || fail "$name $help: brak wiersza składni"
    done
    status=$(run "$program" --nie-ma-takiej-opcji plik.txt)
    [ "$status" -eq 2 ] || fail "$name --nie-ma-takiej-opcji: status $status, oczekiwano 2"
    grep -q "nieznana opcja „--nie-ma-takiej-opcji”" "$work/err" ||
        fail "$name: komunikat o nieznanej opcji: $(cat "$work/err")"
    # The window programs add their usage line; zelvaro-image points to its --help.
    grep -Eq "^Użycie: $name |Pomoc: $name --help" "$work/err" ||
        fail "$name --nie-ma-takiej-opcji: ani składni, ani wskazania pomocy"
done
[ "$failed" -eq 0 ] && echo OK
exit "$failed"
