#!/usr/bin/env bash
# The loudspeaker, heard through a PulseAudio server of the test's own: a null sink read back
# through its monitor. With a curve that fires at the same rate at every temperature, the
# clicks per second equal that rate, one more or less, at two timebases. A server that goes
# away mid-recording changes nothing else; without any server the program records silently,
# says so once on standard error, and never loads the sound library.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

RATE=23
SAMPLE_RATE=48000

# pulse_start: a private server in CASE_DIR/pulse; sets PA_PID and E2E_PULSE_SERVER.
pulse_start() {
    PA_DIR=$CASE_DIR/pulse
    mkdir -p "$PA_DIR/home" "$PA_DIR/run" "$PA_DIR/state"
    chmod 700 "$PA_DIR" "$PA_DIR/home" "$PA_DIR/run" "$PA_DIR/state"
    pa_env pulseaudio -n --daemonize=yes --exit-idle-time=-1 --system=false --use-pid-file=yes \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$PA_DIR/native" \
        -L "module-null-sink sink_name=noci_null rate=$SAMPLE_RATE channels=1" \
        -L "module-remap-source master=noci_null.monitor source_name=noci_capture" \
        >"$PA_DIR/server.log" 2>&1 || fail "pulseaudio did not start: $(cat "$PA_DIR/server.log")"
    PA_PID=$(cat "$PA_DIR/run/pid")
    E2E_PULSE_SERVER=unix:$PA_DIR/native
    local deadline=$((SECONDS + 10))
    until pa_env pactl info; do
        [ $SECONDS -lt $deadline ] || fail "the private sound server does not answer"
        sleep 0.1
    done
}
pa_env() {
    env HOME="$PA_DIR/home" XDG_CONFIG_HOME="$PA_DIR/home/.config" PULSE_RUNTIME_PATH="$PA_DIR/run" \
        PULSE_STATE_PATH="$PA_DIR/state" PULSE_SERVER="unix:$PA_DIR/native" "$@" >/dev/null 2>&1
}

# pulse_stop: ends the server by its PID.
pulse_stop() {
    [ -n "${PA_PID:-}" ] || return 0
    kill -TERM "$PA_PID" 2>/dev/null || true
    local deadline=$((SECONDS + 5))
    while kill -0 "$PA_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    kill -KILL "$PA_PID" 2>/dev/null || true
    PA_PID=""
}

capture_start() {
    CAPTURE=$CASE_DIR/capture-$1.raw
    env HOME="$PA_DIR/home" XDG_CONFIG_HOME="$PA_DIR/home/.config" PULSE_RUNTIME_PATH="$PA_DIR/run" \
        PULSE_SERVER="unix:$PA_DIR/native" parec --device=noci_capture --format=s16le --rate=$SAMPLE_RATE --channels=1 --latency-msec=10 \
        >"$CAPTURE" 2>"$CASE_DIR/parec.log" &
    CAPTURE_PID=$!
    # The idle null sink delivers data only about 1.3 s after the capture starts.
    local deadline=$((SECONDS + 10))
    until [ -s "$CAPTURE" ]; do
        [ $SECONDS -lt $deadline ] || fail "no data from the null sink in 10 s: $(cat "$CASE_DIR/parec.log")"
        sleep 0.1
    done
}
capture_stop() {
    kill -TERM "$CAPTURE_PID" 2>/dev/null || true
    wait "$CAPTURE_PID" 2>/dev/null || true
}

# onsets RAW: the instants (s, from the capture's start) of the clicks: a sample at a quarter
# of full scale after at least 2 ms without one.
onsets() {
    sox -t raw -r $SAMPLE_RATE -e signed -b 16 -c 1 "$1" -t dat - |
        awk '/^;/ { next } { v = $2 < 0 ? -$2 : $2; if (v >= 0.25) { if ($1 - last > 0.002) print $1; last = $1 } }'
}

# flat_curve FILE: a response curve at RATE whatever the temperature.
flat_curve() {
    local n
    for n in $(seq 0 100); do echo "$RATE   ;  $n degC"; done >"$1"
}

# expect_one_line TEXT: the program's standard error holds one line besides the test movies'
# own, and it says TEXT.
expect_one_line() {
    local others
    others=$(grep -v 'E2E-' "$CASE_DIR/stderr.log" || true)
    if [ "$(grep -c . <<<"$others")" -ne 1 ] || ! grep -q "$1" <<<"$others"; then
        fail "standard error should hold one line about the sound ($1), holds:
$others"
    fi
}

