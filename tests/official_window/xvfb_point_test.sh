#!/usr/bin/env bash
# geodatum-official installed into a throw-away prefix and started under a real X server (run by
# xvfb-run): the point is typed with real key events, Enter converts it, Alt+C copies the line,
# and the line must be what the installed geodatum-convert writes for the same point, with GDAL
# never loaded.
# Usage: xvfb_point_test.sh CMAKE BUILD_DIR CLIPBOARD_TEXT
set -euo pipefail
cmake_command="$1"
build="$2"
clipboard_text="$3"
fail() {
    echo "xvfb_point_test: $*" >&2
    exit 1
}
# Missing tools fail the test: a test that skips silently would pass without testing anything.
command -v xdotool >/dev/null || fail "xdotool is missing (scripts/lib.sh installs it)"
[ -n "${DISPLAY:-}" ] || fail "no X display: run under xvfb-run"

root="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$root"
}
trap cleanup EXIT
"$cmake_command" --install "$build" --prefix "$root/usr" >/dev/null
program="$root/usr/bin/geodatum-official"
[ -x "$program" ] || fail "geodatum-official was not installed"

# A first run (no settings) in English, on the X server.
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" LC_ALL=C LANG=C QT_QPA_PLATFORM=xcb
unset LANGUAGE
mkdir -p "$HOME"
"$program" &
pid=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --class geodatum-official | head -1)" ||
    fail "the window did not appear"
xdotool windowfocus --sync "$window"
# The point field has the focus at start: the keys go there.
xdotool type --delay 30 -- "-23.55 -46.63"
xdotool key Return
# The operations are made off the GUI thread: copy once the result is there.
line=""
for _ in $(seq 1 50); do
    sleep 0.2
    xdotool key alt+c
    line="$("$clipboard_text" 2>/dev/null)" && break
done
[ -n "$line" ] || fail "nothing was copied"
# GDAL is the layers' module's alone, opened for a GIS dataset: a point never maps it.
if grep -q libgdal "/proc/$pid/maps"; then fail "GDAL is loaded without a GIS dataset"; fi

printf -- '-23.55 -46.63\n' >"$root/in.txt"
"$root/usr/bin/geodatum-convert" -q --from SAD69 --to SIRGAS2000 "$root/in.txt" "$root/out.txt"
expected="$(cat "$root/out.txt")"
[ "$line" = "$expected" ] || fail "copied '$line', the command wrote '$expected'"
echo "xvfb_point_test: the window copied '$line', as the command writes it"
