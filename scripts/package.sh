#!/bin/bash
# package.sh [--arch ARCH] [BUILD_DIR [OUT_DIR]]
# Writes OUT_DIR/verodesk_<version>_<arch>.deb (default dist/) and prints its path.
# Without BUILD_DIR it first builds an optimised program in build-package/
# (build-package-ARCH/ with --arch, a cross build for that Debian
# architecture); with one, that already built tree is packaged as it is (the
# package test reuses the test tree). The package's architecture is the one
# the tree was built for; --arch with a tree built for another one fails.
# The package's binaries are stripped either way.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
arch=""
if [ "${1:-}" = "--arch" ]; then
    arch="${2:?package.sh --arch ARCH}"
    shift 2
fi
out="${2:-$here/dist}"
if [ $# -ge 1 ]; then
    build="$(cd "$1" && pwd)"
else
    VERODESK_PACKAGING=1 "$here/scripts/install-deps.sh" ${arch:+--arch "$arch"}
    "$here/scripts/fetch-fonts.sh"
    build="$here/build-package${arch:+-$arch}"
    "$here/scripts/build.sh" ${arch:+--arch "$arch"} "$build" -DCMAKE_BUILD_TYPE=Release \
        -DVERODESK_BUILD_TESTS=OFF -DVERODESK_BUILD_BENCH=OFF
fi
[ -f "$build/CPackConfig.cmake" ] || { echo "package: $build is not a configured build tree" >&2; exit 1; }
built="$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
[ -n "$built" ] || { echo "package: $build names no architecture" >&2; exit 1; }
if [ -n "$arch" ] && [ "$arch" != "$built" ]; then
    echo "package: $build is built for $built, not $arch" >&2
    exit 1
fi
# dpkg-shlibdeps reads the libraries of the package's architecture (and uses
# its objdump), not the build machine's.
export DEB_HOST_ARCH="$built"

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
