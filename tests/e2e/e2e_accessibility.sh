#!/usr/bin/env bash
# The program as a screen reader sees it, through at-spi on a private session bus: the panel's
# buttons and the three screens with their readings, and panel buttons pressed through at-spi's
# action interface (atspi_check.py, with Debian's python3 and pyatspi). Skips only when the
# buses cannot start.
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PYTHON=/usr/bin/python3
LAUNCHER=/usr/libexec/at-spi-bus-launcher
SKIP=77

# The servers this case started, ended by PID when it ends.
BUS_PIDS=()
end_buses() {
    local pid
    for pid in "${BUS_PIDS[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${BUS_PIDS[@]}"; do
        local deadline=$((SECONDS + 5))
        while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
    done
    BUS_PIDS=()
}

# skip WHY: ends the test as skipped (the case tells the outer run through a file).
skip() {
    echo "[$E2E_NAME] SKIPPED: $*" >&2
    end_buses
    [ -n "${E2E_WORK:-}" ] && echo "$*" >"$E2E_WORK/.skipped"
    exit $SKIP
}

# The PID of a bus name's owner on the bus at ADDRESS.
owner_pid() {
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" 2>/dev/null | awk '/uint32/ { print $2 }'
}

a11y_address() {
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        2>/dev/null | tr -d ' '
}

start_buses() {
    local out
    out=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) ||
        skip "dbus-daemon --session did not start"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
    BUS_PIDS+=("$(sed -n 2p <<<"$out")")
    log "session bus $DBUS_SESSION_BUS_ADDRESS (pid ${BUS_PIDS[0]})"
    "$LAUNCHER" --launch-immediately >"$CASE_DIR/launcher.log" 2>&1 &
    BUS_PIDS+=("$!")
    local deadline=$((SECONDS + 20)) address=""
    while [ $SECONDS -lt $deadline ]; do
        address=$(a11y_address)
        [ -n "$address" ] && break
        kill -0 "${BUS_PIDS[1]}" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$address" ] || skip "the accessibility bus did not start: $(tr '\n' ' ' <"$CASE_DIR/launcher.log")"
    A11Y_ADDRESS=$address
    # The accessibility bus's own daemon, the launcher's child.
    local child
    for child in $(pgrep -P "${BUS_PIDS[1]}"); do BUS_PIDS+=("$child"); done
    log "accessibility bus $A11Y_ADDRESS"
}

a11y_case() {
    new_dir run
    cp "$DATA"/*.qml "$DATA"/*.crb "$CASE_DIR/"
    mkdir -p "$E2E_WORK/xdg"
    chmod 700 "$E2E_WORK/xdg"
    export XDG_RUNTIME_DIR="$E2E_WORK/xdg"
    trap 'rc=$?; stop_noci; end_buses; exit $rc' EXIT
    start_buses
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
    start_noci
    wait_drawn
    local rc=0
    "$PYTHON" "$(dirname "$E2E_SCRIPT")/atspi_check.py" >"$CASE_DIR/atspi.log" 2>&1 || rc=$?
    cat "$CASE_DIR/atspi.log" >&2
    # The registry, started by the accessibility bus when the check asked for the desktop.
    local registry
    registry=$(owner_pid "$A11Y_ADDRESS" org.a11y.atspi.Registry)
    [ -n "$registry" ] && BUS_PIDS=("$registry" "${BUS_PIDS[@]}")
    [ $rc -eq 0 ] || fail "the accessibility check failed (exit code $rc)"
    alive || fail "the program ended during the check"
    log "the tree, the screens' readings and the buttons pressed through at-spi"
}

main() {
    if ! [ -x "$PYTHON" ] || ! "$PYTHON" -c 'import pyatspi' 2>/dev/null; then skip "no python3-pyatspi"; fi
    [ -x "$LAUNCHER" ] || skip "no at-spi-bus-launcher (at-spi2-core)"
    command -v dbus-daemon >/dev/null || skip "no dbus-daemon"
    local rc=0
    (on_display 1920 1080 a11y_case) || rc=$?
    [ -e "$E2E_WORK/.skipped" ] && exit $SKIP
    [ $rc -eq 0 ] || exit "$rc"
}

e2e_main main "$@"
