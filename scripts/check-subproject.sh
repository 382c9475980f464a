#!/bin/bash
# Configures the whole tree (tests included) as a subproject of a throw-away
# parent project, the way a super-build would use it, and builds Verodesk.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/parent"
cat >"$work/parent/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(VerodeskParent LANGUAGES CXX)
add_subdirectory("$here" verodesk)
CMAKE
cmake -S "$work/parent" -B "$work/build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 >/dev/null
cmake --build "$work/build" --target Verodesk -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
test -x "$work/build/verodesk/Verodesk"
echo "Verodesk builds as a subproject"
