#!/usr/bin/env bash
# Installs the Debian packages the build needs, where they are missing.
#   tools/deps.sh          everything: the player, its tests and benchmarks
#   tools/deps.sh player   only what building and running the player needs
#   tools/deps.sh aarch64  the cross compiler, Debian's arm64 libraries and qemu-user, for
#                          tools/test.sh aarch64 only (large: about 240 packages)
#   tools/deps.sh web      emscripten, the source packages' tools and headless chromium (tools/web.sh)
#   tools/deps.sh npm      npm, for the web tests' puppeteer-core (where no npm came with node)
# It prints one line: how many packages, their download size, and done; on a terminal the line
# counts them as they are set up. apt's and dpkg's own output goes to build/deps.log, which is
# named (and its end shown) only when the install fails.
set -euo pipefail
cd "$(dirname "$0")/.."
player=(build-essential cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libspdlog-dev
        libfmt-dev libcli11-dev libsdl2-mixer-dev libsdl2-dev libgles-dev libglm-dev libstb-dev fonts-dejavu-core
        libfontconfig-dev
        libegl1 libegl-mesa0 libgles2 libgl1-mesa-dri  # Mesa's EGL/GLES: pictures with no display
        ccache)  # so that tools/test.sh, after tools/play.sh, reuses the player's objects
# The package's checks: its man page (help2man), lintian, the metainfo and desktop entry, and a
# clean root to install it into (mmdebstrap); xdotool presses keys in a live window.
tests=(libgtest-dev libgmock-dev libbenchmark-dev python3 clang libc++-dev libc++abi-dev googletest
       xvfb xauth xdotool desktop-file-utils clang-format help2man lintian appstream mmdebstrap)
# Header-only and architecture-independent packages (JSON, CLI11, glm) come from the lists above.
# libjack-dev:arm64 keeps apt on the JACK that the host's SDL2_mixer already uses.
aarch64=(g++-aarch64-linux-gnu qemu-user libsqlite3-dev:arm64 libspdlog-dev:arm64
         libfmt-dev:arm64 libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libjack-dev:arm64 libgtest-dev:arm64
         libgmock-dev:arm64 libgles-dev:arm64 libstb-dev:arm64 libegl-mesa0:arm64 libgl1-mesa-dri:arm64
         libfontconfig-dev:arm64)
# The web build's header-only libraries are the player's; Debian's node modules for emscripten.
web=(emscripten dpkg-dev tcl python3 chromium node-acorn nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
     libglm-dev libstb-dev fonts-dejavu-core)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
case "${1:-all}" in
  player) packages=("${player[@]}") ;;
  all) packages=("${player[@]}" "${tests[@]}") ;;
  web) packages=("${web[@]}") ;;
  npm) packages=(npm) ;;
  aarch64)
    packages=("${aarch64[@]}")
    dpkg --print-foreign-architectures | grep -qx arm64 || "${as_root[@]}" dpkg --add-architecture arm64
    ;;
  *) echo "usage: tools/deps.sh [player|all|aarch64|web|npm]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

mkdir -p build
log=build/deps.log
: >"$log"
failed() {
  printf '\npackages: %s failed; the end of %s:\n' "$1" "$log" >&2
  tail -n 25 "$log" >&2
  exit 1
}
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0)
"${apt_get[@]}" update >>"$log" 2>&1 || failed "apt-get update"
install=(install -y --no-install-recommends "${missing[@]}")
# What the install brings: the packages apt would unpack, and the archives it would fetch.
count=$("${apt_get[@]}" -s "${install[@]}" 2>>"$log" | { grep -c '^Inst ' || true; }) || failed "apt-get install -s"
bytes=$("${apt_get[@]}" --print-uris -qq "${install[@]}" 2>>"$log" | awk '{ s += $3 } END { printf "%.1f MB", s / 1e6 }')
what="installing $count Debian package(s), $bytes to download"
start=$SECONDS
if [ -t 1 ]; then
  printf 'packages: %s' "$what"
  # dpkg's "Setting up" lines, counted on the line as they come.
  "${apt_get[@]}" "${install[@]}" 2>&1 | tee -a "$log" |
    awk -v what="$what" -v n="$count" '/^Setting up /{ printf "\rpackages: %s: %d of %d set up", what, ++k, n; fflush() }' ||
    failed "apt-get install"
  printf '\rpackages: %s: done in %d s\033[K\n' "$what" $((SECONDS - start))
else
  printf 'packages: %s ... ' "$what"
  "${apt_get[@]}" "${install[@]}" >>"$log" 2>&1 || failed "apt-get install"
  printf 'done in %d s\n' $((SECONDS - start))
fi
