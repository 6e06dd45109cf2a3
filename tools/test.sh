#!/usr/bin/env bash
# Builds and runs the tests of one preset (default: "default"). The aarch64 preset cross-builds
# the player for 64-bit ARM with the tests labelled "arch" (what another machine could do
# otherwise: arithmetic, the store's files, the golden tournament) and runs them under qemu-user;
# it installs its cross tools first.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
tools/deps.sh
if [ "$preset" = aarch64 ]; then
  tools/deps.sh aarch64
fi
targets=()
# Its test preset runs the threaded tests only, so only they are built.
[ "$preset" = tsan ] && targets=(marbles_label_threads)
[ "$preset" = aarch64 ] && targets=(marbles marbles_label_arch)
tools/build.sh "$preset" "${targets[@]}"
ctest --preset "$preset" -j"$(nproc)"
