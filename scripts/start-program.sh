#!/usr/bin/env bash
# Starts the program: on the display when there is one, else under a virtual display (xvfb-run),
# saying so, since the program then shows no window and the terminal would sit silent.
#   scripts/start-program.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
program=$1
shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: mofan runs under a virtual display (xvfb-run) and shows no window; stop it with Ctrl+C." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$program" "$@"
fi
exec "$program" "$@"
