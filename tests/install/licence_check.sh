#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tree says its licence as the REUSE convention asks: every file is covered (reuse lint),
# and every source, script and build file names its licence in a line of its own near its top.
set -euo pipefail
src="$1"
cd "$src"
reuse lint
missing=0
while IFS= read -r -d '' f; do
    case "$f" in
    *.cpp | *.h | *.c | *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt | data/man/*.in | data/man/*/*.in) ;;
    *) head -c2 "$f" | grep -q '^#!' || continue ;;
    esac
    if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
        echo "no SPDX-License-Identifier line: $f" >&2
        missing=1
    fi
done < <(git ls-files -z)
exit "$missing"
