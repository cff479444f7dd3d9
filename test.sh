#!/usr/bin/env bash
# Installs what is missing, builds the ci preset (sanitizers, warnings as errors)
# and runs every test, with real OpenGL ES required.
set -euo pipefail
cd "$(dirname "$0")"
# compile results are shared between checkouts of the tree
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
./scripts/install-deps
cmake --preset ci >/dev/null
cmake --build --preset ci
export REQUIRE_GL=1
# the multiplayer transport's tests need a network namespace holding only lo
# (each test's process makes its own): without it they fail rather than skip
export REQUIRE_NETNS=1
# ctest already runs a test or more per core; the software GL driver's own raster
# threads on top of that only fight over the same cores
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# LeakSanitizer's tracking of dynamic TLS misreads the blocks of Mesa's
# dlopened drivers and crashes at exit in some memory layouts; those blocks are
# the driver's own, so their scan is not needed.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# the tests wait on child games, servers and sockets for much of their time:
# half again as many as the cores keeps the cores busy
ctest --preset ci -j "$(( $(nproc) * 3 / 2 ))" "$@"
