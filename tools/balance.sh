#!/usr/bin/env bash
# The balance report: the built-in player plays LEVELS levels (default 30) from a fresh start at
# each skill (default 1, 0.6 and 0.3) and prints its table; the JSON reports stay in OUT_DIR.
# Usage: tools/balance.sh [levels] [skills...]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-30}
shift || true
skills=("$@")
[ ${#skills[@]} -gt 0 ] || skills=(1 0.6 0.3)
build_dir=${BUILD_DIR:-build}
out=${OUT_DIR:-$(mktemp -d)}
for skill in "${skills[@]}"; do
  rm -rf "$out/data-$skill"
  echo "== skill $skill"
  "$build_dir/spellkeep" --headless --frames 100000000 --seed "${SEED:-1}" --autoplay --autoplay-skill "$skill" \
    --autoplay-levels "$levels" --data-dir "$out/data-$skill" --report "$out/report-$skill.json" 2>/dev/null \
    | sed -n '/^level scene/,$p'
done
echo "reports in $out"
