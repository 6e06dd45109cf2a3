#!/usr/bin/env bash
# The installed game plays with no build tree present. Installs a built preset (default:
# "default") into a temporary prefix, moves the prefix elsewhere (the player must find its data
# from its own location), hides the source and build trees, and there runs `marbles --check` and
# a seed's tournament, which must print the golden file. Then makes the Debian package, checks it
# (lintian, the desktop entry, the AppStream metainfo, a second cpack run giving the same file)
# and runs the player from its unpacked contents the same way. tools/clean_root_check.sh installs
# the package into a bare Debian root.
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
for run in deb deb-again; do
  (cd "$build" && cpack -G DEB -B "$tmp/$run" >/dev/null 2>&1) || fail "cpack -G DEB failed"
done
deb="$(ls "$tmp"/deb/marbles_*.deb)"
cmp -s "$deb" "$tmp/deb-again/$(basename "$deb")" || fail "two cpack runs made different packages"
dpkg-deb -x "$deb" "$tmp/unpacked"

# What the package declares and carries.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsqlite3 libsdl2-2.0 libsdl2-mixer libegl1 fonts-dejavu-core; do
  [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
done
for f in usr/games/marbles usr/share/marbles/scenes/Menu.json usr/share/applications/marbles.desktop \
         usr/share/icons/hicolor/256x256/apps/marbles.png usr/share/man/man6/marbles.6.gz \
         usr/share/doc/marbles/copyright usr/share/doc/marbles/changelog.gz; do
  [ -e "$tmp/unpacked/$f" ] || fail "the package lacks $f"
done
desktop-file-validate "$tmp/unpacked/usr/share/applications/marbles.desktop" || fail "desktop-file-validate failed"
appstreamcli validate --no-net --pedantic "$tmp"/unpacked/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli validate failed"
# Every tag down to the pedantic ones fails; an explained override lives in packaging/lintian-overrides.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic --allow-root "$deb" ||
  fail "lintian found the tags above in $(basename "$deb")"

# Nothing of this machine's trees is in the installed program.
for prefix in "$tmp/moved" "$tmp/unpacked/usr"; do
  [ ! -e "$prefix/games/marbles-data-dir" ] || fail "the build tree's marker was installed into $prefix"
  if grep -q -a -F "$repo" "$prefix/games/marbles"; then fail "$prefix/games/marbles holds the path $repo"; fi
done

# The runs, with the trees out of sight: in a mount namespace of its own the repository is an
# empty directory; where namespaces are not allowed, the build tree is moved aside instead.
plays() {
  local prefix="$1" out="$2"
  env -u MARBLES_DATA "$prefix/games/marbles" --check
  env -u MARBLES_DATA "$prefix/games/marbles" --seed 9 >"$out" 2>"$out.log" || { cat "$out.log" >&2; return 1; }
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
