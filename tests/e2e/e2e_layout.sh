#!/usr/bin/env bash
# The main window's layout at two screen sizes: the forearm and panel movies in their
# players (scaled to fit and centred) and the three screens above the forearm, all where
# the layout formulas put them.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

FOREARM="#3050D0"
PANEL="#30B050"

# check_screen NAME GEOMETRY-VARS PEN MIN_PEN: a black screen with its pen's graticule and
# labels, exactly inside its rectangle.
check_screen() {
    local name=$1 pen=$2 min_pen=$3
    local x y w h
    eval "x=\$${name}_X y=\$${name}_Y w=\$${name}_W h=\$${name}_H"
    local g="${w}x$h+$x+$y" n
    n=$(count "$SHOT" "$g" "$BLACK")
    [ "$n" -ge $((w * h * 85 / 100)) ] || fail "screen $name ($g): only $n black pixels"
    n=$(count "$SHOT" "$g" "$pen")
    [ "$n" -ge "$min_pen" ] || fail "screen $name ($g): $n pixels of its pen $pen, expected >= $min_pen"
    # Its own top row and right column are background; the lines around it are not.
    n=$(count "$SHOT" "${w}x1+$x+$y" "$BLACK")
    [ "$n" -eq "$w" ] || fail "screen $name: its top row (y $y) has $n black pixels of $w"
    n=$(count "$SHOT" "1x$h+$((x + w - 1))+$y" "$BLACK")
    [ "$n" -eq "$h" ] || fail "screen $name: its right column (x $((x + w - 1))) has $n black pixels of $h"
    local line
    for line in "${w}x1+$x+$((y - 1))" "${w}x1+$x+$((y + h))" "1x$h+$((x - 1))+$y" "1x$h+$((x + w))+$y"; do
        n=$(count "$SHOT" "$line" "$BLACK")
        [ "$n" -eq 0 ] || fail "screen $name: $n black pixels just outside it, on $line"
    done
}

# check_frame NAME: the panel's 1-px raised frame (light at the top and left, dark at the
# bottom and right, where on the display) lies exactly on its rectangle.
check_frame() {
    local name=$1 x y w h
    eval "x=\$${name}_X y=\$${name}_Y w=\$${name}_W h=\$${name}_H"
    local light dark bg n
    light=$(hex_of "$(pixel "$SHOT" "$x" $((y + h / 2)))")
    dark=$(hex_of "$(pixel "$SHOT" $((P1_W - 1)) $((P1_Y + P1_H / 2)))")
    bg=$(hex_of "$(pixel "$SHOT" $((P1_W + 0)) $((P1_Y + P1_H / 2)))")
    if [ "$light" = "$bg" ] || [ "$dark" = "$bg" ] || [ "$light" = "$dark" ]; then
        fail "$name: no raised frame (light $light, dark $dark, background $bg)"
    fi
    local line
    for line in "$((w - 2))x1+$((x + 1))+$y:$light" "1x$((h - 2))+$x+$((y + 1)):$light" \
        "$((w - 2))x1+$((x + 1))+$((y + h - 1)):$dark" "1x$((h - 2))+$((x + w - 1))+$((y + 1)):$dark"; do
        local g=${line%:*} c=${line##*:} gx gy
        gx=${g#*+} gy=${gx#*+} gx=${gx%+*}
        if [ "$gx" -ge "$E2E_W" ] || [ "$gy" -ge "$E2E_H" ]; then continue; fi
        n=$(count "$SHOT" "$g" "$c")
        [ "$n" -eq "$(area "$g")" ] || fail "$name: its frame line $g has $n of $(area "$g") pixels $c"
    done
    # Just outside: the row above and the column on the left.
    for line in "$((w - 2))x1+$((x + 1))+$((y - 1))" "1x$((h - 2))+$((x - 1))+$((y + 1))"; do
        if [ "${line##*+}" -lt 0 ] || [ "$(echo "$line" | cut -d+ -f2)" -lt 0 ]; then continue; fi
        n=$(count "$SHOT" "$line" "$light")
        [ "$n" -eq 0 ] || fail "$name: $n frame pixels just outside it, on $line"
    done
}

layout_case() {
    new_dir run
    plain_movie "$CASE_DIR/avantbras.qml" 1200 300 "$FOREARM" '
    property string temperature: "20"
    property string puissance: "0"'
    plain_movie "$CASE_DIR/menu_panel2.qml" 100 400 "$PANEL"
    cp "$DATA/c1.crb" "$DATA/c2.crb" "$CASE_DIR/"
    start_noci
    wait_drawn
    local geometry
    geometry=$(xdotool getwindowgeometry "$NOCI_WIN" | tr -s ' ' | tr '\n' ' ')
    case "$geometry" in
    *"Position: 0,0 "*"Geometry: ${E2E_W}x$E2E_H"*) ;;
    *) fail "the main window does not fill the screen: $geometry" ;;
    esac

    check_screen N "$TEAL" 40
    check_screen T "$YELLOW" 300
    check_screen E "$RED" 300

    check_frame P1
    check_frame P2

    local box
    box=$(movie_box 1 $((P1_Y + 1)) $((P1_W - 2)) $((P1_H - 2)) 1200 300)
    # shellcheck disable=SC2086
    expect_fill "$SHOT" "$FOREARM" $box "forearm stage"
    box=$(movie_box $((P2_X + 1)) $((P2_Y + 1)) $((P2_W - 2)) $((P2_H - 2)) 100 400)
    # shellcheck disable=SC2086
    expect_fill "$SHOT" "$PANEL" $box "panel stage"
    log "layout as expected"
}

main() {
    on_display 1920 1080 layout_case
    on_display 1024 768 layout_case
}

e2e_main main "$@"
