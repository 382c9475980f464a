#!/bin/bash
# build.sh BUILD_DIR [cmake options...]: configures and builds with one job per core.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"; shift
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$here" -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$jobs"
