#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game.
# With no DISPLAY it runs headless (SDL's dummy video driver).
set -euo pipefail
cd "$(dirname "$0")"
# compile results are shared between checkouts of the tree
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# the release preset configures the benchmarks too, so their peers are needed
./scripts/install-deps --bench
cmake --preset release >/dev/null
cmake --build --preset release --target kelvara
if [ -z "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
fi
exec ./build/release/game/kelvara "$@"
