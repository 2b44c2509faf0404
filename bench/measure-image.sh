#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zelvaro-image's cost to write an image to standard output, in each language, against a C++
# hello world's: the same number of runs of each, alternated so that the machine's load falls on
# both alike, the user and system time of all of them counted (bash's time), and the ratio.
# The English runs read no catalog unless a message is said; this measures that they do not pay
# for it.
#   bench/measure-image.sh [RUNS]      (default 2000; build first with scripts/build)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-2000}
IMAGE=$PWD/build/tools/zelvaro-image
HELLO=$PWD/build/bench/bench_hello
[ -x "$IMAGE" ] && [ -x "$HELLO" ] || { echo "Najpierw zbuduj: scripts/build -DZELVARO_BENCH=ON" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '4c2 4e2 4g2 8c3 8- 2.c3\n' >"$work/melodia.txt"
# English by the setting, so that no locale needs to be generated for it.
mkdir -p "$work/en/zelvaro" "$work/pl/zelvaro"
printf '[Window]\nLanguage=en\n' >"$work/en/zelvaro/zelvaro.conf"
printf '[Window]\nLanguage=pl\n' >"$work/pl/zelvaro/zelvaro.conf"

# The user and system seconds a batch of runs costs (bash's time, which counts the children).
batch() {
    local TIMEFORMAT='%U %S'
    { time for ((n = 0; n < BATCH; ++n)); do "$@" >/dev/null; done; } 2>&1 |
        awk '{ print $1 + $2 }'
}

ROUNDS=10
BATCH=$(((RUNS + ROUNDS - 1) / ROUNDS))
declare -A spent=([hello]=0 [pl]=0 [en]=0)
for ((k = 0; k < ROUNDS; ++k)); do
    for what in hello pl en; do
        case $what in
        hello) took=$(batch "$HELLO") ;;
        pl) took=$(XDG_CONFIG_HOME=$work/pl batch "$IMAGE" "$work/melodia.txt") ;;
        en) took=$(XDG_CONFIG_HOME=$work/en batch "$IMAGE" "$work/melodia.txt") ;;
        esac
        spent[$what]=$(awk -v s="${spent[$what]}" -v t="$took" 'BEGIN { print s + t }')
    done
done
for what in hello pl en; do
    awk -v w="$what" -v s="${spent[$what]}" -v r="$((ROUNDS * BATCH))" -v h="${spent[hello]}" \
        'BEGIN { printf "%-6s %8.1f µs a run  %5.2f× hello\n", w, s / r * 1e6, s / h }'
done
