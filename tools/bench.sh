#!/usr/bin/env bash
# Builds the game benchmarks (release preset) and runs them pinned to one CPU, then prints one
# table: each figure's median over the repetitions, the lowest and highest, and its target.
#   tools/bench.sh [REPS]            REPS runs of each benchmark (default 5), in turn
#   BENCH_CPU=N                      the CPU to pin to (default: the last one)
#   BENCH_BIN=DIR                    run the benchmarks already built in DIR
#   BENCH_BASE=DIR                   also run those built in DIR (an older build), each run
#                                    right before the current one, and show both side by side
#   BENCH_SCENES=DIR                 scene files (default: scenes/)
# bench_outcomes_bench is not run here: it plays hundreds of tournaments (see its header); nor
# bench_view_bench, which plays sixty races; nor
# bench_odds_bench, which races on every core.
set -euo pipefail
cd "$(dirname "$0")/.."
reps="${1:-5}"
cpu="${BENCH_CPU:-$(($(nproc) - 1))}"
scenes="${BENCH_SCENES:-$PWD/scenes}"
benches=(physics_bench race_bench logic_bench store_commit_bench scene_load_bench watch_bench)
bin="${BENCH_BIN:-}"
base="${BENCH_BASE:-}"
if [[ -z "$bin" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j4 --target "${benches[@]/#/bench_}" >/dev/null
  bin=build/release/bench
fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
run() {  # run TAG DIR BENCH: one repetition, its rows tagged
  taskset -c "$cpu" "$2/bench_$3" --reps 1 --scenes "$scenes" | tee >(grep -v '^ROW' >&2) |
    awk -F'\t' -v tag="$1" '$1 == "ROW" { $1 = tag; print }' OFS='\t' >>"$out"
}
for ((i = 1; i <= reps; ++i)); do
  for b in "${benches[@]}"; do
    echo "== $b, run $i of $reps (CPU $cpu)" >&2
    [[ -n "$base" ]] && run base "$base" "$b"
    run now "$bin" "$b"
  done
done
echo
awk -F'\t' -v based="${base:+1}" '
  function spread(list,   n, v, i, j, t, m) {
    n = split(list, v, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    return sprintf("%10.4g  %9.4g - %-9.4g", m, v[1], v[n])
  }
  {
    key = $2
    if (!(key in seen)) { seen[key] = 1; order[++n] = key; unit[key] = $6; target[key] = $7 }
    vals[$1, key] = vals[$1, key] " " $3
    if (length(key) > w) w = length(key)
  }
  END {
    if (based) printf "%-*s  %-33s  %-33s  %-12s  %s\n", w, "figure", "before: median  low - high", "now: median  low - high", "unit", "target"
    else printf "%-*s  %-33s  %-12s  %s\n", w, "figure", "median  low - high", "unit", "target"
    for (i = 1; i <= n; ++i) {
      k = order[i]
      if (based) printf "%-*s  %-33s  %-33s  %-12s  %s\n", w, k, ((("base", k) in vals) ? spread(vals["base", k]) : "-"), ((("now", k) in vals) ? spread(vals["now", k]) : "-"), unit[k], target[k]
      else printf "%-*s  %-33s  %-12s  %s\n", w, k, spread(vals["now", k]), unit[k], target[k]
    }
  }' "$out"
