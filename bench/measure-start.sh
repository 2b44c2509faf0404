#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and memory of the window programs against a reference measured in the same run: the
# barest Qt 6 window with a menu bar and a plain-text editor (bench/BareWindow.cpp), and the
# same window with its editor set as the melody editor is, scroll bars always shown and lines
# not wrapped (bare-design). Not a test. Under a private X server, each round starts every program in turn (the order rotates
# from round to round), and reports for each, from the X server's own events (bench_xwatch;
# no polling):
#   mapped   start of the process -> its window mapped
#   painted  start of the process -> the window's first paint
#   VmHWM    peak resident memory, read from /proc once a melody has been typed into the
#            editor and the window has been idle for a moment
# then the medians and the ratios against the reference.
#
#   bench/measure-start.sh [ROUNDS]      (default 21; build first with scripts/build -DZELVARO_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-21}
BENCH_NEEDS=app/zelvaro-virtual
. bench/window-bench.sh
names=(bare bare-design zelvaro zelvaro-virtual)
# A program and its arguments, split at spaces.
programs=("$BARE" "$BARE --design-settings" "$BUILD/app/zelvaro" "$BUILD/app/zelvaro-virtual")

MELODY='4c2 4c2 4d2 4e2 4e2 4d2 4c2 4b1'

# One start of program $1: prints "mapped_ms painted_ms VmHWM_kB".
measure() {
    local hwm
    watch_start "$1"
    focus "$WINDOW"
    xdotool type --delay 0 "$MELODY"
    sleep 0.5
    hwm=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$APP_PID/status")
    watch_stop
    echo "$MAPPED $PAINTED $hwm"
}

declare -A mapped painted memory
printf '%-6s' round
for n in "${names[@]}"; do printf ' %34s' "$n"; done
echo
for round in $(seq 1 "$ROUNDS"); do
    line=$(printf '%-6s' "$round")
    declare -A row=()
    for k in "${!programs[@]}"; do
        i=$(((k + round) % ${#programs[@]}))
        read -r ms paint kb < <(measure "${programs[$i]}")
        mapped[${names[$i]}]+="$ms "
        painted[${names[$i]}]+="$paint "
        memory[${names[$i]}]+="$kb "
        row[$i]=$(printf '%7.1f %7.1f ms %8d kB' "$ms" "$paint" "$kb")
    done
    for i in "${!programs[@]}"; do line+=" ${row[$i]}"; done
    echo "$line"
done

for ref in bare bare-design; do
    ref_map=$(median <<<"${mapped[$ref]}")
    ref_paint=$(median <<<"${painted[$ref]}")
    ref_kb=$(median <<<"${memory[$ref]}")
    echo "mediana (stosunek do $ref)"
    for n in "${names[@]}"; do
        awk -v n="$n" -v m="$(median <<<"${mapped[$n]}")" -v p="$(median <<<"${painted[$n]}")" \
            -v kb="$(median <<<"${memory[$n]}")" -v rm="$ref_map" -v rp="$ref_paint" -v rk="$ref_kb" \
            'BEGIN { printf "%-16s mapped %6.1f ms (%.2fx)   painted %6.1f ms (%.2fx)   VmHWM %7d kB (%.2fx)\n",
                     n, m, m / rm, p, p / rp, kb, kb / rk }'
    done
done
