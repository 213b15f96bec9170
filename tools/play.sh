#!/usr/bin/env bash
# Sets up and plays: in a window when there is a display, otherwise a headless run that the built-in
# player plays (100 s of game time: level 1 and on into level 2). Extra flags go to spellkeep.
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
exec build/spellkeep --headless --autoplay --frames 6000 "$@"
