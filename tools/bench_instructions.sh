#!/usr/bin/env bash
# Counts, under callgrind, the instructions and first-level cache misses of one whole tournament
# (bench_race_bench, one repetition): Bullet's steps, the engine's own work in the frames around
# them, and the main pieces of it. The counts are the same from run to run on a busy host, where
# timings move by several percent, so they show changes of a fraction of a percent; they do not
# show what a cache miss costs in time, which the timed benchmarks do.
#   tools/bench_instructions.sh        builds the release preset's race bench and counts it
#   BENCH_BIN=DIR                      count the bench already built in DIR
#   BENCH_BASE=DIR                     also count the one built in DIR, shown beside it
#   BENCH_SCENES=DIR                   scene files (default: scenes/)
# Needs valgrind (Debian package valgrind). About four minutes a build, on one CPU.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "bench_instructions: needs valgrind (apt-get install valgrind)" >&2; exit 1; }
scenes="${BENCH_SCENES:-$PWD/scenes}"
bin="${BENCH_BIN:-}"
base="${BENCH_BASE:-}"
if [[ -z "$bin" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j4 --target bench_race_bench >/dev/null
  bin=build/release/bench
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
count() {  # count TAG DIR: one tournament under callgrind, its inclusive costs per function
  valgrind --tool=callgrind --cache-sim=yes --callgrind-out-file="$work/$1.out" \
    "$2/bench_race_bench" --reps 1 --scenes "$scenes" >/dev/null 2>"$work/$1.log" ||
    { cat "$work/$1.log" >&2; exit 1; }
  callgrind_annotate --inclusive=yes --threshold=100 "$work/$1.out" >"$work/$1.txt"
}
tags=()
if [[ -n "$base" ]]; then count before "$base" & tags+=(before); fi
count now "$bin" & tags+=(now)
wait
python3 - "$work" "${tags[@]}" <<'PY'
import re, sys

work, tags = sys.argv[1], sys.argv[2:]
FRAMES = 'engine::Runtime::frames'
BULLET = 'btDiscreteDynamicsWorld::stepSimulation'
LOADS = 'engine::Runtime::Impl::loadNow'
# The engine's pieces of a frame, each with what it calls.
PIECES = [
    ('physics step, less Bullet', 'engine::Runtime::Impl::stepPhysics', BULLET),
    ('  trigger entries', 'engine::physics::PhysicsWorld::Impl::detectEntries', None),
    ('  contact hits', 'engine::physics::PhysicsWorld::Impl::collectHits', None),
    ('  sound after a step', 'engine::audio::SoundSystem::afterStep', None),
    ('component steps', 'engine::Runtime::Impl::runFrameSteps', None),
    ('  side list', 'engine::watch::OrderList::frame', None),
    ('  movers', 'engine::Mover::frame', None),
    ('frame observers', 'engine::Runtime::Impl::notifyObservers', None),
    ('  race watch', 'engine::watch::RaceWatch::beforeCommit', None),
    ('store commit', 'engine::Runtime::Impl::commitStore', None),
]
EVENTS = ('Ir', 'Dr', 'Dw', 'I1mr', 'D1mr', 'D1mw')

# A count is "N (P%)", or "." or "0" where there is none.
COUNT = re.compile(r'\s*(?:(\d[\d,]*) \(\s*[\d.]+%\)|\.|0)(?=\s)')
ALL_EVENTS = 9  # with the cache simulation: the six above and three last-level misses

def load(tag):
    costs = {}
    for line in open(f'{work}/{tag}.txt'):
        values, at = [], 0
        while len(values) < ALL_EVENTS and (m := COUNT.match(line, at)):
            values.append(int(m.group(1).replace(',', '')) if m.group(1) else 0)
            at = m.end()
        if len(values) < ALL_EVENTS or ':' not in line[at:]:
            continue
        name = line[at:].strip().replace('???:', '').split(' [')[0].split('(')[0]
        costs.setdefault(name, values[:len(EVENTS)])
    return costs

def get(costs, name):
    return costs.get(name, [0] * len(EVENTS))

def sub(a, b):
    return [x - y for x, y in zip(a, b)]

runs = {t: load(t) for t in tags}
rows = []
for t in tags:
    c = runs[t]
    bullet = get(c, BULLET)
    own = sub(sub(get(c, FRAMES), bullet), get(c, LOADS))
    misses = lambda v: v[4] + v[5]
    r = {'Bullet steps: instructions': bullet[0], 'Bullet steps: L1 data misses': misses(bullet),
         'engine own: instructions': own[0], 'engine own: L1 data misses': misses(own),
         'engine own / Bullet, instructions (%)': 100 * own[0] / bullet[0],
         'engine own / Bullet, L1 data misses (%)': 100 * misses(own) / misses(bullet)}
    for label, fn, less in PIECES:
        v = get(c, fn)
        if less:
            v = sub(v, get(c, less))
        r[label + ' (% of Bullet instructions)'] = 100 * v[0] / bullet[0]
    rows.append(r)
width = max(len(k) for k in rows[0])
print(f"{'one tournament, under callgrind':{width}}" + ''.join(f'{t:>16}' for t in tags))
for k in rows[0]:
    print(f'{k:{width}}' + ''.join(f'{r[k]:>16.3f}' if isinstance(r[k], float) else f'{r[k]:>16,}' for r in rows))
PY
