#!/bin/bash
# startup.sh [BUILD_DIR] [RUNS]
# Median time from process start until the screen stops changing, for the
# Verodesk home page and for two bare full-screen Qt windows (widgets drawn in
# software only, the floor, and Qt's default set-up), measured in turns in the
# same run on a private Xvfb of 1920 x 1080; then the resident memory of each
# once its screen is still. Beside the median of the ratios within a turn
# stands the range that holds it with 95 % confidence: a ratio is shown to be
# below a goal only where the whole range lies below it. Where the build has
# first_frame_run and first_frame_hook.so, the same runs also note when each
# program handed its first frame to the X server, which the settle timer's
# polls (some 15 ms each) only see later.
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
runner="$build/bench/startup/first_frame_run"
hook="$build/bench/startup/first_frame_hook.so"
[ -x "$runner" ] && [ -f "$hook" ] || runner=""

work=$(mktemp -d)
# The single-instance lock lives in the runtime folder, a tmpfs in a desktop
# session; on a disk the lock's flush alone would add milliseconds.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    runtime=$(mktemp -d /dev/shm/verodesk-bench.XXXXXX)
else
    runtime="$work/runtime"
fi
trap 'rm -rf "$work" "$runtime"' EXIT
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
         "$work/home/pupil" "$runtime"
chmod 700 "$runtime"

cat >"$work/measure.sh" <<INNER
#!/bin/bash
set -u
export VERODESK_DATA_ROOT="$data" HOME="$work/home/pupil" XDG_RUNTIME_DIR="$runtime"
export VERODESK_UPDATE_URL="https://127.0.0.1:9/version_info.json"
median() { sort -n | awk '{ v[NR] = \$1 } END { if (NR == 0) print "none"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The range that holds the median of the numbers on stdin with 95 % confidence,
# from the ranks of the sorted numbers alone (no assumption about their spread).
interval() { sort -n | awk '{ v[NR] = \$1 } END { if (NR < 6) { print "too few turns"; exit }
    h = 0.98 * sqrt(NR); lo = int(NR / 2 - h); hi = int(NR / 2 + 1 + h + 0.999)
    if (lo < 1) lo = 1; if (hi > NR) hi = NR; printf "%.3f-%.3f\n", v[lo], v[hi] }'; }
: >"$work/verodesk.txt"; : >"$work/raster.txt"; : >"$work/bare.txt"
# One warm-up of each (file caches, the database file), not counted.
"$SETTLE" $stable_ms 15000 "$program" >/dev/null 2>&1 || true
"$SETTLE" $stable_ms 15000 "$bare" raster >/dev/null 2>&1 || true
"$SETTLE" $stable_ms 15000 "$bare" >/dev/null 2>&1 || true
frames="$work/frames.txt"
: >"$work/pairs.txt"; : >"$work/frame-pairs.txt"
# settle NAME PROGRAM [ARGS...]: the settle time; the first frame's time, if
# noted, goes to frame-NAME.
settle() {
    local name=\$1; shift
    if [ -n "$runner" ]; then
        rm -f "\$frames"
        FIRST_FRAME_LOG="\$frames" LD_PRELOAD="$hook" \
            "$SETTLE" $stable_ms 15000 "$runner" "\$@" 2>/dev/null | grep -v none | tail -n 1
        head -n 1 "\$frames" 2>/dev/null | cut -d" " -f1 >"$work/frame-\$name" || : >"$work/frame-\$name"
    else
        "$SETTLE" $stable_ms 15000 "\$@" 2>/dev/null | grep -v none | tail -n 1
    fi
}
for i in \$(seq 1 $runs); do
    tv=\$(settle v "$program"); tr=\$(settle r "$bare" raster); tb=\$(settle b "$bare")
    [ -n "\$tv" ] && echo "\$tv" >>"$work/verodesk.txt"
    [ -n "\$tr" ] && echo "\$tr" >>"$work/raster.txt"
    [ -n "\$tb" ] && echo "\$tb" >>"$work/bare.txt"
    # The three runs of one turn share the machine's load of that moment.
    [ -n "\$tv" ] && [ -n "\$tr" ] && [ -n "\$tb" ] && echo "\$tv \$tr \$tb" >>"$work/pairs.txt"
    if [ -n "$runner" ]; then
        fv=\$(cat "$work/frame-v"); fr=\$(cat "$work/frame-r"); fb=\$(cat "$work/frame-b")
        [ -n "\$fv" ] && [ -n "\$fr" ] && echo "\$fv \$fr \${fb:-0}" >>"$work/frame-pairs.txt"
    fi
done
v=\$(median <"$work/verodesk.txt"); r=\$(median <"$work/raster.txt"); b=\$(median <"$work/bare.txt")
echo "runs: $runs each, screen settled for ${stable_ms} ms"
echo "Verodesk home page:             median \$v s  (\$(tr '\n' ' ' <"$work/verodesk.txt"))"
echo "bare window, software (floor):  median \$r s  (\$(tr '\n' ' ' <"$work/raster.txt"))"
echo "bare window, Qt's default:      median \$b s  (\$(tr '\n' ' ' <"$work/bare.txt"))"
awk -v v="\$v" -v r="\$r" -v b="\$b" 'BEGIN { if (r > 0 && b > 0 && v != "none")
    printf "start-up ratio: %.2f x the floor, %.2f x the default window\n", v / r, v / b }'
