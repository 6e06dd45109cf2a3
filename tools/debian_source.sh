#!/usr/bin/env bash
# Unpacks a Debian source package into the cache and prints the folder it is in:
#   tools/debian_source.sh PACKAGE      e.g. bullet, libsdl2
# `apt-get source` needs deb-src entries. Where apt has none for the package, they are made from
# the machine's own apt sources (each configured `deb` line or deb822 entry in its source form)
# into a sources file of ours beside apt's, so that no archive is named here.
# Cache: ${MARBLES_CACHE:-${XDG_CACHE_HOME:-~/.cache}/marbles}/src/PACKAGE.
set -euo pipefail
package="${1:?usage: tools/debian_source.sh PACKAGE}"
cache="${MARBLES_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marbles}"
dest="$cache/src/$package"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
ours=/etc/apt/sources.list.d/marbles-deb-src

unpacked() { find "$dest" -mindepth 1 -maxdepth 1 -type d -name "${package}-*" 2>/dev/null | sort | tail -n 1; }

# The source form of every enabled `deb` entry apt reads, ours left out: one-line entries
# become one-line `deb-src` entries, deb822 stanzas become stanzas of type deb-src.
make_source_entries() {
  local lists=() stanzas=()
  [ -f /etc/apt/sources.list ] && lists+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && [ "$f" != "$ours.list" ] && lists+=("$f"); done
  for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && [ "$f" != "$ours.sources" ] && stanzas+=("$f"); done
  local tmp
  tmp="$(mktemp -d)"
  if ((${#lists[@]})); then
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "${lists[@]}" >"$tmp/list"
  fi
  : >"$tmp/sources"
  # A stanza is kept when it has type deb and is not disabled; its type becomes deb-src.
  for f in "${stanzas[@]}"; do
    awk '
      function flush() {
        if (n && deb && !off) { for (i = 1; i <= n; i++) print lines[i]; print "" }
        n = 0; deb = 0; off = 0
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      tolower($1) == "types:" {
        for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1
        lines[++n] = "Types: deb-src"; next
      }
      tolower($1) == "enabled:" && tolower($2) == "no" { off = 1 }
      { lines[++n] = $0 }
      END { flush() }
    ' "$f" >>"$tmp/sources"
  done
  if [ -s "$tmp/list" ]; then "${as_root[@]}" cp "$tmp/list" "$ours.list"; fi
  if [ -s "$tmp/sources" ]; then "${as_root[@]}" cp "$tmp/sources" "$ours.sources"; fi
  rm -rf "$tmp"
}

has_source() { apt-cache showsrc --only-source "$package" 2>/dev/null | grep -q '^Package:'; }

if [ -z "$(unpacked)" ]; then
  if ! has_source; then
    make_source_entries
    "${as_root[@]}" apt-get update -qq -o DPkg::Lock::Timeout=600
    has_source || { echo "debian_source: apt finds no source package $package" >&2; exit 1; }
  fi
  command -v dpkg-source >/dev/null || DEBIAN_FRONTEND=noninteractive "${as_root[@]}" \
    apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null
  rm -rf "$dest.part"
  mkdir -p "$dest.part"
  (cd "$dest.part" && apt-get source -qq --only-source "$package" >/dev/null 2>&1) || {
    echo "debian_source: apt-get source $package failed" >&2
    exit 1
  }
  rm -rf "$dest"
  mv "$dest.part" "$dest"
fi
unpacked
