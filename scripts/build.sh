#!/bin/bash
# build.sh [--arch ARCH] BUILD_DIR [cmake options...]
# Configures and builds with one job per core. With --arch (arm64, armhf) it
# cross-builds for that Debian architecture with the toolchain file from
# cmake/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
arch=""
if [ "${1:-}" = "--arch" ]; then
    arch="${2:?build.sh --arch ARCH BUILD_DIR}"
    shift 2
fi
build="$1"; shift
jobs="$(nproc 2>/dev/null || echo 2)"
cross=()
if [ -n "$arch" ] && [ "$arch" != "$(dpkg --print-architecture)" ]; then
    case "$arch" in
        arm64) toolchain="$here/cmake/aarch64-linux-gnu.cmake" ;;
        armhf) toolchain="$here/cmake/arm-linux-gnueabihf.cmake" ;;
        *) echo "build.sh: no toolchain file for $arch" >&2; exit 2 ;;
    esac
    cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
fi
cmake -S "$here" -B "$build" "${cross[@]}" "$@" >/dev/null
cmake --build "$build" -j "$jobs"
