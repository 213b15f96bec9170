#!/usr/bin/env bash
# The built-in player over many seeds at each skill, every (skill, seed) run an independent job of
# GNU parallel: all cores of this machine by default, other machines through parallel's own
# --sshlogin/--sshloginfile (each must hold this checkout, built, at the same path, or at REMOTE_DIR).
# Every run's report comes back on the job's output, so the tables are merged here whatever machine
# played it.
#
# Per skill: mean castle health left per level over the seeds (a seed varies by about +-0.15 per
# level, so balance is judged on the mean), counting each level's first try only (the player retries
# a lost level, and a lost level counts as 0); wins/runs says how many runs reached it; the level's
# length in seconds of battle (shortest, mean, longest first try). Then per seed: first-try wins,
# battles fought before level 20, the longest run of defeats, the most coins banked at a level's end,
# and the most of them held against the income of that level and the one before (at most 1: never
# more than two levels' income in hand).
#
# Usage: SEEDS="1 2 3" tools/balance-seeds.sh [parallel options] [levels] [skills...]
#   parallel options pass through: -j/--jobs N, -S/--sshlogin LOGIN, --sshloginfile FILE
#   (default: SEEDS 1..12, 14 levels, skills 1 and 0.6; OUT_DIR keeps the reports, BUILD_DIR the build;
#   DIFFICULTY=easy|normal|hard sets settings.difficulty in each run's fresh data folder before it plays,
#   through sqlite3 on the machine that plays it)
set -euo pipefail
cd "$(dirname "$0")/.."
passthrough=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j|--jobs|-S|--sshlogin|--sshloginfile) passthrough+=("$1" "$2"); shift 2 ;;
    --jobs=*|--sshlogin=*|--sshloginfile=*) passthrough+=("$1"); shift ;;
    *) break ;;
  esac
done
levels=${1:-14}
shift || true
skills=("$@")
[ ${#skills[@]} -gt 0 ] || skills=(1 0.6)
seeds=(${SEEDS:-1 2 3 4 5 6 7 8 9 10 11 12})
build_dir=${BUILD_DIR:-build}
out=${OUT_DIR:-$(mktemp -d)}
dir=${REMOTE_DIR:-$(pwd)}
difficulty=${DIFFICULTY:-normal}
case "$difficulty" in easy|normal|hard) ;; *) echo "balance-seeds: DIFFICULTY is easy, normal or hard, not '$difficulty'" >&2; exit 2 ;; esac
[ "$difficulty" = normal ] || command -v sqlite3 >/dev/null || { echo "balance-seeds: DIFFICULTY needs sqlite3" >&2; exit 2; }
command -v parallel >/dev/null || { echo "balance-seeds: GNU parallel is missing (tools/setup.sh installs it)" >&2; exit 2; }
[ -x "$build_dir/spellkeep" ] || { echo "balance-seeds: no $build_dir/spellkeep: build first" >&2; exit 2; }
rm -rf "$out/runs"
mkdir -p "$out"

# One run: a fresh data folder (made by a two-frame run and given the difficulty when it is not the
# default), the report printed on the job's output (to come back over ssh).
job="cd '$dir' && d=\$(mktemp -d) && "
if [ "$difficulty" != normal ]; then
  job+="'$build_dir/spellkeep' --headless --frames 2 --data-dir \$d/data >/dev/null 2>&1 && "
  job+="sqlite3 \$d/data/store.db \"INSERT OR REPLACE INTO entries VALUES ('settings.difficulty', '$difficulty')\" && "
fi
job+="'$build_dir/spellkeep' --headless --frames 100000000 --seed {2}"
job+=" --autoplay --autoplay-skill {1} --autoplay-levels $levels --data-dir \$d/data --report \$d/report.json"
job+=" >/dev/null 2>&1; cat \$d/report.json; rm -rf \$d"
start=$(date +%s.%N)
parallel --will-cite "${passthrough[@]}" --results "$out/runs" "$job" ::: "${skills[@]}" ::: "${seeds[@]}" >/dev/null
seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')

# Merged: one line per level played, with its skill and seed.
: > "$out/levels.jsonl"
for skill in "${skills[@]}"; do
  for seed in "${seeds[@]}"; do
    report="$out/runs/1/$skill/2/$seed/stdout"
    if ! jq -e .levels "$report" >/dev/null 2>&1; then
      echo "balance-seeds: skill $skill seed $seed left no report" >&2
      continue
    fi
    jq -c --arg skill "$skill" --argjson seed "$seed" '.levels[] | {skill: $skill, seed: $seed} + .' "$report" >> "$out/levels.jsonl"
  done
done

for skill in "${skills[@]}"; do
  echo "== skill $skill, $difficulty, seeds ${seeds[*]}: level, mean castle health at the first try, wins/runs, seconds min/mean/max"
  jq -rs --arg skill "$skill" '[.[] | select(.skill == $skill)] | group_by(.seed) | map(group_by(.level) | map(.[0])) | add
          | group_by(.level)[]
          | "\(.[0].level)\t\([.[] | if .result == "win" then .castleHealth else 0 end] | add / length * 100 | round / 100)\t\([.[] | select(.result == "win")] | length)/\(length)\t\([.[].time] | min | round)/\([.[].time] | add / length | round)/\([.[].time] | max | round)"' \
    "$out/levels.jsonl"
  echo "-- per seed: first-try wins/levels, battles before level 20, most defeats in a row, most coins banked, most banked / two levels' income"
  jq -rs --arg skill "$skill" '[.[] | select(.skill == $skill)] | group_by(.seed)[]
          | . as $runs
          | ($runs | group_by(.level) | map(.[0])) as $first
          | ([range(0; $runs | length) as $i | $runs[$i].coinsBanked / ([$runs[$i].coinsEarned + (if $i > 0 then $runs[$i - 1].coinsEarned else 0 end), 1] | max)] | max) as $held
          | (reduce $runs[] as $l ({run: 0, most: 0}; if $l.result == "lose" then .run += 1 | .most = ([.most, .run] | max) else .run = 0 end)) as $streak
          | "seed \($runs[0].seed)\t\([$first[] | select(.result == "win")] | length)/\($first | length)\t\(if any($runs[]; .level >= 20) then [$runs[] | select(.level < 20)] | length else "-" end)\t\($streak.most)\t\([$runs[].coinsBanked] | max)\t\($held * 100 | round / 100)"' \
    "$out/levels.jsonl"
  jq -rs --arg skill "$skill" '[.[] | select(.skill == $skill)] | group_by(.seed) | map(group_by(.level) | map(.[0])) | add
          | ([.[] | select(.result == "win")] | length) as $wins
          | "all seeds: first-try wins \($wins)/\(length) = \($wins / length * 1000 | round / 10)%"' \
    "$out/levels.jsonl"
done
echo "$(wc -l < "$out/levels.jsonl") level-runs in $(printf '%.0f' "$seconds") s of wall time; reports in $out"
