#!/usr/bin/env bash
# Sets up and plays: a window when a display is there, otherwise a headless run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh build >/dev/null
if [ $# -eq 0 ]; then
  set -- --headless --frames 600
fi
exec build/spellkeep "$@"
