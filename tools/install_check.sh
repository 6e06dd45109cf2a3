#!/usr/bin/env bash
# The installed game plays with no build tree present. Installs a built preset (default:
# "default") into a temporary prefix, moves the prefix elsewhere (the player must find its data
# from its own location), hides the source and build trees, and there runs `marbles --check` and
# a seed's tournament, which must print the golden file. Then makes the Debian package and runs
# the player from its unpacked contents the same way.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
build="build/$preset"
repo="$PWD"
[ -x "$build/app/marbles" ] || { echo "install_check: build the $preset preset first ($build/app/marbles)" >&2; exit 1; }

fail() { echo "install_check: $*" >&2; exit 1; }

tmp="$(mktemp -d)"
moved_build=""
cleanup() {
  if [ -n "$moved_build" ]; then mv "$moved_build" "$repo/$build"; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$tmp/installed" --strip >/dev/null
mv "$tmp/installed" "$tmp/moved"
cp tests/player/golden/tournament_seed_9.txt "$tmp/golden.txt"
(cd "$build" && cpack -G DEB -B "$tmp/deb" >/dev/null 2>&1) || fail "cpack -G DEB failed"
deb="$(ls "$tmp"/deb/marbles_*.deb)"
dpkg-deb -x "$deb" "$tmp/unpacked"

# What the package declares and carries.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsqlite3 libsdl2-2.0 libsdl2-mixer libegl1 fonts-dejavu-core; do
  [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
done
for f in usr/bin/marbles usr/share/marbles/scenes/Menu.json usr/share/applications/marbles.desktop \
         usr/share/icons/hicolor/256x256/apps/marbles.png; do
  [ -e "$tmp/unpacked/$f" ] || fail "the package lacks $f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/unpacked/usr/share/applications/marbles.desktop"
fi

# Nothing of this machine's trees is in the installed program.
for prefix in "$tmp/moved" "$tmp/unpacked/usr"; do
  [ ! -e "$prefix/bin/marbles-data-dir" ] || fail "the build tree's marker was installed into $prefix"
  if grep -q -a -F "$repo" "$prefix/bin/marbles"; then fail "$prefix/bin/marbles holds the path $repo"; fi
done

# The runs, with the trees out of sight: in a mount namespace of its own the repository is an
# empty directory; where namespaces are not allowed, the build tree is moved aside instead.
plays() {
  local prefix="$1" out="$2"
  env -u MARBLES_DATA "$prefix/bin/marbles" --check
  env -u MARBLES_DATA "$prefix/bin/marbles" --seed 9 >"$out" 2>"$out.log" || { cat "$out.log" >&2; return 1; }
}
export -f plays
if unshare --mount --propagation private true 2>/dev/null; then
  unshare --mount --propagation private bash -euo pipefail -c '
    mount -t tmpfs none "$1"
    [ -z "$(ls -A "$1")" ]
    plays "$2/moved" "$2/moved.txt"
    plays "$2/unpacked/usr" "$2/unpacked.txt"' _ "$repo" "$tmp"
  hidden="the repository hidden"
else
  moved_build="$tmp/build-aside"
  mv "$build" "$moved_build"
  plays "$tmp/moved" "$tmp/moved.txt"
  plays "$tmp/unpacked/usr" "$tmp/unpacked.txt"
  mv "$moved_build" "$build"
  moved_build=""
  hidden="the build tree moved aside"
fi
for run in moved unpacked; do
  cmp -s "$tmp/$run.txt" "$tmp/golden.txt" || { diff "$tmp/golden.txt" "$tmp/$run.txt" | head -20 >&2;
                                                  fail "the $run tree's tournament differs from the golden file"; }
done
echo "install_check: the installed tree and the package played seed 9 as the golden file, $hidden"
