#!/bin/bash
# Times "verodesk-course check" on the sample data root: prints every run and
# the median, in milliseconds. Usage: bench/course-check.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-build}"
runs="${2:-11}"
tool="$build/tools/course/verodesk-course"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
"$tool" sample "$root" > /dev/null 2>&1
times=()
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$tool" check "$root" > /dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
done
echo "check runs (ms): ${times[*]}"
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "median: ${sorted[$(( runs / 2 ))]} ms"
