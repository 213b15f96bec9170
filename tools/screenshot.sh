#!/bin/sh
# Writes what the window mode shows after some frames to a PNG:
#   tools/screenshot.sh OUT.png [FRAMES] [more spellkeep flags...]
# Without an X display it uses SDL's offscreen driver (Mesa through EGL).
set -e
out=${1:?usage: tools/screenshot.sh OUT.png [FRAMES] [flags...]}
frames=${2:-60}
[ $# -ge 2 ] && shift 2 || shift 1
bin=${SPELLKEEP:-$(dirname "$0")/../build/spellkeep}
if [ -z "$DISPLAY" ]; then export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}; fi
exec "$bin" --frames "$frames" --screenshot "$out" "$@"
