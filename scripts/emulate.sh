#!/bin/bash
# emulate.sh ARCH COMMAND [ARGS...]
# Runs COMMAND, which starts programs built for ARCH (arm64, armhf), under
# qemu-user, shut in as far as emulation needs:
# - in its own PID namespace, so that no process it starts can signal a
#   process of the rest of the machine (an emulated Qt program whose process
#   start fails calls kill(-1, SIGKILL): there it ends only this run);
# - with qemu's binfmt entry switched on only while such runs last, so that
#   the emulated programs can start each other;
# - with nopidfd.c preloaded into every emulated program, so that QProcess
#   starts work under qemu at all.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
arch="${1:?emulate.sh ARCH COMMAND...}"; shift
case "$arch" in
    arm64) triple=aarch64-linux-gnu; entry=qemu-aarch64 ;;
    armhf) triple=arm-linux-gnueabihf; entry=qemu-arm ;;
    *) echo "emulate.sh: nothing to emulate for $arch" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "emulate.sh: needs root (binfmt and PID namespace)" >&2; exit 1; }
command -v unshare >/dev/null || { echo "emulate.sh: unshare is missing" >&2; exit 1; }
command -v update-binfmts >/dev/null || { echo "emulate.sh: binfmt-support is missing" >&2; exit 1; }

# The shim, built for the target, in a folder that the dynamic loader's $LIB
# names per architecture, so that native programs of the run are not touched.
shim="${VERODESK_EMULATION_DIR:-/var/tmp/verodesk-emulation}"
mkdir -p "$shim/lib/$triple"
if [ ! -f "$shim/lib/$triple/libnopidfd.so" ] || [ "$here/emulation/nopidfd.c" -nt "$shim/lib/$triple/libnopidfd.so" ]; then
    "$triple-gcc" -O2 -shared -fPIC -o "$shim/lib/$triple/libnopidfd.so.tmp" "$here/emulation/nopidfd.c" -ldl
    mv "$shim/lib/$triple/libnopidfd.so.tmp" "$shim/lib/$triple/libnopidfd.so"
fi
# An empty one for the native programs, which only want to find a file there.
native="$(gcc -dumpmachine)"
if [ ! -f "$shim/lib/$native/libnopidfd.so" ]; then
    mkdir -p "$shim/lib/$native"
    gcc -shared -x c /dev/null -o "$shim/lib/$native/libnopidfd.so.tmp"
    mv "$shim/lib/$native/libnopidfd.so.tmp" "$shim/lib/$native/libnopidfd.so"
fi

binfmt=/proc/sys/fs/binfmt_misc
[ -e "$binfmt/status" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
# Runs side by side share the entry: each holds the lock shared while it runs;
# the last one to leave (it gets the lock alone) switches the entry off.
exec 9>"/run/lock/verodesk-$entry.lock"
flock -s 9
switch_off() {
    if flock -x -n 9; then
        update-binfmts --disable "$entry" >/dev/null 2>&1 || true
    fi
}
trap switch_off EXIT
update-binfmts --enable "$entry" >/dev/null 2>&1 || true
grep -qx enabled "$binfmt/$entry" || { echo "emulate.sh: $entry could not be switched on" >&2; exit 1; }

# The run: its own PID namespace (and /proc to match); its exit status is
# the command's.
set +e
unshare --pid --fork --mount-proc --kill-child \
    env LD_PRELOAD="$shim/\$LIB/libnopidfd.so${LD_PRELOAD:+:$LD_PRELOAD}" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:verify_asan_link_order=0}" \
        VERODESK_EMULATED="$entry" \
        "$@" 9>&-
status=$?
set -e
exit $status
