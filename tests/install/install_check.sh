#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a temporary prefix, then the installed programs run from there with the
# build and source folders out of sight (as if deleted), the working folder elsewhere: each is covered by an empty tmpfs in a
# private mount namespace. What is checked there is in installed_run.sh.
#   install_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "użycie: $0 KATALOG_BUDOWANIA KATALOG_ŹRÓDEŁ" >&2; exit 2; }
build=$(realpath "$1")
source=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvaro-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
case "$work/" in
"$build"/* | "$source"/*)
    echo "BŁĄD: katalog tymczasowy $work leży w katalogu budowania lub źródeł" >&2
    exit 1
    ;;
esac

fail() {
    echo "BŁĄD: $*" >&2
    exit 1
}

# Installed under sysroot/usr, so that the tree looks like a system's and appstreamcli can check it.
prefix=$work/sysroot/usr
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }
for f in bin/zelvaro bin/zelvaro-virtual bin/zelvaro-image \
    share/applications/zelvaro.desktop share/metainfo/io.github.zelvaro.Zelvaro.metainfo.xml \
    share/man/man1/zelvaro.1.gz share/man/man1/zelvaro-virtual.1.gz share/man/man1/zelvaro-image.1.gz \
    share/man/pl/man1/zelvaro.1.gz share/man/pl/man1/zelvaro-virtual.1.gz \
    share/man/pl/man1/zelvaro-image.1.gz \
    lib/modules-load.d/zelvaro.conf lib/zelvaro/zelvaro-audio.so \
    share/zelvaro/firmware/zelvaro-bell.hex share/locale/en/LC_MESSAGES/zelvaro-image.mo; do
    [ -e "$prefix/$f" ] || fail "brak zainstalowanego pliku $f"
done
# The bell's simulator, where the build made it: the installed zelvaro-virtual rings with it.
if [ -x "$build/libexec/zelvaro/zelvaro-bell-sim" ]; then
    [ -x "$prefix/libexec/zelvaro/zelvaro-bell-sim" ] || fail "brak zainstalowanego libexec/zelvaro/zelvaro-bell-sim"
fi
# The manual pages in English under man1 and in Polish under pl/man1, each page in its folder's
# language, zelvaro-virtual's the same as zelvaro's.
for page in zelvaro zelvaro-virtual zelvaro-image; do
    zcat "$prefix/share/man/man1/$page.1.gz" | grep -qx '.SH NAME' || fail "man1/$page.1 nie jest po angielsku"
    zcat "$prefix/share/man/pl/man1/$page.1.gz" | grep -qx '.SH NAZWA' || fail "pl/man1/$page.1 nie jest po polsku"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/zelvaro.png
    [ -e "$icon" ] || fail "brak ikony $size×$size"
done
# The metainfo, the menu entry it launches and the entry's icon, as they stand installed.
appstreamcli validate-tree --no-net "$work/sysroot" || fail "appstreamcli validate-tree"

# The installed programs must not need the trees about to be hidden; the helpers and the
# expected image are copied out of them first.
mkdir "$work/scripts"
cp "$here/installed_run.sh" "$here/../e2e/x11session.sh" "$here/../e2e/sound_session.sh" "$work/scripts/"
melody='4c2 4e2 4g2 8c3 8- 2.c3'
printf '%s' "$melody" | "$build/tools/zelvaro-image" --format bin - >"$work/expected.bin"

# The order matters when one tree holds the other: the inner one is covered first.
hide='for dir in "$@"; do
          [ -d "$dir" ] && mount -t tmpfs -o size=1m zelvaro-hidden "$dir"
      done
      exec bash "'"$work"'/scripts/installed_run.sh" "'"$prefix"'" "'"$work"'/expected.bin" "$@"'
namespace=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || namespace+=(--map-root-user)
if ! "${namespace[@]}" true 2>/dev/null; then
    echo "POMINIĘTO: ten system nie pozwala na własną przestrzeń montowania (unshare)" >&2
    exit 77
fi
MELODY=$melody "${namespace[@]}" sh -c "$hide" hide "$build" "$source"
