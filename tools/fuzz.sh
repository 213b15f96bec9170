#!/usr/bin/env bash
# Fuzzes every harness of tests/fuzz/harnesses.txt with libFuzzer (clang 14, AddressSanitizer and
# UndefinedBehaviorSanitizer) for SECONDS each (default 60), one after the other, from the seeds,
# the dictionary and the corpus grown by earlier runs (kept in the build folder). A crash is copied
# to tests/fuzz/regressions/<harness>/, which every ctest run replays, and fails the run.
# Usage: tools/fuzz.sh [SECONDS]    (BUILD_DIR=build-fuzz, JOBS=nproc by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build_dir=${BUILD_DIR:-build-fuzz}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPELLKEEP_FUZZ=ON \
  -DSPELLKEEP_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build_dir" --target fuzzers -j"$jobs"

status=0
summary=()
while read -r name source dict seeds; do
  case "$name" in ''|'#'*) continue ;; esac
  corpus="$build_dir/fuzz-corpus/$name"
  artifacts="$build_dir/fuzz-artifacts/$name"
  log="$build_dir/fuzz-$name.log"
  mkdir -p "$corpus" "$artifacts"
  # The first folder receives new inputs; the seeds are only read.
  # shellcheck disable=SC2086
  "$build_dir/tests/fuzz/fuzz_$name" "$corpus" tests/fuzz/regressions/"$name" $seeds \
    -dict=tests/fuzz/"$dict" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1 || true
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -oE '(#[0-9]+\s+(DONE|INITED|NEW|REDUCE|pulse)\s+cov: [0-9]+ ft: [0-9]+)' "$log" | tail -1 |
        sed -E 's/.*cov: ([0-9]+) ft: ([0-9]+)/\1 edges, \2 features/' || true)
  crashes=0
  for f in "$artifacts"/*; do
    [ -e "$f" ] || continue
    crashes=$((crashes + 1))
    cp "$f" tests/fuzz/regressions/"$name"/
    rm "$f"
  done
  summary+=("$name: $runs runs, coverage ${cov:-?}, $(ls "$corpus" | wc -l) corpus inputs, $crashes crashes")
  if [ "$crashes" -gt 0 ]; then
    status=1
    echo "fuzz: $name crashed; the input is in tests/fuzz/regressions/$name/ (log: $log)" >&2
  fi
done < tests/fuzz/harnesses.txt
printf 'fuzz: %s\n' "${summary[@]}"
exit $status
