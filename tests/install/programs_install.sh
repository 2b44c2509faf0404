#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./run builds only the three programs. Everything cmake --install copies from the build folder
# must then be built too: each such file is one of the programs or something building them makes
# (the icons, the manual pages with the zelvaro-virtual link's target, the sound module, the
# firmware). Asked of the build's own graph, so nothing is deleted or rebuilt here.
#   programs_install.sh BUILD_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "użycie: $0 KATALOG_BUDOWANIA" >&2; exit 2; }
build=$(realpath "$1")
if [ ! -f "$build/build.ninja" ]; then
    echo "POMINIĘTO: sprawdzenie wymaga budowania generatorem Ninja" >&2
    exit 77
fi
programs=(zelvaro zelvaro-virtual zelvaro-image)
# Every file in the programs' build graph, order-only dependencies included, by full path.
made=$(ninja -C "$build" -t graph "${programs[@]}" | grep -oE 'label="[^"]+"' |
    sed -e 's/^label="//' -e 's/"$//' -e "s|^\([^/]\)|$build/\1|")
# The files of each file(INSTALL ... FILES "..." ...) rule: the quoted words after FILES.
installed=$(find "$build" -name cmake_install.cmake -exec cat {} + |
    awk '/file\(INSTALL/ { on = 1; rule = "" } on { rule = rule " " $0 }
         on && /\)/ { on = 0; sub(/.* FILES /, "", rule); print rule }' |
    grep -oE '"[^"]+"' | tr -d '"' | grep "^$build/" |
    # A link is installed as it is; what it points to must be made.
    while read -r file; do
        if [ -L "$file" ]; then
            echo "$(dirname "$file")/$(readlink "$file")"
        else
            echo "$file"
        fi
    done | sort -u)
[ -n "$installed" ] || { echo "BŁĄD: brak plików instalowanych z katalogu budowania" >&2; exit 1; }
missing=0
while read -r file; do
    case " ${programs[*]} " in *" $(basename "$file") "*) continue ;; esac
    if ! grep -qxF "$file" <<<"$made"; then
        echo "BŁĄD: $file jest instalowany, ale nie powstaje przy budowaniu samych programów" >&2
        missing=1
    fi
done <<<"$installed"
exit $missing
