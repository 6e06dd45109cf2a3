#!/usr/bin/env bash
# The web build's tests (tools/web.sh test runs them after building build/web/):
#   1. the headless tournament of the wasm build, in node, prints the golden file byte for byte;
#   2. the page in Debian's headless chromium at a phone's viewport (page_test.mjs), driven by
#      puppeteer-core from npm, which downloads no browser of its own.
# Pictures and the page's console go to build/web-test/.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/deps.sh web  # chromium among them
out=build/web-test
rm -rf "$out"
mkdir -p "$out"
fail() {
  echo "web test: $*" >&2
  exit 1
}

echo "web test: the golden tournament in node"
(cd build/web && node --no-experimental-fetch marbles.js --autoplay --seed 9 >"../../$out/tournament_seed_9.txt" \
  2>"../../$out/tournament.log") || fail "the wasm tournament failed; the log: $out/tournament.log"
cmp -s "$out/tournament_seed_9.txt" tests/player/golden/tournament_seed_9.txt ||
  fail "the wasm tournament differs from tests/player/golden/tournament_seed_9.txt: $out/tournament_seed_9.txt"
echo "ok: the wasm tournament prints the golden file"

if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  # Debian's npm is a package of its own; a node from elsewhere may have brought one.
  command -v npm >/dev/null || tools/deps.sh npm
  echo "web test: installing puppeteer-core (npm)"
  (cd tests/web && npm ci --no-audit --no-fund >"../../$out/npm.log" 2>&1) || fail "npm ci failed; the log: $out/npm.log"
fi
python3 tools/web_serve.py build/web 0 >"$out/server.txt" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$out/server.txt" ] && break; sleep 0.1; done
url="$(head -n 1 "$out/server.txt")"
echo "web test: the page in headless chromium at $url"
node tests/web/page_test.mjs "$url" "$out" "$server"
