#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text the programs show has its finished translation, and every entry of a catalog is
# a text the sources still show: the catalogs are brought up to date from the sources into a
# scratch copy, as their update targets would, and nothing may be left unfinished, vanished or
# obsolete there.
#   catalogs_complete.sh ts  TS_FILE LUPDATE SOURCE_LIST [LUPDATE_OPTION...]
#   catalogs_complete.sh po  PO_FILE SOURCE_FOLDER XGETTEXT_KEYWORDS SOURCE...
set -euo pipefail
kind=$1 catalog=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "$catalog: $*" >&2
    exit 1
}

case $kind in
ts)
    lupdate=$1 list=$2
    shift 2
    cp "$catalog" "$scratch/catalog.ts"
    "$lupdate" -silent "$@" "@$list" -ts "$scratch/catalog.ts"
    grep -q '<message' "$scratch/catalog.ts" || fail "no texts at all"
    if grep -n -B3 -E 'type="(unfinished|vanished|obsolete)"' "$scratch/catalog.ts" >"$scratch/left"; then
        cat "$scratch/left" >&2
        fail "texts without a finished translation, or translations of texts no longer shown"
    fi
    ;;
po)
    folder=$1 keywords=$2
    shift 2
    # The keywords come as one argument, separated as CMake lists are.
    IFS=';' read -r -a keywords <<<"$keywords"
    (cd "$folder" && xgettext --language=C++ --from-code=UTF-8 "${keywords[@]}" \
        -o "$scratch/catalog.pot" "$@")
    msgmerge --quiet --no-fuzzy-matching -o "$scratch/catalog.po" "$catalog" "$scratch/catalog.pot"
    for attribute in --untranslated --only-fuzzy --only-obsolete; do
        msgattrib "$attribute" --no-location "$scratch/catalog.po" >"$scratch/left"
        [ ! -s "$scratch/left" ] || {
            cat "$scratch/left" >&2
            fail "entries $attribute"
        }
    done
    msgfmt --check -o /dev/null "$scratch/catalog.po"
    ;;
*) fail "unknown kind $kind" ;;
esac
