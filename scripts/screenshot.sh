#!/usr/bin/env bash
# Takes a screenshot of the program as a person would see it: a virtual screen with a window
# manager (so window captions are drawn), the program started with the given arguments, the whole
# screen saved as PNG after a few seconds, then the program ended.
#   scripts/screenshot.sh OUT.png SECONDS PROGRAM [ARGUMENTS...]
# e.g. scripts/screenshot.sh /tmp/main.png 5 build-release/mofan --home /tmp/home
set -euo pipefail
if [ -z "${SCREENSHOT_INSIDE:-}" ]; then
  exec env SCREENSHOT_INSIDE=1 xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
out=$1 seconds=$2
shift 2
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$@" >/dev/null 2>&1 &
program=$!
sleep "$seconds"
import -window root "$out"
kill "$program" "$wm" 2>/dev/null || true
wait 2>/dev/null || true
