#!/usr/bin/env bash
# Start-up and memory of the window programs against a reference measured in the same run: the
# barest Qt 6 window with a plain-text editor (bench/BareWindow.cpp). Not a test. Under a
# private X server, each round starts every program in turn (the order rotates from round to
# round), and reports for each:
#   shown    start of the process -> its window mapped (viewable on the X server)
#   VmHWM    peak resident memory, read from /proc once a melody has been typed into the
#            editor and the window has been idle for a moment
# then the medians and the ratios against the reference.
#
#   bench/measure-start.sh [ROUNDS]      (default 15; build first with scripts/build)
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-15}
names=(bare zelvaro zelvaro-virtual)
programs=("$PWD/build/bench/bench_bare_window" "$PWD/build/app/zelvaro" "$PWD/build/app/zelvaro-virtual")
for p in "${programs[@]}"; do
    [ -x "$p" ] || { echo "Najpierw zbuduj: scripts/build" >&2; exit 2; }
done
. tests/e2e/x11session.sh
x11_start

MELODY='4c2 4c2 4d2 4e2 4e2 4d2 4c2 4b1'

visible() {
    FOUND=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name . 2>/dev/null | head -n 1)
    [ -n "$FOUND" ]
}

# One start of program $1: prints "shown_ms VmHWM_kB".
measure() {
    local t_start t_shown hwm
    t_start=$EPOCHREALTIME
    "$1" </dev/null >>"$WORK/app.log" 2>&1 &
    APP_PID=$!
    wait_for visible
    t_shown=$EPOCHREALTIME
    focus "$FOUND"
    xdotool type --delay 0 "$MELODY"
    sleep 0.5
    hwm=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$APP_PID/status")
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
    awk -v a="$t_start" -v b="$t_shown" -v m="$hwm" 'BEGIN { printf "%.1f %d\n", (b - a) * 1000, m }'
}

declare -A shown memory
printf '%-6s' round
for n in "${names[@]}"; do printf ' %24s' "$n"; done
echo
for round in $(seq 1 "$ROUNDS"); do
    line=$(printf '%-6s' "$round")
    declare -A row=()
    for k in 0 1 2; do
        i=$(((k + round) % 3))
        read -r ms kb < <(measure "${programs[$i]}")
        shown[${names[$i]}]+="$ms "
        memory[${names[$i]}]+="$kb "
        row[$i]=$(printf '%8.1f ms %10d kB' "$ms" "$kb")
    done
    for i in 0 1 2; do line+=" ${row[$i]}"; done
    echo "$line"
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ref_ms=$(median <<<"${shown[bare]}")
ref_kb=$(median <<<"${memory[bare]}")
echo "mediana (stosunek do okna odniesienia)"
for n in "${names[@]}"; do
    ms=$(median <<<"${shown[$n]}")
    kb=$(median <<<"${memory[$n]}")
    awk -v n="$n" -v ms="$ms" -v kb="$kb" -v rm="$ref_ms" -v rk="$ref_kb" \
        'BEGIN { printf "%-16s shown %7.1f ms (%.2fx)   VmHWM %7d kB (%.2fx)\n", n, ms, ms / rm, kb, kb / rk }'
done
