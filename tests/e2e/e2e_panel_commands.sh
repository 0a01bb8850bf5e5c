#!/usr/bin/env bash
# The commands a panel movie sends (fsCommand), one per click on a panel written for the
# test: the recording commands, the timebases, the fibres, the two viewers, whose own
# movies then send showschema, showphoto and quitter, and the sound.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

HELP="#C040A0"
LIMITS="#40A0C0"
SCHEMA="#A0C040"
PHOTO="#C08040"

# viewer_movie FILE COLOUR COMMAND: a viewer movie that sends COMMAND when clicked.
viewer_movie() {
    plain_movie "$1" 1600 900 "$2" "
    MouseArea {
        anchors.fill: parent
        onClicked: { console.log(\"E2E-SENT $3\"); root.fsCommand(\"$3\", \"\") }
    }"
}

sent_at_least() { [ "$(logged SENT | wc -l)" -ge "$1" ]; }

SENT=0
# send COMMAND: one click on the panel, which sends its next command; it must be COMMAND.
send() {
    log "send $1"
    SENT=$((SENT + 1))
    click "$PANEL_X" "$PANEL_Y"
    wait_for 5 "the panel sending $1" sent_at_least "$SENT"
    local last
    last=$(logged SENT | tail -n 1)
    [ "$last" = "$1" ] || fail "the panel sent $last, not $1"
}

# viewer_click COMMAND: a click on the viewer's movie, which sends COMMAND.
viewer_click() {
    log "viewer click $1"
    SENT=$((SENT + 1))
    click $((E2E_W / 2)) $((E2E_H / 2))
    wait_for 5 "the viewer's movie sending $1" sent_at_least "$SENT"
}

nerve_changed() { [ "$(differing "$1" "$2" "$N_G")" -gt 0 ]; }

marks_for() { [ "$(mark_columns "$1")" = "$(expected_marks "$2")" ]; }

expect_marks() {
    wait_for 3 "time marks every $((10 * $2)) px" shot_and marks_for "$1" "$2"
}

panel_case() {
    new_dir run
    forearm_movie "$CASE_DIR/avantbras.qml" 100
    stepping_panel "$CASE_DIR/menu_panel2.qml" startrecord pauserecord pauserecord stoprecord \
        echelle4 echelle1 echelle3 echelle2 fibreIa fibreII aide limites son son
    viewer_movie "$CASE_DIR/aide.qml" "$HELP" quitter
    viewer_movie "$CASE_DIR/limites.qml" "$LIMITS" showschema
    viewer_movie "$CASE_DIR/valmor_schema.qml" "$SCHEMA" showphoto
    viewer_movie "$CASE_DIR/valmor_photo.qml" "$PHOTO" quitter
    cp "$DATA/c1.crb" "$DATA/c2.crb" "$CASE_DIR/"
    start_noci
    wait_drawn
    local cleared=$SHOT base box
    base=$(pen_count "$cleared" E)
    box=$(movie_box $((P2_X + 1)) $((P2_Y + 1)) $((P2_W - 2)) $((P2_H - 2)) 320 720)
    read -r PANEL_X PANEL_Y _ _ <<<"$box"
    PANEL_X=$((PANEL_X + 100))
    PANEL_Y=$((PANEL_Y + 300))

    send startrecord
    wait_for 5 "traces after startrecord" shot_and traces_beyond started $((base + 40))
    expect_advancing recording
    send pauserecord
    expect_frozen paused
    send pauserecord
    expect_advancing resumed
    send stoprecord
    expect_cleared stopped "$cleared"

    marks_for "$cleared" 8 || fail "time marks of the normal timebase: $(mark_columns "$cleared")"
    send echelle4
    expect_marks very-wide 16
    send echelle1
    expect_marks narrow 4
    send echelle3
    expect_marks wide 12
    send echelle2
    expect_cleared normal "$cleared"

    send fibreIa
    # Only the nerve screen's title changes.
    wait_for 3 "the somatosensory fibre's title" shot_and nerve_changed somatosensory "$cleared"
    [ "$(differing "$SHOT" "$cleared" "$T_G")" -eq 0 ] || fail "fibreIa changed the power screen"
    [ "$(differing "$SHOT" "$cleared" "$E_G")" -eq 0 ] || fail "fibreIa changed the temperature screen"
    send fibreII
    expect_cleared nociceptive "$cleared"

    send aide
    wait_for 10 "the help viewer" shot_and covered help "$HELP" 85
    viewer_click quitter
    wait_for 5 "the help closed" shot_and absent help-closed "$HELP"
    same_screens "$SHOT" "$cleared" || fail "the screens changed behind the help"

    send limites
    wait_for 10 "the limits viewer" shot_and covered limits "$LIMITS" 85
    viewer_click showschema
    wait_for 5 "the schema in the viewer" shot_and covered schema "$SCHEMA" 85
    absent "$SHOT" "$LIMITS" || fail "the limits movie still shows with the schema"
    viewer_click showphoto
    wait_for 5 "the photograph in the viewer" shot_and covered photo "$PHOTO" 85
    viewer_click quitter
    wait_for 5 "the viewer closed" shot_and absent viewer-closed "$PHOTO"
    same_screens "$SHOT" "$cleared" || fail "the screens changed behind the viewer"

    # The sound's choice is the program's one stored preference.
    local conf=$E2E_WORK/config/Nociception/Nociception.conf
    send son
    wait_for 3 "the sound off, stored" grep -qx "son=false" "$conf"
    send son
    wait_for 3 "the sound on again, stored" grep -qx "son=true" "$conf"
    shot after-sound
    same_screens "$SHOT" "$cleared" || fail "the sound's item changed the screens"
    alive || fail "the program ended"
    log "all the panel's and viewers' commands work"
}

main() { on_display 1920 1080 panel_case; }

e2e_main main "$@"
