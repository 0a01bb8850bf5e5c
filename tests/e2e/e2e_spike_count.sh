#!/usr/bin/env bash
# The strokes of the spike train tell the firing rate: on the real window, at every
# timebase, five consecutive one-second marks of the nerve screen enclose five times the
# rate, one more or less (every column when the rate exceeds ten times the step).
#   e2e_spike_count.sh NOCICEPTION DATA RATE...
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

# A curve that gives the same rate at every temperature.
flat_curve() {
    local i
    for ((i = 0; i <= 100; i++)); do echo "$2"; done >"$1"
}

SENT=0
sent_at_least() { [ "$(logged SENT | wc -l)" -ge "$1" ]; }

# next_timebase COMMAND: one click on the panel, which sends its next command.
next_timebase() {
    SENT=$((SENT + 1))
    click "$PANEL_X" "$PANEL_Y"
    wait_for 5 "the panel sending $1" sent_at_least "$SENT"
    pointer_to "$((E2E_W / 3))" "$((E2E_H / 8))"
}

# The rightmost column of the nerve screen's baseline: how far the sweep has drawn.
last_drawn() {
    convert "$1" -crop "${N_W}x1+$N_X+$((N_Y + (3 * N_H) / 4))" +repage -depth 8 txt:- |
        awk -v c="$TEAL" 'NR > 1 { split($1, p, "[,:]"); for (i = 2; i <= NF; i++) if (toupper($i) == c && p[1] > m) m = p[1] } END { print m + 0 }'
}
drawn_beyond() { [ "$(last_drawn "$1")" -ge "$2" ]; }

# The stroke columns of the nerve screen, read on its middle row, which holds nothing else.
stroke_columns() {
    convert "$1" -crop "${N_W}x1+$N_X+$((N_Y + N_H / 2))" +repage -depth 8 txt:- |
        awk -v c="$TEAL" 'NR > 1 { split($1, p, "[,:]"); for (i = 2; i <= NF; i++) if (toupper($i) == c) printf "%s ", p[1] }'
}

count_case() {
    local rate=$1
    new_dir "rate$rate"
    forearm_movie "$CASE_DIR/avantbras.qml" 0
    stepping_panel "$CASE_DIR/menu_panel2.qml" echelle1 echelle3 echelle4
    flat_curve "$CASE_DIR/c1.crb" "$rate"
    flat_curve "$CASE_DIR/c2.crb" 0
    start_noci
    wait_drawn
    PANEL_X=$((P2_X + P2_W / 2)) PANEL_Y=$((P2_Y + P2_H / 2))
    local step
    for step in 8 4 12 16; do
        [ "$step" = 8 ] || next_timebase "step $step"
        key Return
        # The marks of seconds 1 to 6: the first second lacks the start's first tick, a move.
        local from=$((10 * step)) to=$((60 * step))
        local until=$((to + 8 + step))
        wait_for 30 "the sweep past column $until at step $step" shot_and drawn_beyond "count-$step" "$until"
        key space
        expect_frozen "paused-$step"
        local per_second=$((10 * step)) expected columns n=0 x
        expected=$((5 * (rate < per_second ? rate : per_second)))
        read -r -a columns <<<"$(stroke_columns "$SHOT")"
        for x in "${columns[@]}"; do
            [ "$x" -ge "$from" ] && [ "$x" -lt "$to" ] && n=$((n + 1))
        done
        log "rate $rate, step $step: $n strokes between the marks at $from and $to, $expected expected"
        [ "$n" -ge $((expected - 1)) ] && [ "$n" -le $((expected + 1)) ] ||
            fail "rate $rate, step $step: $n strokes in five seconds, not $expected"
        if [ -n "${NOCI_SCREENSHOTS_DIR:-}" ]; then
            cp "$SHOT" "$NOCI_SCREENSHOTS_DIR/spikes-rate$rate-step$step-${E2E_W}x$E2E_H.png"
        fi
    done
}

RATES=()
main() {
    local r
    for r in "${RATES[@]}"; do on_display 1920 1080 count_case "$r"; done
}

if [ "${1:-}" = "--e2e-inner" ]; then
    e2e_main main "$@"
else
    RATES=("${@:3}")
    e2e_main main "$1" "$2"
fi
