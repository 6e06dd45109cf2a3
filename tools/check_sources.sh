#!/usr/bin/env bash
# The CMake files list every source by name (no globbing): this fails, naming each file, when a
# .cpp or .h under src/ app/ tests/ bench/ is in no list, or a list names a file that is gone.
#   tools/check_sources.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# Every .cpp/.h a CMake file names, as "path<TAB>cmake-file:line", the path from the root.
# Paths are relative to the CMake file's folder, or start with ${CMAKE_CURRENT_SOURCE_DIR}/ or
# ${PROJECT_SOURCE_DIR}/; any other variable cannot be resolved here and is skipped.
listed() {
  find . -path ./build -prune -o -path ./.git -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print |
    sed 's|^\./||' | sort | while read -r cmake; do
      dir=$(dirname "$cmake")
      awk -v dir="$dir" -v cmake="$cmake" '
        { sub(/#.*/, "") }
        {
          line = $0
          while (match(line, /[A-Za-z0-9_.\/${}+-]+\.(cpp|h)([^A-Za-z0-9_]|$)/)) {
            tok = substr(line, RSTART, RLENGTH)
            line = substr(line, RSTART + RLENGTH)
            sub(/[^A-Za-z0-9_]$/, "", tok)
            if (sub(/^\$\{CMAKE_CURRENT_SOURCE_DIR\}\//, "", tok) || tok !~ /^\$/) {
              path = (dir == "." ? "" : dir "/") tok
            } else if (sub(/^\$\{(PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR)\}\//, "", tok)) {
              path = tok
            } else {
              continue
            }
            if (path ~ /\$/) continue
            while (sub(/\/\.\//, "/", path)) {}
            sub(/^\.\//, "", path)
            printf "%s\t%s:%d\n", path, cmake, NR
          }
        }' "$cmake"
    done
}

export LC_ALL=C  # one collation for sort and comm
list=$(listed | sort -t $'\t' -k1,1)
present=$(find src app tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
status=0

# Listed, but not there.
while IFS=$'\t' read -r path where; do
  [ -n "$path" ] || continue
  if [ ! -f "$path" ]; then
    echo "$where: lists $path, which does not exist" >&2
    status=1
  fi
done <<<"$list"

# There, but in no list. The hint is where it would sort in the list that holds the files of its
# folder (those of its own kind first: a header goes with the headers), else the nearest
# CMakeLists.txt above it.
unlisted=$(comm -23 <(echo "$present") <(cut -f1 <<<"$list" | sort -u))
while read -r path; do
  [ -n "$path" ] || continue
  hint=$(awk -F'\t' -v path="$path" '
    function folder(p) { sub(/\/[^\/]*$/, "", p); return p }
    function kind(p) { sub(/.*\./, "", p); return p }
    folder($1) == folder(path) {
      k = kind($1) == kind(path) ? 1 : 0
      if (k < best) next
      if (k > best) { best = k; before = ""; after = "" }
      if ($1 < path) before = $0
      else if (after == "") after = $0
    }
    BEGIN { best = -1 }
    # A path as its CMake file writes it: from the folder of that file.
    function as_written(p, where) {
      sub(/:[0-9]+$/, "", where)
      if (where !~ /\//) return p
      sub(/\/[^\/]*$/, "", where)
      return substr(p, length(where) + 2)
    }
    function say(entry, word) {
      split(entry, e, "\t")
      print "add it to " e[2] " as " as_written(path, e[2]) ", " word " " as_written(e[1], e[2])
    }
    END {
      if (before != "") say(before, "after")
      else if (after != "") say(after, "before")
    }' <<<"$list")
  if [ -z "$hint" ]; then
    d=$(dirname "$path")
    while [ "$d" != . ] && [ ! -f "$d/CMakeLists.txt" ]; do d=$(dirname "$d"); done
    hint="add it to $([ "$d" = . ] && echo CMakeLists.txt || echo "$d/CMakeLists.txt"), in a new list (a new folder)"
  fi
  echo "$path is in no CMake source list: $hint" >&2
  status=1
done <<<"$unlisted"

exit $status
