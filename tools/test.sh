#!/usr/bin/env bash
# Builds and runs the tests of one preset (default: "default"). The aarch64 preset cross-builds
# the suite for 64-bit ARM and runs it under qemu-user; it installs its cross tools first.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
tools/deps.sh
if [ "$preset" = aarch64 ]; then
  tools/deps.sh aarch64
  # Under qemu-user, llvmpipe's generated code crashes: pictures are drawn by Mesa's softpipe.
  echo "aarch64: the render tests run on Mesa's softpipe; left out, as softpipe draws them" \
       "differently on x86-64 too: RenderTest.ABoxCastsAShadowOnTheFloor," \
       "RenderTest.ATextureIsAnImageOfTheImagesFolder"
fi
targets=()
# Its test preset runs the threaded tests only, so only they are built.
[ "$preset" = tsan ] && targets=(marbles_label_threads)
tools/build.sh "$preset" "${targets[@]}"
ctest --preset "$preset" -j"$(nproc)"
