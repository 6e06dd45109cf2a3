#!/usr/bin/env bash
# Builds the libraries of the web build with Debian's emscripten, from Debian's source packages
# (SDL2, SDL2_mixer, SQLite; Bullet through tools/bullet.sh, as the game's configure asks for it),
# and prints the folder of the headers and libraries:
#   tools/web_deps.sh
# Each library is cached under ${MARBLES_CACHE:-~/.cache/marbles}/web/, keyed by its source, its
# settings and the compiler, so a second build builds nothing. One line per step on stderr; the
# details in a log named on failure. The header-only libraries are Debian's own, linked in.
# SDL2's configure runs its few hundred checks one after another, each a call of emcc: the other
# libraries are built beside it, on the other cores.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${MARBLES_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marbles}/web"
say() { echo "web: $*" >&2; }
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# Every library of the page is built for threads (the store's writer, the ads network).
flags="-pthread -O2"
compiler="$(emcc --version 2>/dev/null | head -n 1)"
prefix="$cache/prefix"
mkdir -p "$prefix/include" "$prefix/lib" "$cache/stamps"

# built NAME SOURCE-DIR SETTINGS: true when that build is in the prefix already.
stamp_of() { printf '%s\n' "$compiler" "$flags" "$@" | sha256sum | cut -c1-16; }
built() { [ -f "$cache/stamps/$1.$(stamp_of "${@:2}")" ]; }
mark() {
  rm -f "$cache/stamps/$1".*
  touch "$cache/stamps/$1.$(stamp_of "${@:2}")"
}
run_logged() {
  local what="$1" log="$2"
  shift 2
  "$@" >>"$log" 2>&1 || {
    say "$what failed; the log: $log"
    exit 1
  }
}

cmake_library() {
  local name="$1" src="$2"
  shift 2
  if built "$name" "$src" "$@"; then return; fi
  local work="$cache/build-$name" log="$cache/$name.log"
  rm -rf "$work" "$log"
  say "building $name ($(basename "$src"))"
  run_logged "configuring $name" "$log" cmake -S "$src" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  run_logged "building $name" "$log" cmake --build "$work" -j"$jobs"
  run_logged "installing $name" "$log" cmake --install "$work"
  rm -rf "$work"
  mark "$name" "$src" "$@"
}

# The sources first, one at a time (apt may have to update its lists for them once).
sdl="$("$here/debian_source.sh" libsdl2)"
mixer="$("$here/debian_source.sh" libsdl2-mixer)"
sqlite="$("$here/debian_source.sh" sqlite3)"
"$here/debian_source.sh" bullet >/dev/null

sdl_libraries() {
  cmake_library SDL2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON
  # Our clips are made in memory: no codecs.
  cmake_library SDL2_mixer "$mixer" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}

# SQLite is one C file, made from the source tree by its own generator (with tclsh).
sqlite_defs=(-DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0)
sqlite_library() {
  if built SQLite "$sqlite" "${sqlite_defs[@]}"; then return; fi
  work="$cache/build-sqlite" log="$cache/SQLite.log"
  rm -rf "$work" "$log"
  mkdir -p "$work"
  say "building SQLite ($(basename "$sqlite"))"
  (cd "$work" && run_logged "configuring SQLite" "$log" "$sqlite/configure" --disable-tcl --disable-readline)
  run_logged "making sqlite3.c" "$log" make -C "$work" sqlite3.c
  run_logged "compiling SQLite" "$log" emcc $flags "${sqlite_defs[@]}" -c "$work/sqlite3.c" -o "$work/sqlite3.o"
  run_logged "archiving SQLite" "$log" emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/sqlite3.h" "$prefix/include/"
  rm -rf "$work"
  mark SQLite "$sqlite" "${sqlite_defs[@]}"
}

# Debian's stb is headers with a library of their code (libstb): the same code, for the page.
stb_parts=(image image_write truetype)
stb_library() {
  if built stb /usr/include/stb "${stb_parts[@]}" "$(dpkg-query -W -f='${Version}' libstb-dev)"; then return; fi
  say "building stb"
  work="$cache/build-stb" log="$cache/stb.log"
  rm -rf "$work" "$log"
  mkdir -p "$work"
  for part in "${stb_parts[@]}"; do
    upper="$(echo "$part" | tr a-z A-Z)"
    printf '#define STB_%s_IMPLEMENTATION\n#include <stb_%s.h>\n' "$upper" "$part" >"$work/$part.c"
    run_logged "compiling stb_$part" "$log" emcc $flags -I/usr/include/stb -c "$work/$part.c" -o "$work/$part.o"
  done
  rm -f "$prefix/lib/libstb.a"
  run_logged "archiving stb" "$log" emar rcs "$prefix/lib/libstb.a" "$work"/*.o
  rm -rf "$work"
  mark stb /usr/include/stb "${stb_parts[@]}" "$(dpkg-query -W -f='${Version}' libstb-dev)"
}

# Bullet with the arguments the game's configure gives tools/bullet.sh (cmake/bullet.cmake), so
# that its call finds this build in the cache.
bullet_library() {
  "$here/bullet.sh" --flags=-pthread -DCMAKE_CXX_COMPILER="$(command -v em++)" -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
}

(sdl_libraries) &
sdl_job=$!
(
  sqlite_library
  stb_library
  bullet_library
) &
other_job=$!
failed=0
wait "$sdl_job" || failed=1
wait "$other_job" || failed=1
[ "$failed" -eq 0 ] || exit 1

# Debian's header-only libraries, by their own folders (never all of /usr/include).
for d in nlohmann spdlog fmt glm CLI stb; do
  [ -d "/usr/include/$d" ] || { say "/usr/include/$d is missing (tools/deps.sh web)"; exit 1; }
  ln -sfn "/usr/include/$d" "$prefix/include/$d"
done
echo "$prefix"
