#!/usr/bin/env bash
# F11 pressed in a live window (a real X key event under a virtual X server, not an SDL event
# made up in the test) switches to fullscreen, which is kept in the window's own setting.
# Usage: window_keys_test.sh PLAYER. Skips (77) without xvfb-run or xdotool.
set -euo pipefail
player=$1
for tool in xvfb-run xdotool sqlite3; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A sanitizer build's leak check stays off here: a real window's GL and X libraries (Mesa's
# drivers, loaded and unloaded at run time, libdbus) leak at exit, outside our code; the
# headless tests check ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cat >"$dir/press.sh" <<'INNER'
set -eu
# A window run paces frames to the display: 600 frames are about ten seconds to press in.
"$1" --scene Menu --frames 600 --store "$2" --size 640x360 --quiet &
game=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --class marbles | head -1)
# No window manager: the key goes to the window under the pointer.
xdotool mousemove --window "$window" 20 20
xdotool key F11
wait "$game"
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$dir/press.sh" "$player" "$dir/store.db"
got=$(sqlite3 "$dir/store.db" "select value from ints where key = 'engine/window/fullscreen'")
[ "$got" = 1 ] || { echo "after F11 the kept fullscreen setting is '$got', not 1"; exit 1; }
echo "F11 switched the window to fullscreen and the setting was kept"
