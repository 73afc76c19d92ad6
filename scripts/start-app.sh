#!/usr/bin/env bash
# Starts the program; on a machine without a display it runs under a virtual X server instead.
set -euo pipefail
app="$1"; shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app" "$@"
fi
echo "No display found: starting Kalvora under a virtual X server (Xvfb)." >&2
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$app" "$@"
