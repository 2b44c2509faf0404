#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every link of the README and docs/contributing.md leads somewhere: an anchor "(#...)" to a
# heading of the same page (named as GitHub names them: lower case, punctuation dropped, spaces
# made hyphens), a relative path to a file of the source tree.
#   readme_links.sh SOURCE_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "użycie: $0 KATALOG_ŹRÓDEŁ" >&2; exit 2; }
export LC_ALL=C.UTF-8
source=$1
status=0
for page in README.md docs/contributing.md; do
    file=$source/$page
    anchors=$(grep -E '^#+ ' "$file" | sed -E -e 's/^#+ +//' -e 's/.*/\L&/' -e 's/[^[:alnum:] _-]//g' \
        -e 's/ /-/g')
    links=$(grep -oE '\]\([^)]+\)' "$file" | sed -E 's/^\]\((.*)\)$/\1/' | sort -u)
    [ -n "$links" ] || { echo "BŁĄD: $page nie ma żadnego odnośnika" >&2; status=1; }
    while read -r link; do
        case $link in
        http://* | https://*) ;;
        \#*)
            grep -qxF "${link#\#}" <<<"$anchors" ||
                { echo "BŁĄD: $page: brak nagłówka dla $link" >&2; status=1; }
            ;;
        *)
            [ -e "$(dirname "$file")/${link%%#*}" ] ||
                { echo "BŁĄD: $page: brak pliku $link" >&2; status=1; }
            ;;
        esac
    done <<<"$links"
done
[ "$status" -eq 0 ] && echo OK
exit "$status"
