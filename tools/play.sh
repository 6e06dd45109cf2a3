#!/usr/bin/env bash
# Builds and runs the game; with no display it runs headless. Extra arguments go to marbles.
# Only the player is built, and only its packages are installed; the build's progress goes to
# stderr, so stdout carries the game's output alone.
set -euo pipefail
cd "$(dirname "$0")/.."
{
  tools/deps.sh player
  tools/build.sh default marbles
} >&2
exec build/default/app/marbles "$@"
