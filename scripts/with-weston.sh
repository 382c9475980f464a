#!/bin/bash
# with-weston.sh WxH PLATFORM COMMAND [ARGS...]
# Runs COMMAND in a private Wayland session: weston's headless backend with
# XWayland, a screen of the given size, its own runtime folder and socket.
# COMMAND sees WAYLAND_DISPLAY, DISPLAY (XWayland), XDG_SESSION_TYPE=wayland
# and QT_QPA_PLATFORM=PLATFORM ("xcb", "wayland", or "session" for none, as
# a desktop session leaves it).
set -euo pipefail
size="$1"; platform="$2"; shift 2
command -v weston >/dev/null || { echo "weston is not installed" >&2; exit 1; }
command -v Xwayland >/dev/null || { echo "Xwayland is not installed" >&2; exit 1; }

runtime="$(mktemp -d)"
chmod 700 "$runtime"
socket="verodesk-$$"
# Pixman draws the output (the headless default draws nothing), and --debug
# lets weston-screenshooter read it.
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --debug --xwayland \
    --width="${size%x*}" --height="${size#*x}" --socket="$socket" --idle-time=0 \
    --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; rm -rf "$runtime"' EXIT

display=""
for _ in $(seq 1 200); do
    display="$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log" 2>/dev/null || true)"
    [ -n "$display" ] && [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$display" ] || [ ! -S "$runtime/$socket" ]; then
    cat "$runtime/weston.log" >&2 || true
    echo "weston did not start" >&2
    exit 1
fi

# An absolute socket path, so that programs with a runtime folder of their
# own (the tests give each one) still find the compositor.
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$runtime/$socket" DISPLAY="$display" XDG_SESSION_TYPE=wayland
if [ "$platform" = session ]; then
    unset QT_QPA_PLATFORM
else
    export QT_QPA_PLATFORM="$platform"
fi
"$@"
