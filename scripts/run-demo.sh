#!/bin/bash
# Builds Verodesk and starts it on a sample data root made in the build tree.
# The real data root is never touched.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VERODESK_BUILD_DIR:-$here/build}"
"$here/scripts/install-deps.sh"
"$here/scripts/fetch-fonts.sh"
"$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

root="$build/demo-root"
if [ ! -d "$root/course" ]; then
    "$build/tools/course/verodesk-course" sample "$root"
fi
export VERODESK_DATA_ROOT="$root"
exec "$build/Verodesk" "$@"
