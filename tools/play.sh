#!/usr/bin/env bash
# Sets up and plays: in a window when there is a display, otherwise a headless run that the built-in
# player plays (one minute of game time). Extra flags go to spellkeep.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh build >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  status=0
  build/spellkeep "$@" || status=$?
  [ "$status" -ne 6 ] && exit "$status"
  echo "play: no OpenGL 3.3 window here, so the built-in player plays headless instead" >&2
else
  echo "play: no display, so the built-in player plays headless" >&2
fi
exec build/spellkeep --headless --autoplay --frames 3600 "$@"
