#!/usr/bin/env bash
# The recording driven by real key presses: Enter starts it, Space pauses and resumes it,
# Escape stops it, F5 repaints, F1 opens the help over everything and Escape closes the help without
# touching the recording.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

HELP="#C040A0"

keys_case() {
    new_dir run
    forearm_movie "$CASE_DIR/avantbras.qml" 100
    plain_movie "$CASE_DIR/menu_panel2.qml" 320 720 "#d8d8d8"
    plain_movie "$CASE_DIR/aide.qml" 1600 900 "$HELP"
    cp "$DATA/c1.crb" "$DATA/c2.crb" "$CASE_DIR/"
    start_noci
    wait_drawn
    local cleared=$SHOT base
    base=$(pen_count "$cleared" E)
    sleep 0.5
    shot idle
    same_screens "$SHOT" "$cleared" || fail "the screens change before any recording"

    key Return
    wait_for 5 "traces after Enter" shot_and traces_beyond started $((base + 40))
    expect_advancing recording

    key space
    expect_frozen paused
    traces_beyond "$SHOT" $((base + 40)) || fail "the traces are gone in the pause"
    # F5 only repaints: the paused traces stay.
    local paused=$SHOT
    key F5
    sleep 0.3
    shot refreshed
    same_screens "$SHOT" "$paused" || fail "F5 changed the screens"
    key space
    expect_advancing resumed

    key Escape
    expect_cleared stopped "$cleared"

    key Return
    wait_for 5 "traces after the second Enter" shot_and traces_beyond restarted $((base + 40))
    key F1
    wait_for 10 "the help over the whole display" shot_and covered help "$HELP" 85
    # The viewer's own menu bar stays at the top.
    [ "$(count "$SHOT" "${E2E_W}x5+0+0" "$HELP")" -eq 0 ] || fail "no menu bar above the help"
    key Escape
    wait_for 5 "the help closed" shot_and absent help-closed "$HELP"
    alive || fail "the program ended with the help"
    # Escape closed the help only: the recording goes on.
    expect_advancing after-help
    log "Enter, Space, Escape and F1 work"
}

main() { on_display 1920 1080 keys_case; }

e2e_main main "$@"
