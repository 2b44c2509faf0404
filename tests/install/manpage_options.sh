#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The option list of a program's --help ("zelvaro-image --help", "zelvaro --help") and the
# options section of its manual page in the same language (OPCJE in Polish, OPTIONS in English)
# must name the same options with the same literal values, so that neither can grow without the
# other. The help is asked for under the locale given, which chooses its language.
#
# Both sides are lists of tags: the help's lines under "Opcje:" or "Options:" ("  TAG
# description"), the page's .TP tags under .SH OPCJE or OPTIONS, as groff prints them. A tag is split at ", " into options
# ("-h, --help"); an option's literal values are split at "|" ("--format ihex|bin|hex" counts
# as three, like three lines "--format ihex", "--format bin", "--format hex"); placeholders in
# capitals ("N", "PLIK", "FILE") are left out.
#   manpage_options.sh PROGRAM PAGE.1 LOCALE
set -euo pipefail
[ $# -eq 3 ] || { echo "użycie: $0 PROGRAM STRONA.1 LOCALE" >&2; exit 2; }
tool=$1
page=$2
locale=$3
# The page's language names the help's heading: a Polish page's help is Polish, an English
# page's English.
if grep -Eq '^\.SH +"?OPTIONS"?$' "$page"; then
    section=OPTIONS heading=Options:
else
    section=OPCJE heading=Opcje:
fi

# Tags on standard input, one per line, to sorted "option [value]" lines.
normalise() {
    # groff may print a hyphen or a minus sign for "-"; the help has plain ASCII.
    sed -e 's/‐/-/g' -e 's/−/-/g' |
        awk '{
            n = split($0, alternatives, /, */)
            for (i = 1; i <= n; i++) {
                words = split(alternatives[i], w, / +/)
                if (words >= 2 && w[2] ~ /^[a-z0-9][a-z0-9|._-]*$/) {
                    values = split(w[2], v, /\|/)
                    for (j = 1; j <= values; j++)
                        print w[1] " " v[j]
                } else {
                    print w[1]
                }
            }
        }' | LC_ALL=C sort -u
}

help_tags() {
    # From "Opcje:" or "Options:" to the next empty line: the tag is what stands before two
    # spaces. No configuration file chooses the language: the locale alone does.
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE XDG_CONFIG_HOME=/nonexistent LANG="$locale" \
        "$tool" --help | awk -v heading="$heading" '
        $0 == heading { inside = 1; next }
        inside && /^$/ { exit }
        inside && /^ +-/ { sub(/^ +/, ""); sub(/  .*/, ""); print }'
}

page_tags() {
    # The source line after each .TP under .SH OPCJE or OPTIONS is a tag; groff turns its markup into
    # text, one tag a paragraph.
    {
        printf '.TH TAGS 1\n.SH TAGS\n'
        awk -v section="$section" '
            /^\.SH/ { inside = ($0 ~ ("^\\.SH +\"?" section "\"?$")); next }
            inside && /^\.TP/ { getline; print ".PP"; print }' "$page"
    } | groff -k -man -Tutf8 -P-cbou 2>/dev/null | sed -n 's/^       \(-.*\)$/\1/p'
}

help=$(help_tags | normalise)
manual=$(page_tags | normalise)
[ -n "$help" ] || { echo "BŁĄD: w $tool --help nie znaleziono listy opcji pod „$heading”" >&2; exit 1; }
[ -n "$manual" ] || { echo "BŁĄD: w $page nie znaleziono znaczników .TP w sekcji $section" >&2; exit 1; }
if [ "$help" != "$manual" ]; then
    echo "BŁĄD: lista opcji w --help i na stronie podręcznika się różni" >&2
    echo "(< tylko w --help, > tylko na stronie $page)" >&2
    diff <(printf '%s\n' "$help") <(printf '%s\n' "$manual") >&2 || true
    exit 1
fi
printf '%s\n' "$help"
