#!/usr/bin/env bash
# Builds the game benchmarks (release preset) and runs them pinned to one CPU, then prints one
# table: each figure's median over the repetitions, the lowest and highest, and its target.
#   tools/bench.sh [REPS]      BENCH_CPU=N picks the CPU (default: the last one)
#   BENCH_BIN=DIR tools/bench.sh   runs the benchmarks already built in DIR instead
set -euo pipefail
cd "$(dirname "$0")/.."
reps="${1:-5}"
cpu="${BENCH_CPU:-$(($(nproc) - 1))}"
benches=(physics_bench race_bench logic_bench store_commit_bench scene_load_bench)
bin="${BENCH_BIN:-}"
if [[ -z "$bin" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j4 --target "${benches[@]/#/bench_}" >/dev/null
  bin=build/release/bench
fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for b in "${benches[@]}"; do
  echo "== $b (CPU $cpu, $reps repetitions)" >&2
  taskset -c "$cpu" "$bin/bench_$b" --reps "$reps" --scenes "$PWD/scenes" | tee -a "$out" | grep -v '^ROW' >&2
done
echo
awk -F'\t' '$1 == "ROW" {
    rows[++n] = $0; if (length($2) > w) w = length($2)
  }
  END {
    printf "%-*s  %10s  %21s  %-12s  %s\n", w, "figure", "median", "low - high", "unit", "target"
    for (i = 1; i <= n; ++i) {
      split(rows[i], f, "\t")
      printf "%-*s  %10s  %10s - %-8s  %-12s  %s\n", w, f[2], f[3], f[4], f[5], f[6], f[7]
    }
  }' "$out"
