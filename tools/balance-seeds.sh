#!/usr/bin/env bash
# Mean castle health left per level over several seeds, for each skill: one seed's run varies by
# about +-0.15 per level, so balance is judged on the mean. Each level counts its first try only
# (the player retries a lost level); a lost level counts as 0; wins/runs says how many runs reached it;
# then the level's length in seconds of battle (shortest, mean, longest first try).
# Usage: SEEDS="1 2 3 4 5 6" tools/balance-seeds.sh [levels] [skills...]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-14}
shift || true
skills=("$@")
[ ${#skills[@]} -gt 0 ] || skills=(1 0.6)
seeds=(${SEEDS:-1 2 3 4 5 6})
build_dir=${BUILD_DIR:-build}
out=${OUT_DIR:-$(mktemp -d)}
for skill in "${skills[@]}"; do
  for seed in "${seeds[@]}"; do
    rm -rf "$out/data-$skill-$seed"
    "$build_dir/spellkeep" --headless --frames 100000000 --seed "$seed" --autoplay --autoplay-skill "$skill" \
      --autoplay-levels "$levels" --data-dir "$out/data-$skill-$seed" --report "$out/report-$skill-$seed.json" \
      >/dev/null 2>&1 &
    while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-4}" ]; do wait -n; done
  done
done
wait
for skill in "${skills[@]}"; do
  echo "== skill $skill, seeds ${seeds[*]}: level, mean castle health at the first try, wins/runs, seconds min/mean/max"
  jq -rs '[.[] | .levels | group_by(.level)[] | .[0]] | group_by(.level)[]
          | "\(.[0].level)\t\([.[] | if .result == "win" then .castleHealth else 0 end] | add / length * 100 | round / 100)\t\([.[] | select(.result == "win")] | length)/\(length)\t\([.[].time] | min | round)/\([.[].time] | add / length | round)/\([.[].time] | max | round)"' \
    "$out"/report-"$skill"-*.json
done
echo "reports in $out"
