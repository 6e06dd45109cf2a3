#!/usr/bin/env bash
# The Debian package on a bare system: makes a minimal Debian root (mmdebstrap, apt's variant,
# from this machine's own apt sources), installs the package there as a user would (apt, with
# its Recommends, which mmdebstrap's apt leaves out), and in that root plays a seed's tournament,
# which must print the golden file, and takes a screenshot, which needs the picture's libraries
# that the package declares. About 80 s, most of it dpkg setting up some 120 packages.
#   tools/clean_root_check.sh [PRESET]   (default: "default"; as root, else through sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
build="build/$preset"
fail() { echo "clean_root_check: $*" >&2; exit 1; }
[ -x "$build/app/marbles" ] || fail "build the $preset preset first ($build/app/marbles)"
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"  # mmdebstrap's root mode

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
(cd "$build" && cpack -G DEB -B "$tmp/deb" >/dev/null 2>&1) || fail "cpack -G DEB failed"
deb="$(ls "$tmp"/deb/marbles_*.deb)"
cp tests/player/golden/tournament_seed_9.txt "$tmp/golden.txt"

# The machine's own binary sources, as they are (one-line or deb822 files); no other mirror.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$f" ] && grep -qE '^[[:space:]]*(deb[[:space:]]|Types:(.*[[:space:]])?deb([[:space:]]|$))' "$f" && sources+=("$f")
done
((${#sources[@]})) || fail "this machine has no apt sources of binary packages"
. /etc/os-release
suite="${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"

# The runs inside the root, as its own programs see it: /usr/games/marbles, with nothing of this
# tree. Their output comes back through the hooks' copy-out.
cat >"$tmp/plays.sh" <<'EOF'
set -eu
cd /tmp/check
/usr/games/marbles --seed 9 >tournament.txt 2>tournament.log
/usr/games/marbles --scene Track1 --frames 60 --seed 3 --store :memory: --screenshot shot.png@50 \
  >shot.txt 2>shot.log
EOF
start=$SECONDS
if ! mmdebstrap --quiet --mode=root --variant=apt \
    --customize-hook="mkdir -p \"\$1/tmp/check\"" \
    --customize-hook="copy-in $deb $tmp/plays.sh /tmp/check" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o APT::Install-Recommends=true /tmp/check/$(basename "$deb") >\"$tmp/apt.log\" 2>&1" \
    --customize-hook="chroot \"\$1\" sh /tmp/check/plays.sh" \
    --customize-hook="copy-out /tmp/check $tmp/out" \
    "$suite" "$tmp/root" "${sources[@]}" >"$tmp/mmdebstrap.log" 2>&1; then
  for log in "$tmp/mmdebstrap.log" "$tmp/apt.log" "$tmp"/root/tmp/check/*.log; do
    [ -s "$log" ] && { echo "== $(basename "$log")"; tail -n 20 "$log"; } >&2
  done
  fail "mmdebstrap, the package's install or a run in the clean root failed (the logs' ends above)"
fi
out="$tmp/out/check"
cmp -s "$out/tournament.txt" "$tmp/golden.txt" || { diff "$tmp/golden.txt" "$out/tournament.txt" | head -20 >&2;
                                                     fail "the clean root's tournament differs from the golden file"; }
[ "$(stat -c %s "$out/shot.png")" -gt 10000 ] || fail "the clean root's screenshot is missing or empty"
if grep -h '^\[error\]' "$out"/*.log >&2; then fail "the runs in the clean root logged errors"; fi
packages=$(grep -c '^Setting up ' "$tmp/apt.log" || true)
echo "clean_root_check: a bare $suite root with the package and its $packages packages played seed 9 as the" \
     "golden file and took a screenshot ($((SECONDS - start)) s)"
