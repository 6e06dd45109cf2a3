#!/usr/bin/env bash
# The game in a browser (WebAssembly + WebGL 2), built with Debian's emscripten:
#   tools/web.sh               build the page into build/web/
#   tools/web.sh serve [PORT]  build it, then serve it on localhost and print its address
#   tools/web.sh test          build it, then the headless tournament in node (the golden file)
#                              and the page in headless chromium (tests/web/)
#   tools/web.sh bench         build it, then its figures (bench/web/)
# It installs what it misses (tools/deps.sh web), builds SDL2, SDL2_mixer, SQLite and Bullet from
# Debian's source packages once (cached in ~/.cache/marbles), and prints one line per step; the
# details go to build/wasm/web.log, named on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-build}"
case "$what" in
  build | serve | test | bench) ;;
  *) echo "usage: tools/web.sh [build | serve [PORT] | test | bench]" >&2; exit 2 ;;
esac
say() { echo "web: $*" >&2; }
tools/deps.sh web
# Debian's emscripten runs its JavaScript tools on node with Debian's node modules (acorn), which
# a node from elsewhere does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# emcc checks its own installation on every call unless its cache remembers that it passed,
# which Debian's read-only cache cannot: the libraries' configure checks call it hundreds of times.
export EMCC_SKIP_SANITY_CHECK=1
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p build/wasm
log="$PWD/build/wasm/web.log"
: >"$log"
step() {
  local name="$1"
  shift
  say "$name"
  "$@" >>"$log" 2>&1 || {
    say "$name failed; the log: $log"
    tail -n 20 "$log" >&2
    exit 1
  }
}

prefix="$(tools/web_deps.sh)"
# The game's configure builds (or finds) Bullet for emscripten through tools/bullet.sh.
step "configuring the game" cmake -S . -B build/wasm -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release -DMARBLES_WEB_PREFIX="$prefix" -DBUILD_TESTING=OFF -DMARBLES_BENCH=OFF -DMARBLES_WERROR=ON
step "building the game" cmake --build build/wasm --target marbles
out=build/web
rm -rf "$out.part"
mkdir -p "$out.part"
cp build/wasm/app/marbles.{js,wasm,worker.js,data} web/index.html web/page.js web/manifest.webmanifest "$out.part/"
step "drawing the icons" python3 tools/make_icon.py --web "$out.part"
version="$(cat "$out.part"/* | sha256sum | cut -c1-16)"
sed "s/@VERSION@/$version/" web/sw.js >"$out.part/sw.js"
rm -rf "$out"
mv "$out.part" "$out"
say "built $out ($(du -sh "$out" | cut -f1); wasm $(du -h "$out/marbles.wasm" | cut -f1))"

case "$what" in
  serve) exec python3 tools/web_serve.py "$out" "${2:-8080}" ;;
  test) exec tests/web/run.sh ;;
  bench) exec bench/web/run.sh ;;
esac
