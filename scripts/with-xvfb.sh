#!/bin/bash
# with-xvfb.sh WxH COMMAND [ARGS...]
# Runs COMMAND against a private Xvfb server of the given screen size, so
# tests can run side by side without sharing a display.
set -euo pipefail
size="$1"; shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

fdfile=$(mktemp)
exec 3<>"$fdfile"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$fdfile"' EXIT

for _ in $(seq 1 100); do
    display=$(head -n1 "$fdfile" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.05
done
[ -n "${display:-}" ] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
"$@"
