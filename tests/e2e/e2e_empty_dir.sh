#!/usr/bin/env bash
# Started in an empty folder, the program still comes up laid out with its screens drawn,
# tells about the missing files in message boxes titled "Nociception" (each shown once,
# not at every tick) and keeps running once they are closed.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

# The message boxes: visible windows titled exactly "Nociception".
boxes() { xdotool search --onlyvisible --name '^Nociception$' 2>/dev/null || true; }
box_count() { boxes | grep -c . || true; }
has_boxes() { [ "$(box_count)" -ge "$1" ]; }

empty_case() {
    new_dir run
    start_noci
    wait_drawn
    # The message boxes may hide part of the lower screens, not the nerve screen.
    n=$(count "$SHOT" "$N_G" "$BLACK")
    [ "$n" -ge $((N_W * N_H * 85 / 100)) ] || fail "the nerve screen is not drawn ($n black pixels)"
    grep -q "movie not found: .*/menu_panel2.qml" "$CASE_DIR/stderr.log" || fail "no word about menu_panel2.qml"
    grep -q "movie not found: .*/avantbras.qml" "$CASE_DIR/stderr.log" || fail "no word about avantbras.qml"

    # One box for the curve file; once it is closed, one for the tick that finds no forearm
    # movie. Never one box over another, never one at each tick.
    wait_for 10 "a message box titled Nociception" has_boxes 1
    sleep 1
    local shown=0 open box g
    while :; do
        open=$(box_count)
        if [ "$open" -eq 0 ]; then
            sleep 1
            open=$(box_count)
            [ "$open" -eq 0 ] && break
        fi
        [ "$open" -le 1 ] || fail "$open message boxes at once"
        shown=$((shown + 1))
        [ "$shown" -le 2 ] || fail "more than two messages: an error is shown again at each tick"
        box=$(boxes | tail -n 1)
        eval "$(xdotool getwindowgeometry --shell "$box")"
        log "closing a message box (${WIDTH}x$HEIGHT+$X+$Y)"
        pointer_to $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
        key Return
        wait_for 5 "the message box closed" eval "! boxes | grep -qx '$box'"
    done
    [ "$shown" -eq 2 ] || fail "$shown messages instead of two: the curve file, then the forearm"
    sleep 2
    alive || fail "the program ended after its message boxes were closed"
    [ "$(box_count)" -eq 0 ] || fail "a message box came back after they were all closed"
    # The players tell that their movie is missing instead of staying blank.
    shot after
    local s
    for s in N T E; do
        eval "g=\$${s}_G"
        n=$(count "$SHOT" "$g" "$BLACK")
        [ "$n" -ge $(($(area "$g") * 85 / 100)) ] || fail "screen $s is not drawn ($n black pixels)"
    done
    local bg
    bg=$(hex_of "$(pixel "$SHOT" $((P1_X + 3)) $((P1_Y + 3)))")
    n=$(count "$SHOT" "$P1_G" "$bg")
    [ "$n" -lt "$(area "$P1_G")" ] || fail "the forearm player is blank"
    log "still running, $shown message boxes shown"
}

main() { on_display 1024 768 empty_case; }

e2e_main main "$@"
