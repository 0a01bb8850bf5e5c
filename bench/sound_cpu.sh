#!/usr/bin/env bash
# CPU of the whole program while recording, with the sound on and off in turn, in one run: the
# shipped movies at 100 W on the nociceptive fibre (about 28 clicks a second once at 62 °C),
# a PulseAudio server of the script's own with a null sink, a 1920x1080 Xvfb. See README.md.
#   bench/sound_cpu.sh [BUILD_DIR]        (default: build/ at the top of the tree)
# Environment: NOCI_SOUND_PHASES (8: on, off, on, ...), NOCI_SOUND_SECONDS (20 a phase),
# NOCI_SOUND_RATE (a constant firing rate instead of the shipped curve), NOCI_SOUND_THREADS=1
# (each thread's CPU at the end).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
build=$(cd "$build" && pwd)
prog=$build/src/app/nociception
[ -x "$prog" ] || { echo "sound_cpu.sh: no program at $prog" >&2; exit 1; }
if [ -z "${NOCI_MEASURE_UNDER_X:-}" ]; then
    exec env NOCI_MEASURE_UNDER_X=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build"
fi

phases=${NOCI_SOUND_PHASES:-8}
seconds=${NOCI_SOUND_SECONDS:-20}
period_ms=$(((seconds + 2) * 1000))
hz=$(getconf CLK_TCK)
work=$(mktemp -d /tmp/noci-sound-cpu.XXXXXX)
pid=
pa_pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$pa_pid" ] && kill "$pa_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

pa=$work/pulse
mkdir -p "$pa/home" "$pa/run" "$pa/state" "$work/config" "$work/xdg"
chmod 700 "$pa" "$pa/home" "$pa/run" "$pa/state" "$work/xdg"
pa_env() {
    env HOME="$pa/home" XDG_CONFIG_HOME="$pa/home/.config" PULSE_RUNTIME_PATH="$pa/run" \
        PULSE_STATE_PATH="$pa/state" "$@"
}
pa_env pulseaudio -n --daemonize=yes --exit-idle-time=-1 --system=false --use-pid-file=yes \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$pa/native" \
    -L "module-null-sink sink_name=noci_null rate=48000 channels=2" >"$work/pulse.log" 2>&1 ||
    { cat "$work/pulse.log" >&2; exit 1; }
pa_pid=$(cat "$pa/run/pid")
export PULSE_SERVER=unix:$pa/native

# Puts a block of QML just before the closing brace of the movie's root item.
inject() {
    local file=$1 block=$2 last
    last=$(grep -n '^}' "$file" | tail -n 1 | cut -d: -f1)
    { head -n $((last - 1)) "$file"; printf '%s\n' "$block"; tail -n +"$last" "$file"; } >"$file.new"
    mv "$file.new" "$file"
}
dir=$work/data
cp -r "$top/data" "$dir"
if [ -n "${NOCI_SOUND_RATE:-}" ]; then # a curve that fires at this rate at every temperature
    for ((i = 0; i <= 100; i++)); do echo "$NOCI_SOUND_RATE"; done >"$dir/c1.crb"
fi
inject "$dir/avantbras.qml" '    Timer { interval: 500; running: true; onTriggered: parent.puissance = "100" }'
inject "$dir/menu_panel2.qml" "    Item {
        id: nociSoundBench
        Timer { interval: 1000; running: true; onTriggered: nociSoundBench.parent.fsCommand(\"startrecord\", \"\") }
        Timer {
            id: nociPhases
            property int n: 0
            interval: $period_ms; repeat: true
            onTriggered: { nociSoundBench.parent.fsCommand(\"son\", \"\"); n++; console.log(\"NOCI_PHASE \" + n) }
        }
        Timer { interval: 6000; running: true; onTriggered: { console.log(\"NOCI_PHASE 0\"); nociPhases.start() } }
    }"

log=$work/program.log
(cd "$dir" && exec env XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/xdg" "$prog") >"$log" 2>&1 &
pid=$!

. "$top/bench/proc.sh"
wait_phase() {
    local deadline=$((SECONDS + seconds + 30))
    until grep -q "NOCI_PHASE $1\$" "$log"; do
        kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
        [ $SECONDS -lt $deadline ] || { echo "sound_cpu.sh: no phase $1" >&2; cat "$log" >&2; exit 1; }
        sleep 0.05
    done
}

printf '| phase | sound | program %% of a core | the same from run time | sound server %% | sink inputs |\n|---|---|---|---|---|---|\n'
on_sum=0 off_sum=0 on_n=0 off_n=0 pa_on=0 pa_off=0 ns_on=0 ns_off=0
for ((k = 0; k < phases; k++)); do
    wait_phase $k
    sleep 1
    thread_ns "$pid" "$work/ns0"
    a=$(cpu_ticks "$pid") pa0=$(cpu_ticks "$pa_pid") t0=$EPOCHREALTIME
    sleep $((seconds / 2))
    inputs=$(pa_env pactl list short sink-inputs | grep -c . || true)
    sleep $((seconds - seconds / 2))
    b=$(cpu_ticks "$pid") pa1=$(cpu_ticks "$pa_pid") t1=$EPOCHREALTIME
    thread_ns "$pid" "$work/ns1"
    ns=$(ns_between "$work/ns0" "$work/ns1")
    read -r p q r < <(awk -v a="$a" -v b="$b" -v c="$pa0" -v d="$pa1" -v hz="$hz" -v ns="$ns" -v t0="${t0/,/.}" -v t1="${t1/,/.}" \
        'BEGIN { s = t1 - t0; printf "%.3f %.3f %.3f\n", 100 * (b - a) / hz / s, 100 * (d - c) / hz / s, 100 * ns / 1e9 / s }')
    if ((k % 2 == 0)); then
        sound=on on_sum=$(awk -v x="$on_sum" -v y="$p" 'BEGIN { print x + y }') on_n=$((on_n + 1))
        pa_on=$(awk -v x="$pa_on" -v y="$q" 'BEGIN { print x + y }')
        ns_on=$(awk -v x="$ns_on" -v y="$r" 'BEGIN { print x + y }')
    else
        sound=off off_sum=$(awk -v x="$off_sum" -v y="$p" 'BEGIN { print x + y }') off_n=$((off_n + 1))
        pa_off=$(awk -v x="$pa_off" -v y="$q" 'BEGIN { print x + y }')
        ns_off=$(awk -v x="$ns_off" -v y="$r" 'BEGIN { print x + y }')
    fi
    printf '| %d | %s | %s | %s | %s | %s |\n' "$k" "$sound" "$p" "$r" "$q" "$inputs"
done
awk -v a="$on_sum" -v n="$on_n" -v b="$off_sum" -v m="$off_n" -v c="$pa_on" -v d="$pa_off" -v e="$ns_on" -v f="$ns_off" 'BEGIN {
    printf "\nmean: program %.3f %% with the sound on, %.3f %% off: the sound adds %.3f %% of one core\n", a / n, b / m, a / n - b / m
    printf "from the run time of the threads: %.3f %% on, %.3f %% off: the sound adds %.3f %%\n", e / n, f / m, e / n - f / m
    printf "sound server: %.3f %% on, %.3f %% off\n", c / n, d / m }'
if [ -n "${NOCI_SOUND_THREADS:-}" ]; then # each thread's clock ticks and context switches
    for t in /proc/"$pid"/task/*; do
        echo "$(cat "$t/comm") $(awk '{ print $14 + $15 }' "$t/stat") $(grep ctxt "$t/status" | tr '\n' ' ')"
    done
fi
grep -v NOCI_PHASE "$log" | head -n 5 >&2 || true
