#!/bin/bash
# Builds Verodesk and runs every test (unit, widget and whole-program).
# Extra arguments go to ctest (for example -R tst_slides).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VERODESK_TEST_BUILD_DIR:-$here/build-tests}"
"$here/scripts/install-deps.sh"
"$here/scripts/fetch-fonts.sh"
# Unoptimised and without debug information: it halves the build on a
# two-core machine, and the tests spend their time waiting, not computing.
"$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
