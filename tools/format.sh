#!/usr/bin/env bash
# Formats the C++ sources (*.cpp, *.h under src/ app/ tests/ bench/) by .clang-format.
#   tools/format.sh          rewrites the files that differ
#   tools/format.sh --check  changes nothing; lists the files that differ and exits 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "no clang-format (tools/deps.sh installs it)" >&2; exit 2; }
mapfile -t files < <(find src app tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
case "${1:-}" in
  "")
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 clang-format -i --style=file
    ;;
  --check)
    jobs=$(nproc); ((jobs <= 4)) || jobs=4
    unformatted=$(printf '%s\0' "${files[@]}" |
      xargs -0 -n 1 -P "$jobs" sh -c 'clang-format --style=file "$1" | cmp -s - "$1" || echo "$1"' _ | LC_ALL=C sort)
    if [ -n "$unformatted" ]; then
      # Another clang-format release may break lines otherwise: the style is that of Debian's.
      echo "not formatted by $(clang-format --version) (tools/format.sh rewrites them):" >&2
      sed 's/^/  /' <<<"$unformatted" >&2
      exit 1
    fi
    ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac
