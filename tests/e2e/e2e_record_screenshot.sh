#!/usr/bin/env bash
# Ten seconds of recording on the shipped files, nociceptive fibre, heating at 100 W: the
# three traces are drawn and the nerve screen shows the spike train, which starts only once
# the skin is past 40 °C. Run by tools/screenshots.sh (NOCI_SCREENSHOTS_DIR set), the
# screenshot is kept as recording-1920x1080.png there.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

# The shipped forearm, made to start heating at 100 W two seconds after it is loaded (after
# the recording has started); a plain forearm doing the same if the shipped one does not
# look as expected.
heating_forearm() {
    local file=$1 timer='    Timer { interval: 2000; running: true; onTriggered: { console.log("E2E-HEAT"); puissance = "100" } }'
    if grep -q 'property string puissance' "$file" && [ "$(sed '/^[[:space:]]*$/d' "$file" | tail -n 1)" = "}" ]; then
        sed -i 's/property string puissance:.*/property string puissance: "0"/' "$file"
        awk -v t="$timer" '{ l[NR] = $0 } $0 == "}" { last = NR }
            END { for (i = 1; i <= NR; i++) { if (i == last) print t; print l[i] } }' "$file" >"$file.new"
        mv "$file.new" "$file"
        log "shipped forearm, heating from 2 s"
    else
        forearm_movie "$file" 0
        sed -i "\$i\\$timer" "$file"
        log "test forearm (the shipped one has no puissance property), heating from 2 s"
    fi
}

record_case() {
    new_dir run
    cp -r "$DATA/." "$CASE_DIR/"
    heating_forearm "$CASE_DIR/avantbras.qml"
    start_noci
    wait_drawn
    local cleared=$SHOT s before=()
    for s in E T N; do before+=("$(pen_count "$cleared" $s)"); done
    key Return
    # Whether the recording began before the heating, which the check of the spikes' start
    # needs; on a slow machine it may not have.
    local early=1
    grep -q E2E-HEAT "$CASE_DIR/stderr.log" && early=0
    wait_log 10 E2E-HEAT
    sleep 10
    shot recording
    [ -n "${NOCI_SCREENSHOTS_DIR:-}" ] && cp "$SHOT" "$NOCI_SCREENSHOTS_DIR/recording-${E2E_W}x$E2E_H.png"

    local i=0 n
    for s in E T N; do
        n=$(pen_count "$SHOT" $s)
        [ "$n" -gt $((before[i] + 300)) ] || fail "no trace on screen $s (${before[i]} then $n pen pixels)"
        i=$((i + 1))
    done
    # Spikes: teal strokes from the baseline (3/4 of the height) up to 1/4; the middle row
    # of the nerve screen holds nothing else.
    local spikes
    spikes=$(convert "$SHOT" -crop "${N_W}x1+$N_X+$((N_Y + N_H / 2))" +repage -depth 8 txt:- |
        awk -v c="$TEAL" 'NR > 1 { split($1, p, "[,:]"); for (i = 2; i <= NF; i++) if (toupper($i) == c) printf "%s ", p[1] }')
    read -r -a spikes <<<"$spikes"
    [ "${#spikes[@]}" -ge 50 ] || fail "${#spikes[@]} spikes on the nerve screen after 8 s above 41 °C"
    # The full height of a stroke is teal, from the baseline to the top row.
    local x=${spikes[${#spikes[@]} / 2]}
    n=$(count "$SHOT" "1x$((N_H * 3 / 4 - N_H / 4 + 1))+$((N_X + x))+$((N_Y + N_H / 4))" "$TEAL")
    [ "$n" -ge $((N_H / 2)) ] || fail "the spike at column $x is $n px high, not $((N_H / 2))"
    # Silent up to 40 °C: seven ticks of heating (24..39 °C) after the start, 8 px each.
    if [ $early -eq 1 ]; then
        [ "${spikes[0]}" -gt 64 ] || fail "a spike at column ${spikes[0]}, before the skin reached 41 °C"
    else
        log "the heating began before the recording: the spikes' start is not checked"
    fi
    log "${#spikes[@]} spikes, the first at column ${spikes[0]}"
}

main() { on_display 1920 1080 record_case; }

e2e_main main "$@"
