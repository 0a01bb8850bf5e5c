#!/usr/bin/env bash
# Heating at 100 W from 20 °C: the temperatures the program writes back into the forearm
# movie, tick after tick, until they settle at 62 °C.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

EXPECTED="24 27 30 33 35 37 39 41 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62"

heating_case() {
    new_dir run
    forearm_movie "$CASE_DIR/avantbras.qml" 100
    plain_movie "$CASE_DIR/menu_panel2.qml" 320 720 "#d8d8d8"
    cp "$DATA/c1.crb" "$DATA/c2.crb" "$CASE_DIR/"
    start_noci
    wait_log 20 "E2E-T 62"
    # Once there it stays: no other value is written in the next second (10 ticks).
    sleep 1
    local got
    got=$(logged T | tr '\n' ' ')
    got=${got% }
    [ "$got" = "$EXPECTED" ] || fail "written temperatures: $got
expected: $EXPECTED"
    log "temperatures as expected, kept at 62"
}

main() { on_display 1024 768 heating_case; }

e2e_main main "$@"
