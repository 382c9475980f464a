#!/bin/bash
# The teacher's week on the sample course: the report over LAPTOPS learner
# databases (text, CSV and the HTML page) and the install of the course as a
# pack, folder and .tar; prints wall time and peak memory of each.
# COPIES grows the course: every part is there that many times (under new
# names), as a course of a school year would be.
# Usage: bench/class-report.sh [BUILD_DIR] [LAPTOPS] [LEARNERS] [COPIES]
set -euo pipefail
build="${1:-build}"
laptops="${2:-30}"
learners="${3:-3}"
copies="${4:-5}"
tool="$build/tools/course/verodesk-course"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" sample "$work/root" > /dev/null 2>&1
for subject in "$work"/root/course/en/*/; do
    parts=$(cat "$subject/catalog.txt")
    for k in $(seq 2 "$copies"); do
        for part in $parts; do
            cp -r "$subject/$part" "$subject/${part}_$k"
            echo "${part}_$k" >> "$subject/catalog.txt"
        done
    done
done
"$tool" check "$work/root" | tail -1
"$build/bench/classreport/bench_classdata" "$work/root" "$work/stick" "$laptops" "$learners"
echo "course: $(du -sh "$work/root/course" | cut -f1), $(find "$work/root/course" -type f | wc -l) files"
# One laptop's database was damaged on the way: it is named and skipped.
head -c 8192 /dev/urandom > "$work/stick/laptop-damaged.db"

measure() {
    local label="$1"; shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2> "$work/err" || true
    read -r seconds kib < <(tail -1 "$work/time")
    printf '%-28s %6.2f s  %6d MiB\n' "$label" "$seconds" $(( kib / 1024 ))
}
for format in text --csv; do
    args=(); [ "$format" = text ] || args=("$format")
    measure "report $format" "$tool" report "$work"/stick/*.db --course "$work/root" "${args[@]}"
done
measure "report --html" "$tool" report "$work"/stick/*.db --course "$work/root" --html "$work/class.html"
echo "stderr: $(cat "$work/err")"
echo "page: $(du -h "$work/class.html" | cut -f1)"

mkdir -p "$work/laptop"
cp -r "$work/root/course" "$work/laptop/course"
tar -cf "$work/pack.tar" -C "$work/root" course
measure "install (folder)" "$tool" install "$work/root/course" "$work/laptop"
measure "install (.tar)" "$tool" install "$work/pack.tar" "$work/laptop"
measure "install --rollback" "$tool" install --rollback "$work/laptop"
