#!/usr/bin/env bash
# Installs what is missing, builds the release preset's program and starts the
# game. With no DISPLAY it runs headless (SDL's dummy video driver).
set -euo pipefail
cd "$(dirname "$0")"
# compile results are shared between checkouts of the tree
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
build=build/release
# the player's program needs no test or benchmark packages; a folder that CI
# configured with the benchmarks needs their peers should CMake configure again
deps=(--run)
if grep -qs '^KV_BENCH:BOOL=ON$' "$build/CMakeCache.txt"; then
  deps+=(--bench)
fi
./scripts/install-deps "${deps[@]}"
# configured once; the build itself configures again when CMake's files change
if [ ! -f "$build/CMakeCache.txt" ] || [ ! -f "$build/build.ninja" ]; then
  cmake --preset release >/dev/null
fi
cmake --build --preset release --target kelvara
if [ -z "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
fi
exec ./$build/game/kelvara "$@"
