# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the window benchmarks (measure-start.sh, measure-keys.sh, measure-play.sh): the
# built programs they time, the private X server, and the figures they print. Source it from
# the repository's root after setting ROUNDS.
#
# BUILD (default build/) is the build folder whose programs are timed; BENCH_NEEDS lists the
# further programs a benchmark needs, from there; BENCH_WM, a window manager to run them under.
BUILD=${BUILD:-$PWD/build}
BARE=$BUILD/bench/bench_bare_window
XWATCH=$BUILD/bench/bench_xwatch
for p in bench/bench_bare_window bench/bench_xwatch app/zelvaro ${BENCH_NEEDS:-}; do
    p=$BUILD/$p
    [ -x "$p" ] || { echo "Najpierw zbuduj: scripts/build -DZELVARO_BENCH=ON (brak $p)" >&2; exit 2; }
done
FAKEPPDEV=
. tests/e2e/x11session.sh
x11_start
# A run lasts minutes, beside other X servers starting and stopping on the low displays that
# -displayfd picks from: the benchmark's own server sits on a display of its own, far above,
# and does not reset when its last client goes (a program starting then would find no server).
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
for try in $(seq 1 20); do
    display=$((500 + RANDOM % 4000))
    [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 </dev/null &
    XVFB_PID=$!
    export DISPLAY=":$display"
    poll 10 eval 'xdpyinfo >/dev/null 2>&1' && break
    kill "$XVFB_PID" 2>/dev/null || true
done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb nie wystartował"
# BENCH_WM=openbox (or another window manager) runs the programs under it, as on a desktop:
# the manager activates each window it maps, and what a program does when it is first
# activated (Qt connects its accessibility to the session bus then, if not before) counts
# too. The manager ends with the X server.
if [ -n "${BENCH_WM:-}" ]; then
    "$BENCH_WM" >"$WORK/wm.log" 2>&1 </dev/null &
    poll 10 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        fail "menedżer okien $BENCH_WM nie wystartował"
fi

# Starts the program $1 (a program and its arguments, split at spaces) under bench_xwatch and
# waits for its window's first paint: sets APP_PID, WINDOW, MAPPED and PAINTED (milliseconds
# from the start). watch_stop ends it.
watch_start() {
    local command
    read -ra command <<<"$1"
    coproc WATCH { exec "$XWATCH" start "${command[@]}" </dev/null 2>>"$WORK/app.log"; }
    WATCHER=$WATCH_PID
    read -r APP_PID WINDOW MAPPED PAINTED <&"${WATCH[0]}" || fail "bench_xwatch: $1"
}
watch_stop() {
    kill "$APP_PID"
    wait "$WATCHER" 2>/dev/null || true
    APP_PID=
}

# The median of the numbers on standard input, and with --worst the largest after it.
median() {
    tr ' ' '\n' | sed '/^$/d' | sort -n |
        awk -v worst="${1:-}" '{ v[NR] = $1 } END { printf "%s", v[int((NR + 1) / 2)]; if (worst != "") printf " %s", v[NR]; print "" }'
}
