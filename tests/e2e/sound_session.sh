# SPDX-License-Identifier: GPL-3.0-or-later
# The sound half of an end-to-end session, sourced after x11session.sh: a private PulseAudio
# server whose only output is a null sink, a recorder on its monitor, and the checks of what
# was recorded against the WAV that zelvaro-image makes of the same image (the model's samples
# exactly, or the bell's firmware ringing the same notes).
# Only the sound server started here, never the user's.
unset PULSE_SERVER
PA_PID=
REC_PID=
stop_sound() {
    local pid
    for pid in $REC_PID $PA_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    REC_PID= PA_PID=
}

# Samples of a raw s16le file, one decimal a line.
samples() {
    od -An -v -td2 -w2 "$1" | tr -d ' '
}

# The recording holds the expected melody exactly, from some sample on (the recorder may miss
# its first milliseconds, at most half a second is allowed) to its very end. A square wave
# matches itself a period later, so the two are lined up at the end of their first sounding
# note, where the sound turns silent.
expect_heard() {
    local heard=$1 wav=$2
    tail -c +45 "$wav" >"$WORK/expected.raw"
    samples "$WORK/expected.raw" >"$WORK/expected.txt"
    samples "$heard" >"$WORK/heard.txt"
    awk -v maxlost=22050 '
        function silenceAfterSound(a, len,    i) {
            for (i = 0; i + 1 < len; i++)
                if (a[i] != 0 && a[i + 1] == 0) return i
            return -1
        }
        NR == FNR { want[n++] = $1; next }
        { got[m++] = $1 }
        END {
            ew = silenceAfterSound(want, n)
            eg = silenceAfterSound(got, m)
            if (eg < 0) { print "w nagraniu nie ma nuty"; exit 1 }
            off = ew - eg
            if (off > maxlost) { printf "nagranie zgubiło %d próbek początku\n", off; exit 1 }
            for (j = 0; j + off < n; j++) {
                if (j + off < 0) continue
                if (j >= m) { printf "nagranie urywa się w próbce %d melodii\n", j + off; exit 1 }
                if (got[j] != want[j + off]) {
                    printf "różnica w próbce %d melodii\n", j + off; exit 1
                }
            }
            printf "zgodne od próbki %d do końca (%d próbek)\n", (off > 0 ? off : 0), n
        }' "$WORK/expected.txt" "$WORK/heard.txt"
}

# The recording is the bell's firmware ringing the expected melody: each note of the model's WAV
# at its pitch (sign changes over its middle within 2 %) and each longer pause quiet once the
# speaker has rung out (20 ms), all moved by one offset (the firmware's start after its button
# and the recorder's own delay, up to 0.5 s), taken from the first loud sample. It is the
# simulated speaker pin, not the model's samples: most of its notes' samples are not ±8192.
expect_rung() {
    local heard=$1 wav=$2
    tail -c +45 "$wav" >"$WORK/expected.raw"
    samples "$WORK/expected.raw" >"$WORK/expected.txt"
    samples "$heard" >"$WORK/heard.txt"
    awk -v loud=4096 -v quiet=512 -v maxoff=22050 '
        function abs(x) { return x < 0 ? -x : x }
        NR == FNR { want[n++] = $1; next }
        { got[m++] = $1 }
        END {
            for (w = 0; w < n && want[w] == 0; w++) ;
            for (g = 0; g < m && abs(got[g]) < loud; g++) ;
            if (w == n || g == m) { print "w nagraniu nie ma nuty"; exit 1 }
            off = g - w
            if (off < 0 || off > maxoff) { printf "dzwonek zaczął %d próbek po modelu\n", off; exit 1 }
            notes = 0
            for (i = 0; i < n; ) {
                for (j = i; j < n && (want[j] != 0) == (want[i] != 0); j++) ;
                a = i + int((j - i) / 4); b = i + int(3 * (j - i) / 4)
                if (b + off >= m) { printf "nagranie urywa się w próbce %d melodii\n", b; exit 1 }
                if (want[i] != 0) {
                    cw = cg = 0
                    for (k = a + 1; k < b; k++) {
                        cw += (want[k] > 0) != (want[k - 1] > 0)
                        cg += (got[k + off] > 0) != (got[k + off - 1] > 0)
                        total++
                        shaped += abs(got[k + off]) != 8192
                    }
                    if (abs(cg - cw) > 0.02 * cw + 2) {
                        printf "nuta od próbki %d: %d zmian znaku zamiast %d\n", i, cg, cw; exit 1
                    }
                    notes++
                } else if (j - i > 1764 && j < n) {
                    for (k = a + 882; k < b; k++)
                        if (abs(got[k + off]) > quiet) { printf "pauza od próbki %d nie jest cicha\n", i; exit 1 }
                }
                i = j
            }
            if (shaped < total / 2) { print "to próbki modelu, nie dźwięk nóżki głośnika"; exit 1 }
            printf "dzwonek zagrał %d nut melodii, %d próbek po modelu\n", notes, off
        }' "$WORK/expected.txt" "$WORK/heard.txt"
}

sink_inputs() {
    pactl list short sink-inputs 2>/dev/null | wc -l
}


# Starts the sound server, its null sink the default output.
start_sound() {
    command -v pulseaudio >/dev/null || fail "brak pulseaudio (pakiet pulseaudio)"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=error \
        -L "module-null-sink sink_name=glosnik rate=44100 format=s16le channels=1" \
        -L module-native-protocol-unix >"$WORK/pulse.log" 2>&1 </dev/null &
    PA_PID=$!
    poll 10 eval 'pactl info >/dev/null 2>&1' ||
        { cat "$WORK/pulse.log" >&2; fail "serwer dźwięku nie wystartował"; }
    pactl set-default-sink glosnik
}

# Starts recording the sink into $1.
record_sink() {
    parec -d glosnik.monitor --format=s16le --rate=44100 --channels=1 --latency-msec=10 >"$1" &
    REC_PID=$!
}
# Waits for the program's stream to come and then to go: played to its end, then closed; then
# for the recording of $1 to hold the WAV $2 (the monitor passes on what reached it before the
# stream closed a little later), and checks that it does.
played_through() {
    local recording=$1 wav=$2 check=${3:-expect_heard}
    poll 10 eval '[ "$(sink_inputs)" -gt 0 ]' || fail "program nie otworzył strumienia dźwięku"
    poll 20 eval '[ "$(sink_inputs)" -eq 0 ]' || fail "strumień dźwięku nie zamknął się po melodii"
    # The recorder may still be writing the last samples (names, not $1 $2: poll has its own).
    poll 5 eval '"$check" "$recording" "$wav" >/dev/null' || true
    kill "$REC_PID"
    wait "$REC_PID" 2>/dev/null || true
    REC_PID=
    "$check" "$recording" "$wav"
}
