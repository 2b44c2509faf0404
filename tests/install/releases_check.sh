#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The metainfo's <release> list is the changelog's entries, newest first, each with the day of
# its entry; each of its screenshots is a picture in docs/ of the source tree.
#   releases_check.sh SOURCE_DIR CHANGELOG
set -euo pipefail
[ $# -eq 2 ] || { echo "użycie: $0 KATALOG_ŹRÓDEŁ CHANGELOG" >&2; exit 2; }
source=$1
changelog=$2
metainfo=$source/data/io.github.zelvaro.Zelvaro.metainfo.xml
fail() {
    echo "BŁĄD: $*" >&2
    exit 1
}

# "VERSION YYYY-MM-DD" a line, from each side.
from_changelog=$(awk '
    /^zelvaro \(/ { sub(/^zelvaro \(/, ""); sub(/\).*/, ""); version = $0 }
    /^ -- / { sub(/.*>  /, ""); print version "\t" $0 }' "$changelog" |
    while IFS=$'\t' read -r version date; do
        echo "$version $(date -u -d "$date" +%F)"
    done)
from_metainfo=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" |
    sed 's/<release version="\([^"]*\)" date="\([^"]*\)"/\1 \2/')
[ -n "$from_changelog" ] || fail "w $changelog nie ma wpisów"
if [ "$from_changelog" != "$from_metainfo" ]; then
    echo "BŁĄD: wydania w metainfo różnią się od wpisów w changelogu" >&2
    diff <(echo "$from_changelog") <(echo "$from_metainfo") >&2 || true
    exit 1
fi

count=0
for picture in $(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|.*/docs/\([^<]*\)</image>|\1|'); do
    [ -f "$source/docs/$picture" ] || fail "zrzut ekranu $picture nie leży w docs/"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "metainfo nie ma zrzutów ekranu"
printf '%s\n' "$from_changelog"
