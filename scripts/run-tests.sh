#!/bin/bash
# Builds Verodesk and runs every test (unit, widget and whole-program).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VERODESK_BUILD_DIR:-$here/build}"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
