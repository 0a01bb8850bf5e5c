#!/usr/bin/env bash
# Without a display the program says so in one French line and exits with 1.
# $1 = the nociception binary.
set -euo pipefail
binary=$(readlink -f "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
expected="Nociception : aucun écran n'a été trouvé (variable DISPLAY absente)."
failures=0

# case name, then the environment's assignments, then "--" and the program's arguments.
check() {
    local name=$1
    shift
    local assignments=()
    while [ "$1" != "--" ]; do
        assignments+=("$1")
        shift
    done
    shift
    local rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${assignments[@]}" \
        "$binary" "$@" >"$dir/out" 2>"$dir/err" </dev/null || rc=$?
    if [ "$rc" -ne 1 ] || [ "$(cat "$dir/err")" != "$expected" ] || [ -s "$dir/out" ]; then
        echo "FAIL $name: exit code $rc, stderr:" >&2
        cat "$dir/err" >&2
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check "no variable at all" --
check "empty DISPLAY" DISPLAY= WAYLAND_DISPLAY= --
check "xcb named" QT_QPA_PLATFORM=xcb --
check "wayland then xcb" "QT_QPA_PLATFORM=wayland;xcb:option" --
check "-platform xcb over offscreen" QT_QPA_PLATFORM=offscreen -- -platform xcb
[ "$failures" -eq 0 ]
