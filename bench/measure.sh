#!/usr/bin/env bash
# Whole-process figures of the real program on a 1920x1080 X server: warm start-up, peak
# memory while recording, CPU idle and CPU while recording. See README.md beside this file.
#   bench/measure.sh [BUILD_DIR]        (default: build/ at the top of the tree)
# Environment: NOCI_IDLE_SECONDS (30), NOCI_RECORD_SECONDS (300), NOCI_STARTUP_RUNS (5),
# NOCI_MEASURE_SHOT (a PNG path: a screenshot at the end of the recording run).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
build=$(cd "$build" && pwd)
prog=$build/src/app/nociception
[ -x "$prog" ] || { echo "measure.sh: no program at $prog" >&2; exit 1; }

# One X server for every run, so that its start-up is not counted.
if [ -z "${NOCI_MEASURE_UNDER_X:-}" ]; then
    exec env NOCI_MEASURE_UNDER_X=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build"
fi

idle_seconds=${NOCI_IDLE_SECONDS:-30}
record_seconds=${NOCI_RECORD_SECONDS:-300}
startup_runs=${NOCI_STARTUP_RUNS:-5}
settle_seconds=5
hz=$(getconf CLK_TCK)

work=$(mktemp -d /tmp/noci-measure.XXXXXX)
running=() # started and not yet waited for
forget() {
    local keep=() p
    for p in "${running[@]}"; do
        [ "$p" = "$1" ] || keep+=("$p")
    done
    running=("${keep[@]}")
}
cleanup() {
    local p
    for p in "${running[@]}"; do
        kill "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

xserver_pid=
display_number=${DISPLAY#*:}
display_number=${display_number%%.*}
if [ -r "/tmp/.X${display_number}-lock" ]; then
    xserver_pid=$(tr -d ' \n' <"/tmp/.X${display_number}-lock")
fi

now_ms() {
    local t=${EPOCHREALTIME/,/.}
    echo $(( ${t%.*} * 1000 + 10#${t#*.} / 1000 ))
}

# Puts a block of QML just before the closing brace of the movie's root item.
inject() {
    local file=$1 block=$2 last
    last=$(grep -n '^}' "$file" | tail -n 1 | cut -d: -f1)
    [ -n "$last" ] || { echo "measure.sh: no root closing brace in $file" >&2; exit 1; }
    { head -n $((last - 1)) "$file"; printf '%s\n' "$block"; tail -n +"$last" "$file"; } >"$file.new"
    mv "$file.new" "$file"
}

frame_hook() {
    cat <<EOF
    Item {
        id: nociMeasureFrame
        property bool logged: false
        Connections {
            target: nociMeasureFrame.Window.window
            function onAfterRendering() {
                if (nociMeasureFrame.logged)
                    return
                nociMeasureFrame.logged = true
                console.log("NOCI_FIRST_FRAME $1 " + Date.now())
            }
        }
    }
EOF
}

record_hook() {
    cat <<'EOF'
    Item {
        id: nociMeasureRecord
        Timer {
            interval: 1000
            running: true
            onTriggered: {
                nociMeasureRecord.parent.fsCommand("startrecord", "")
                console.log("NOCI_RECORDING " + Date.now())
            }
        }
    }
EOF
}

power_hook() {
    cat <<'EOF'
    Item {
        id: nociMeasurePower
        Timer {
            interval: 500
            running: true
            onTriggered: nociMeasurePower.parent.puissance = "100"
        }
        Timer {
            interval: 15000
            running: true
            onTriggered: console.log("NOCI_TEMPERATURE " + nociMeasurePower.parent.temperature)
        }
    }
EOF
}

workdir() {
    local dir=$work/$1
    rm -rf "$dir"
    cp -r "$top/data" "$dir"
    echo "$dir"
}

pid=
launch() { # dir log
    (cd "$1" && exec "$prog") >"$2" 2>&1 &
    pid=$!
    running+=("$pid")
}

stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    forget "$pid"
}

alive() {
    kill -0 "$pid" 2>/dev/null || { echo "measure.sh: the program stopped; its output:" >&2; cat "$1" >&2; exit 1; }
}

wait_for() { # log pattern count timeout_s
    local deadline=$(( $(now_ms) + $4 * 1000 )) n
    while n=$(grep -c "$2" "$1" 2>/dev/null || true); [ "${n:-0}" -lt "$3" ]; do
        alive "$1"
        if [ "$(now_ms)" -gt "$deadline" ]; then
            echo "measure.sh: no '$2' within $4 s; the program's output:" >&2
            cat "$1" >&2
            exit 1
        fi
        sleep 0.02
    done
}

cpu_ticks() { # utime + stime of the whole process, in clock ticks
    local stat rest
    stat=$(<"/proc/$1/stat")
    rest=${stat##*) }
    read -r -a f <<<"$rest"
    echo $(( f[11] + f[12] ))
}

status_kb() { # pid field
    awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"
}

percent() { # ticks seconds
    awk -v t="$1" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

rows=()
row() { rows+=("$(printf '| %-48s | %14s | %8s |' "$1" "$2" "$3")"); }

# Warm start-up, two marks per run, both from just before the shell forks the program:
# - on screen: the first poll of the X screen that shows the program's settled window (every
#   pixel that is still at rest 3 s and 4 s after a start), movies included;
# - in the movies: the later of the two players' first afterRendering (the scene drawn into the
#   player's image, before the window copies it to the screen).
# The reference run is also the warm-up; the figure is the median of the runs after it.
dir=$(workdir startup)
inject "$dir/avantbras.qml" "$(frame_hook avantbras)"
inject "$dir/menu_panel2.qml" "$(frame_hook menu_panel2)"
probe=
if cc -O2 -o "$work/screenprobe" "$top/bench/screenprobe.c" -lX11 2>"$work/probe-build.log"; then
    probe=$work/screenprobe
else
    echo "measure.sh: cannot build the screen probe (libx11-dev?); on-screen start-up skipped" >&2
fi
log=$work/startup-0.log
launch "$dir" "$log"
wait_for "$log" NOCI_FIRST_FRAME 2 30
if [ -n "$probe" ]; then
    sleep 3
    "$probe" capture "$work/ref1"
    sleep 1
    "$probe" capture "$work/ref2"
fi
stop
screen_samples=()
movie_samples=()
for run in $(seq 1 "$startup_runs"); do
    log=$work/startup-$run.log
    if [ -n "$probe" ]; then
        "$probe" wait "$work/ref1" "$work/ref2" 30000 >"$work/probe.out" &
        probe_pid=$!
        running+=("$probe_pid")
        sleep 0.3
    fi
    t0=$(now_ms)
    launch "$dir" "$log"
    screen=?
    if [ -n "$probe" ]; then
        probe_ok=0
        wait "$probe_pid" || probe_ok=$?
        forget "$probe_pid"
        [ "$probe_ok" -eq 0 ] || { echo "measure.sh: the screen never showed the settled window" >&2; exit 1; }
        screen=$(( $(<"$work/probe.out") - t0 ))
        screen_samples+=("$screen")
    fi
    wait_for "$log" NOCI_FIRST_FRAME 2 30
    stop
    forearm=$(grep -o 'NOCI_FIRST_FRAME avantbras [0-9]*' "$log" | awk '{ print $3 }')
    panel=$(grep -o 'NOCI_FIRST_FRAME menu_panel2 [0-9]*' "$log" | awk '{ print $3 }')
    movie_samples+=($(( (forearm > panel ? forearm : panel) - t0 )))
    echo "start-up run $run: screen $screen ms, forearm $(( forearm - t0 )) ms, panel $(( panel - t0 )) ms" >&2
done
spread() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s-%s", lo, hi }'; }
if [ -n "$probe" ]; then
    row "warm start-up to the window on screen (median)" "$(printf '%s\n' "${screen_samples[@]}" | median) ms" "150 ms"
    row "  range over ${startup_runs} runs" "$(spread "${screen_samples[@]}") ms" "-"
fi
movie_budget="150 ms"
[ -n "$probe" ] && movie_budget="-"
row "warm start-up to both movies' first render" "$(printf '%s\n' "${movie_samples[@]}" | median) ms" "$movie_budget"
row "  range over ${startup_runs} runs" "$(spread "${movie_samples[@]}") ms" "-"

# Idle: the shipped movies, no recording.
dir=$(workdir idle)
log=$work/idle.log
launch "$dir" "$log"
sleep "$settle_seconds"
alive "$log"
c0=$(cpu_ticks "$pid")
x0=${xserver_pid:+$(cpu_ticks "$xserver_pid")}
sleep "$idle_seconds"
alive "$log"
c1=$(cpu_ticks "$pid")
x1=${xserver_pid:+$(cpu_ticks "$xserver_pid")}
idle_hwm=$(status_kb "$pid" VmHWM)
stop
row "CPU idle, ${idle_seconds} s wall (% of one core)" "$(percent $((c1 - c0)) "$idle_seconds") %" "1.5 %"
[ -n "$xserver_pid" ] && row "  X server meanwhile (for information)" "$(percent $((x1 - x0)) "$idle_seconds") %" "-"
row "  peak resident memory idle (VmHWM)" "$((idle_hwm / 1024)) MB" "-"

# Recording: the panel starts it 1 s after it is loaded, the forearm is set to 100 W.
dir=$(workdir recording)
inject "$dir/menu_panel2.qml" "$(record_hook)"
inject "$dir/avantbras.qml" "$(power_hook)"
log=$work/recording.log
launch "$dir" "$log"
wait_for "$log" NOCI_RECORDING 1 30
sleep 20
alive "$log"
hwm20=$(status_kb "$pid" VmHWM)
c0=$(cpu_ticks "$pid")
x0=${xserver_pid:+$(cpu_ticks "$xserver_pid")}
t0=$(now_ms)
sleep "$record_seconds"
alive "$log"
c1=$(cpu_ticks "$pid")
x1=${xserver_pid:+$(cpu_ticks "$xserver_pid")}
t1=$(now_ms)
hwm_end=$(status_kb "$pid" VmHWM)
rss_end=$(status_kb "$pid" VmRSS)
if [ -n "${NOCI_MEASURE_SHOT:-}" ]; then
    import -window root "$NOCI_MEASURE_SHOT" || true
fi
stop
wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1000 }')
temperature=$(grep -o 'NOCI_TEMPERATURE [0-9]*' "$log" | awk '{ print $2 }' || true)
row "peak resident memory, 20 s recording (VmHWM)" "$((hwm20 / 1024)) MB" "80 MB"
row "CPU recording, ${record_seconds} s wall (% of one core)" "$(percent $((c1 - c0)) "$wall") %" "3 %"
row "  process CPU time in that window" "$(awk -v t=$((c1 - c0)) -v hz="$hz" 'BEGIN { printf "%.2f s", t / hz }')" "-"
[ -n "$xserver_pid" ] && row "  X server meanwhile (for information)" "$(percent $((x1 - x0)) "$wall") %" "-"
row "  VmHWM / VmRSS at the end of the window" "$((hwm_end / 1024)) / $((rss_end / 1024)) MB" "-"
row "  skin temperature after 15 s at 100 W" "${temperature:-?} °C" "-"

echo
echo "program: $prog"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(date -u +%Y-%m-%d)"
printf '| %-48s | %14s | %8s |\n' measure figure budget
printf '|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..50})" "$(printf -- '-%.0s' {1..16})" "$(printf -- '-%.0s' {1..10})"
printf '%s\n' "${rows[@]}"
