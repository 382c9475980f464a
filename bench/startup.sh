#!/bin/bash
# startup.sh [BUILD_DIR] [RUNS]
# Median time from process start until the screen stops changing, for the
# Verodesk home page and for a bare full-screen Qt window, measured in turns
# in the same run on a private Xvfb of 1920 x 1080.
# Needs the settle timer: SETTLE=/path/to/settle, or SETTLE_SOURCE=/path/to/its
# CMake project (it is then built into BUILD_DIR/settle).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-11}
stable_ms=${STABLE_MS:-1000}

if [ -z "${SETTLE:-}" ]; then
    [ -n "${SETTLE_SOURCE:-}" ] || { echo "set SETTLE or SETTLE_SOURCE" >&2; exit 2; }
    cmake -S "$SETTLE_SOURCE" -B "$build/settle" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build/settle" >/dev/null
    SETTLE="$build/settle/settle"
fi
program="$build/Verodesk"
bare="$build/bench/startup/bench_bare_window"
for f in "$SETTLE" "$program" "$bare"; do
    [ -x "$f" ] || { echo "missing $f (build the targets Verodesk and bench_bare_window)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
tool="$build/tools/course/verodesk-course"
if [ -x "$tool" ]; then
    "$tool" sample "$data" >/dev/null 2>&1
    echo "data root: course tool sample"
else
    echo "data root: empty course/en"
fi
mkdir -p "$data/course/en" "$data/course/.temp" "$data/sqlite" "$data/update" "$data/novice_tutorial" \
         "$work/home/pupil" "$work/runtime"
chmod 700 "$work/runtime"

cat >"$work/measure.sh" <<INNER
#!/bin/bash
set -u
export VERODESK_DATA_ROOT="$data" HOME="$work/home/pupil" XDG_RUNTIME_DIR="$work/runtime"
export VERODESK_UPDATE_URL="https://127.0.0.1:9/version_info.json"
median() { sort -n | awk '{ v[NR] = \$1 } END { if (NR == 0) print "none"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$work/verodesk.txt"; : >"$work/bare.txt"
# One warm-up of each (file caches, the database file), not counted.
"$SETTLE" $stable_ms 15000 "$program" >/dev/null 2>&1 || true
"$SETTLE" $stable_ms 15000 "$bare" >/dev/null 2>&1 || true
for i in \$(seq 1 $runs); do
    "$SETTLE" $stable_ms 15000 "$program" 2>/dev/null | grep -v none >>"$work/verodesk.txt" || true
    "$SETTLE" $stable_ms 15000 "$bare" 2>/dev/null | grep -v none >>"$work/bare.txt" || true
done
v=\$(median <"$work/verodesk.txt"); b=\$(median <"$work/bare.txt")
echo "runs: $runs each, screen settled for ${stable_ms} ms"
echo "Verodesk home page: median \$v s  (\$(tr '\n' ' ' <"$work/verodesk.txt"))"
echo "bare Qt window:     median \$b s  (\$(tr '\n' ' ' <"$work/bare.txt"))"
awk -v v="\$v" -v b="\$b" 'BEGIN { if (b > 0 && v != "none") printf "ratio: %.2f\n", v / b }'
INNER
chmod +x "$work/measure.sh"
"$root/scripts/with-xvfb.sh" 1920x1080 "$work/measure.sh" 2>/dev/null
