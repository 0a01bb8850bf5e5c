#!/usr/bin/env bash
# "quitter" from the panel ends the program by itself, with exit code 0.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

quit_case() {
    new_dir run
    forearm_movie "$CASE_DIR/avantbras.qml" 0
    plain_movie "$CASE_DIR/menu_panel2.qml" 320 720 "#d8d8d8" '
    Timer {
        interval: 1000
        running: true
        onTriggered: { console.log("E2E-SENT quitter"); root.fsCommand("quitter", "") }
    }'
    cp "$DATA/c1.crb" "$DATA/c2.crb" "$CASE_DIR/"
    start_noci
    wait_log 10 "E2E-SENT quitter"
    wait_exit 5 || fail "the program still runs 5 s after quitter"
    [ "$NOCI_RC" -eq 0 ] || fail "exit code $NOCI_RC after quitter"
    log "ended with exit code 0"
}

main() { on_display 1024 768 quit_case; }

e2e_main main "$@"
