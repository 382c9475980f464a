#!/bin/bash
# run-tests.sh [--arch ARCH] [ctest arguments...]
# Builds Verodesk and runs every test (unit, widget and whole-program).
# Extra arguments go to ctest (for example -R tst_slides).
# With --arch (arm64, armhf) the test tree is cross-built for that Debian
# architecture (build-tests-ARCH/) and the suite runs emulated, through
# scripts/emulate.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
arch=""
if [ "${1:-}" = "--arch" ]; then
    arch="${2:?run-tests.sh --arch ARCH}"
    shift 2
    [ "$arch" = "$(dpkg --print-architecture)" ] && arch=""
fi
build="${VERODESK_TEST_BUILD_DIR:-$here/build-tests}${arch:+-$arch}"
"$here/scripts/install-deps.sh" ${arch:+--arch "$arch"}
"$here/scripts/fetch-fonts.sh"
# Unoptimised and without debug information: it halves the build on a
# two-core machine, and the tests spend their time waiting, not computing.
"$here/scripts/build.sh" ${arch:+--arch "$arch"} "$build" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$build"
if [ -n "$arch" ]; then
    exec "$here/scripts/emulate.sh" "$arch" ctest --output-on-failure -j "$jobs" "$@"
fi
exec ctest --output-on-failure -j "$jobs" "$@"
