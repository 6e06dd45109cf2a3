#!/usr/bin/env bash
# Builds Bullet (its rigid-body libraries, single precision, static) from Debian's source package
# for one compiler and prints the folder it is installed in:
#   tools/bullet.sh [--flags=FLAGS] [CMAKE-ARGUMENT...]
# e.g. --flags=-stdlib=libc++ -DCMAKE_CXX_COMPILER=clang++, or -DCMAKE_TOOLCHAIN_FILE=FILE.
# FLAGS are added to the C++ compile flags (a standard library, threads; not the arithmetic).
# Every build has the same settings, whatever the processor, so that a seed is one race on all
# of them: no fused multiply-adds (-ffp-contract=off), no fast maths, optimised alike. A build is
# cached under ${MARBLES_CACHE:-~/.cache/marbles}/bullet/, keyed by this script, the source,
# the arguments and the compilers they name; a second build with the same key builds nothing.
# Progress goes to stderr, one line per step; the details to a log named on failure.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${MARBLES_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marbles}"
say() { echo "bullet: $*" >&2; }

extra=""
if [[ "${1:-}" == --flags=* ]]; then
  extra="${1#--flags=}"
  shift
fi
flags="-ffp-contract=off -fno-fast-math"

source_dir="$("$here/debian_source.sh" bullet)"
[ -f "$source_dir/CMakeLists.txt" ] || { say "no Bullet source in $source_dir"; exit 1; }

# The key: what decides the libraries' code. Compilers and toolchain files named in the arguments
# count by their version and contents.
key_input() {
  cat "$0"
  basename "$source_dir"
  printf '%s\n' "$flags" "$extra" "$@"
  for a in "$@"; do
    value="${a#*=}"
    case "$a" in
      -DCMAKE_TOOLCHAIN_FILE=*) cat "$value" ;;
      -DCMAKE_CXX_COMPILER=* | -DCMAKE_C_COMPILER=*) "$value" --version 2>&1 | head -n 1 ;;
    esac
  done
}
key="$(key_input "$@" | sha256sum | cut -c1-16)"
prefix="$cache/bullet/$key"
if [ -f "$prefix/.built" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/bullet/$key.build"
log="$cache/bullet/$key.log"
rm -rf "$work" "$prefix"
mkdir -p "$work"
fail() {
  say "$1 failed; the log: $log"
  exit 1
}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
say "configuring $(basename "$source_dir") ($key)"
cmake -S "$source_dir" -B "$work" -G Ninja "$@" "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DCMAKE_CXX_FLAGS="$flags $extra" -DCMAKE_C_FLAGS="$flags" \
  -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_GLUT=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF >"$log" 2>&1 || fail "configuring"
say "building"
cmake --build "$work" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  --target LinearMath BulletCollision BulletDynamics >>"$log" 2>&1 || fail "building"
# Only the three libraries the game links, and the headers.
say "installing into $prefix"
mkdir -p "$prefix/lib"
for lib in LinearMath BulletCollision BulletDynamics; do
  find "$work/src" -name "lib$lib.a" -exec cp {} "$prefix/lib/" \;
  [ -f "$prefix/lib/lib$lib.a" ] || fail "installing lib$lib.a"
done
(cd "$source_dir/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;) >>"$log" 2>&1 ||
  fail "installing the headers"
(cd "$source_dir" && dpkg-parsechangelog -S Version) >"$prefix/version" 2>>"$log" || fail "reading the version"
rm -rf "$work"
touch "$prefix/.built"
echo "$prefix"