awk '\$2 > 0 { printf "%.3f\\n", \$1 / \$2 }' "$work/pairs.txt" >"$work/ratios.txt"
pr=\$(median <"$work/ratios.txt"); pri=\$(interval <"$work/ratios.txt")
pb=\$(awk '\$3 > 0 { printf "%.3f\\n", \$1 / \$3 }' "$work/pairs.txt" | median)
echo "median of the ratios within a turn: \$pr x the floor (95 % range \$pri), \$pb x the default window (\$(wc -l <"$work/pairs.txt") turns)"
if [ -s "$work/frame-pairs.txt" ]; then
    fv=\$(cut -d' ' -f1 "$work/frame-pairs.txt" | median); fr=\$(cut -d' ' -f2 "$work/frame-pairs.txt" | median)
    awk '\$2 > 0 { printf "%.3f\\n", \$1 / \$2 }' "$work/frame-pairs.txt" >"$work/frame-ratios.txt"
    fq=\$(median <"$work/frame-ratios.txt"); fqi=\$(interval <"$work/frame-ratios.txt")
    echo "first frame handed to the X server: Verodesk median \$fv s, floor \$fr s;" \
         "\$(awk -v v="\$fv" -v r="\$fr" 'BEGIN { printf "%.2f", v / r }') x the floor," \
         "median of the ratios within a turn \$fq x (95 % range \$fqi, \$(wc -l <"$work/frame-pairs.txt") turns)"
fi

# Resident memory (MiB) a few seconds after start, when the screen is still.
rss() {
    "\$@" >/dev/null 2>&1 &
    local pid=\$!
    sleep 3
    awk '/^VmRSS/ { printf "%.1f", \$2 / 1024 }' "/proc/\$pid/status" 2>/dev/null || echo none
    kill \$pid 2>/dev/null; wait \$pid 2>/dev/null
}
mv=\$(rss "$program"); mr=\$(rss "$bare" raster); mb=\$(rss "$bare")
echo "resident memory: Verodesk \$mv MiB, floor \$mr MiB, default window \$mb MiB"
awk -v v="\$mv" -v r="\$mr" -v b="\$mb" 'BEGIN {
    printf "memory: floor + %.1f MiB, default window + %.1f MiB\n", v - r, v - b }'
INNER
chmod +x "$work/measure.sh"
"$root/scripts/with-xvfb.sh" 1920x1080 "$work/measure.sh" 2>/dev/null