# expect_reaped: no child of the program is left unreaped.
expect_reaped() {
    local zombies
    zombies=$(ps --ppid "$NOCI_PID" -o pid=,stat=,comm= | awk '$2 ~ /^Z/' || true)
    [ -z "$zombies" ] || fail "children of the program left unreaped: $zombies"
}

# sound_case TIMEBASE: records at that timebase (a panel command) and counts the clicks.
sound_case() {
    local timebase=$1
    new_dir "$timebase"
    trap 'rc=$?; capture_stop; pulse_stop; (exit $rc); e2e_case_cleanup' EXIT
    forearm_movie "$CASE_DIR/avantbras.qml" 100
    stepping_panel "$CASE_DIR/menu_panel2.qml" "$timebase" startrecord
    flat_curve "$CASE_DIR/c1.crb"
    cp "$CASE_DIR/c1.crb" "$CASE_DIR/c2.crb"
    pulse_start
    capture_start rec
    start_noci
    wait_drawn
    local cx=$((P2_X + P2_W / 2)) cy=$((P2_Y + P2_H / 2))
    click "$cx" "$cy"
    wait_log 5 "E2E-SENT $timebase"
    local begin
    begin=$(stat -c %s "$CAPTURE")
    click "$cx" "$cy"
    wait_log 5 "E2E-SENT startrecord"
    sleep 7
    expect_advancing recording
    expect_reaped
    # The server goes away mid-recording: the program records on, with no message box.
    pulse_stop
    capture_stop
    sleep 1
    alive || fail "the program ended when the sound server went away"
    expect_advancing after-server
    [ "$(xdotool search --onlyvisible --pid "$NOCI_PID" 2>/dev/null | wc -l)" -le 1 ] ||
        fail "another window opened when the sound server went away"
    expect_one_line "the sound output stopped"

    # From the first click on, 6 s of the recording.
    tail -c +"$((begin + 1))" "$CAPTURE" >"$CASE_DIR/recording.raw"
    onsets "$CASE_DIR/recording.raw" >"$CASE_DIR/onsets.txt"
    local n first
    n=$(wc -l <"$CASE_DIR/onsets.txt")
    [ "$n" -gt 0 ] || fail "no click heard"
    first=$(head -n 1 "$CASE_DIR/onsets.txt")
    n=$(awk -v f="$first" '$1 >= f + 0.5 && $1 < f + 6.5 { n++ } END { print n + 0 }' "$CASE_DIR/onsets.txt")
    local per_second
    per_second=$(awk -v n="$n" 'BEGIN { printf "%.2f", n / 6 }')
    log "$timebase: $n clicks in 6 s, $per_second a second, at a rate of $RATE"
    awk -v p="$per_second" -v r=$RATE 'BEGIN { exit !(p >= r - 1 && p <= r + 1) }' ||
        fail "$timebase: $per_second clicks a second, not $RATE ± 1"
    local close
    close=$(awk -v f="$first" 'NR > 1 && $1 - prev < 0.01 { n++ } { prev = $1 } END { print n + 0 }' \
        "$CASE_DIR/onsets.txt")
    [ "$close" -eq 0 ] || fail "$timebase: $close clicks less than 10 ms after the one before"
}

# no_server_case: no sound server at all.
no_server_case() {
    new_dir none
    forearm_movie "$CASE_DIR/avantbras.qml" 100
    plain_movie "$CASE_DIR/menu_panel2.qml" 320 720 "#d8d8d8"
    flat_curve "$CASE_DIR/c1.crb"
    cp "$CASE_DIR/c1.crb" "$CASE_DIR/c2.crb"
    start_noci
    wait_drawn
    key Return
    sleep 1
    expect_advancing silent
    [ "$(xdotool search --onlyvisible --pid "$NOCI_PID" 2>/dev/null | wc -l)" -le 1 ] ||
        fail "a window besides the main one without a sound server"
    expect_one_line "no sound output"
    # Without a server to try, the sound library is never loaded.
    ! grep -q 'libpulse' "/proc/$NOCI_PID/maps" || fail "libpulse loaded without a sound server"
    expect_reaped
    log "no server: recording, one line: $(grep "not heard" "$CASE_DIR/stderr.log")"
}

main() {
    local tool
    for tool in pulseaudio parec pactl sox; do
        command -v "$tool" >/dev/null || { echo "missing tool: $tool (tools/deps.sh)" >&2; exit 2; }
    done
    on_display 1280 800 sound_case echelle2
    on_display 1280 800 sound_case echelle1
    on_display 1024 768 no_server_case
}

e2e_main main "$@"
