#!/usr/bin/env bash
# The web build's figures (tools/web.sh bench runs this after building build/web/), one table:
#   the wasm tournament's game seconds per wall second against native's, the best of three runs
#   each (node; goal: at least 0.5x), over the whole run and over its play alone (the run less
#   the same program's start-up, timed apart with --version: node compiles the wasm and starts
#   its thread pool first), the page's transfer size (wasm + data + js, gzip; goal <= 6 MB),
#   the time from load to the menu in headless chromium, and the frame time mid-race at the
#   phone viewport there (page_bench.mjs). Needs build/default (tools/build.sh default).
set -euo pipefail
cd "$(dirname "$0")/../.."
native=build/default/app/marbles
[ -x "$native" ] || { echo "bench: build the default preset first ($native)" >&2; exit 1; }
out="$PWD/build/web-bench"
mkdir -p "$out"
game_seconds() { sed -n 's/.*frames, \([0-9.]*\) s of game time.*/\1/p' "$1"; }
once() {  # COMMAND... : wall seconds of one run, its stdout in $out/run.txt
  local start end
  start=$(date +%s.%N)
  "$@" >"$out/run.txt" 2>/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
timed() {  # COMMAND... : the best wall seconds of three runs
  local best="" t
  for _ in 1 2 3; do
    t=$(once "$@")
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}
wasm=(node --no-experimental-fetch marbles.js)
start_native=$(timed "$native" --version)
start_wasm=$(cd build/web && timed "${wasm[@]}" --version)
wall_native=$(timed "$native" --autoplay --seed 9)
game=$(game_seconds "$out/run.txt")
wall_wasm=$(cd build/web && timed "${wasm[@]}" --autoplay --seed 9)
game_wasm=$(game_seconds "$out/run.txt")
rate_native=$(echo "$game / $wall_native" | bc -l)
rate_wasm=$(echo "$game_wasm / $wall_wasm" | bc -l)
play_native=$(echo "$game / ($wall_native - $start_native)" | bc -l)
play_wasm=$(echo "$game_wasm / ($wall_wasm - $start_wasm)" | bc -l)
bytes=0
for f in marbles.wasm marbles.data marbles.js marbles.worker.js; do
  bytes=$((bytes + $(gzip -9 -c "build/web/$f" | wc -c)))
done
python3 tools/web_serve.py build/web 0 >"$out/server.txt" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$out/server.txt" ] && break; sleep 0.1; done
node bench/web/page_bench.mjs "$(head -n 1 "$out/server.txt")" "$out" >"$out/page.txt"
load=$(sed -n 's/^load-to-menu //p' "$out/page.txt")
frame=$(sed -n 's/^frame-ms //p' "$out/page.txt")
printf '%-44s %12s %14s\n' figure value goal
printf '%-44s %12.0f %14s\n' "native tournament, game s per wall s" "$rate_native" ""
printf '%-44s %12.0f %14s\n' "wasm tournament (node), game s per wall s" "$rate_wasm" ""
printf '%-44s %12.2f %14s\n' "wasm against native, whole run" "$(echo "$rate_wasm / $rate_native" | bc -l)" ">= 0.5"
printf '%-44s %12.2f %14s\n' "wasm start-up in node (s)" "$start_wasm" ""
printf '%-44s %12.2f %14s\n' "wasm against native, play alone" "$(echo "$play_wasm / $play_native" | bc -l)" ">= 0.5"
printf '%-44s %12.2f %14s\n' "page transfer, gzip (MB)" "$(echo "$bytes / 1000000" | bc -l)" "<= 6"
printf '%-44s %12s %14s\n' "load to the menu, headless chromium (s)" "$load" ""
printf '%-44s %12s %14s\n' "frame mid-race at 390x844x3, chromium (ms)" "$frame" ""
