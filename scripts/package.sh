#!/bin/bash
# package.sh [BUILD_DIR [OUT_DIR]]
# Writes OUT_DIR/verodesk_<version>_<arch>.deb (default dist/) and prints its path.
# Without BUILD_DIR it first builds an optimised program in build-package/;
# with one, that already built tree is packaged as it is (the package test
# reuses the test tree). The package's binaries are stripped either way.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${2:-$here/dist}"
if [ $# -ge 1 ]; then
    build="$(cd "$1" && pwd)"
else
    VERODESK_PACKAGING=1 "$here/scripts/install-deps.sh"
    "$here/scripts/fetch-fonts.sh"
    build="$here/build-package"
    "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release \
        -DVERODESK_BUILD_TESTS=OFF -DVERODESK_BUILD_BENCH=OFF
fi
[ -f "$build/CPackConfig.cmake" ] || { echo "package: $build is not a configured build tree" >&2; exit 1; }

mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! (cd "$build" && cpack --config CPackConfig.cmake -B "$work") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
for deb in "$work"/verodesk_*.deb; do
    [ -f "$deb" ] || { cat "$work/cpack.log" >&2; echo "package: no package written" >&2; exit 1; }
    cp "$deb" "$out/"
    echo "$out/$(basename "$deb")"
done
