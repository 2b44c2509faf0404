#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as CPack makes it from the build folder: its name, version, computed
# dependencies and description, the files a user expects in it, and lintian's verdict.
#   package_check.sh BUILD_DIR VERSION
set -euo pipefail
[ $# -eq 2 ] || { echo "użycie: $0 KATALOG_BUDOWANIA WERSJA" >&2; exit 2; }
build=$1
version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvaro-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "BŁĄD: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$work"/zelvaro_"$version"_*.deb)
[ -f "${debs[0]}" ] || { ls "$work" >&2; fail "cpack nie zrobił pakietu zelvaro_${version}_*.deb"; }
deb=${debs[0]}

field() {
    dpkg-deb --field "$deb" "$1"
}
[ "$(field Package)" = zelvaro ] || fail "nazwa pakietu: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "wersja pakietu $(field Version), projekt ma $version"
depends=$(field Depends)
# Computed from the binaries by dpkg-shlibdeps, plus what Qt loads at run time.
for dep in libqt6widgets6 libc6 libpulse0 qt6-qpa-plugins qt6-translations-l10n; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends bez $dep: $depends"
done
field Description | grep -q 'group lp' || fail "opis pakietu nie mówi o grupie lp"
field Description | grep -q 'avrdude' || fail "opis pakietu nie mówi o avrdude"
# The copyright file is machine-readable and names the licence as Debian's common licences do.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/zelvaro/copyright >"$work/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$work/copyright" ||
    fail "plik copyright nie jest w formacie DEP-5"
grep -qx 'License: GPL-3+' "$work/copyright" || fail "plik copyright nie podaje License: GPL-3+"
grep -q '/usr/share/common-licenses/GPL-3' "$work/copyright" || fail "plik copyright nie wskazuje GPL-3"
# The bell's simulator, where the build made it, comes with the library it runs on.
simulator=
if [ -x "$build/libexec/zelvaro/zelvaro-bell-sim" ]; then
    simulator=/usr/libexec/zelvaro/zelvaro-bell-sim
    grep -Eq "(^|, )libsimavr[0-9]+( |,|$)" <<<"$depends" || fail "Depends bez libsimavr: $depends"
fi

dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/bin/zelvaro /usr/bin/zelvaro-virtual /usr/bin/zelvaro-image \
    /usr/share/applications/zelvaro.desktop /usr/share/metainfo/io.github.zelvaro.Zelvaro.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/zelvaro.png /usr/share/icons/hicolor/256x256/apps/zelvaro.png \
    /usr/share/man/man1/zelvaro.1.gz /usr/share/man/man1/zelvaro-virtual.1.gz \
    /usr/share/man/man1/zelvaro-image.1.gz /usr/share/man/pl/man1/zelvaro.1.gz \
    /usr/share/man/pl/man1/zelvaro-virtual.1.gz /usr/share/man/pl/man1/zelvaro-image.1.gz \
    /usr/share/doc/zelvaro/copyright \
    /usr/share/doc/zelvaro/README.md /usr/share/doc/zelvaro/docs/screenshot-editor.png \
    /usr/lib/modules-load.d/zelvaro.conf /usr/lib/zelvaro/zelvaro-audio.so \
    /usr/share/zelvaro/firmware/zelvaro-bell.hex $simulator; do
    grep -qx "$f" "$work/contents" || fail "w pakiecie brak $f"
done
modules=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/lib/modules-load.d/zelvaro.conf |
    sed -e 's/#.*//' -e '/^ *$/d' | sort | tr '\n' ' ')
[ "$modules" = "parport_pc ppdev " ] || fail "modules-load.d ładuje: $modules"

# Errors fail; the warnings and notes are printed for whoever reads the log.
lintian --fail-on error --no-tag-display-limit "$deb" 2>&1 | tee "$work/lintian.log" ||
    fail "lintian zgłasza błędy"
echo "OK: $(basename "$deb")"
