#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each file past the first on the command line starts a window of its own: the program started
# again on it gets the name's bytes as given, a name that is not UTF-8 among them.
#   further_windows.sh PROGRAM
set -euo pipefail
[ $# -eq 1 ] || { echo "użycie: $0 PROGRAM" >&2; exit 2; }
program=$(readlink -f "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvaro-windows.XXXXXX")
first=
# The windows this test started: the first, and any started on a file of its folder.
ours() {
    local pid
    for pid in $(pgrep -x "$(basename "$program" | cut -c1-15)"); do
        [ "$pid" = "$first" ] || grep -qF "$work" "/proc/$pid/cmdline" 2>/dev/null && echo "$pid"
    done
}
cleanup() {
    [ -z "$first" ] || kill $(ours) 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
name=$'n\xe9v.txt'
printf '4c2' >"$work/a.txt"
printf '8d2' >"$work/$name"
export QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work/config"
"$program" "$work/a.txt" "$work/$name" </dev/null >/dev/null 2>&1 &
first=$!
# The further window's command line, NUL-separated, byte for byte.
expected=$(printf '%s\0--cascade=1\0--\0%s\0' "$program" "$work/$name" | od -An -tx1 | tr -d ' \n')
further=
for _ in $(seq 200); do
    for pid in $(ours); do
        [ "$pid" != "$first" ] || continue
        if [ "$(od -An -tx1 "/proc/$pid/cmdline" 2>/dev/null | tr -d ' \n')" = "$expected" ]; then
            further=$pid
            break 2
        fi
    done
    sleep 0.1
done
if [ -z "$further" ]; then
    echo "BŁĄD: nie ma okna dla pliku $work/$name (z bajtami nazwy)" >&2
    exit 1
fi
echo OK
