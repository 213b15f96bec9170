#!/usr/bin/env bash
# A long soak of the built-in good player under AddressSanitizer + UndefinedBehaviorSanitizer: it
# plays N levels (default 100) in one process from a fresh save and must end with no sanitizer report,
# no logged error, and flat memory: the highest resident size at the end of the last 10 levels
# within 10% of the highest over levels 10 to 20. Not part of the normal test run (it takes minutes).
# Usage: tools/soak.sh [levels] [skill]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-100}
skill=${2:-1}
build_dir=${BUILD_DIR:-build-asan}
jobs=${JOBS:-5}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DSPELLKEEP_SANITIZE=ON -DSPELLKEEP_BENCH=OFF \
    ${CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build_dir" -j"$jobs" --target spellkeep
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
"$build_dir/spellkeep" --headless --frames 100000000 --autoplay --autoplay-skill "$skill" \
  --autoplay-levels "$levels" --seed 1 --data-dir "$work/data" --report "$work/report.json" \
  >"$work/out.log" 2>&1 || status=$?
tail -n "$((levels + 3))" "$work/out.log" | grep -v '^\[' || true
cp "$work/report.json" "$build_dir/soak-report.json" 2>/dev/null || true  # kept for a closer look
sanitizer=$(grep -c -E 'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:' "$work/out.log" || true)
python3 - "$work/report.json" "$levels" "$status" "$sanitizer" "$work/out.log" <<'PY'
import json, re, sys
path, want, status, sanitizer = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
m = re.search(r"(\d+) errors, (\d+) warnings logged", open(sys.argv[5], errors="replace").read())
errors = int(m.group(1)) if m else -1
try:
    levels = json.load(open(path))["levels"]
except Exception as e:
    print(f"soak: no report ({e})"); sys.exit(1)
rss = [l.get("residentKb", 0) for l in levels]
wins = sum(l["result"] == "win" for l in levels)
ok = status == 0 and sanitizer == 0 and errors == 0 and len(levels) == want
print(f"soak: {len(levels)} levels ({wins} won), exit status {status}, {sanitizer} sanitizer reports, {errors} errors logged")
if len(levels) >= 30 and all(rss):
    early, late = max(rss[9:20]), max(rss[-10:])
    growth = (late - early) / early
    print(f"soak: peak resident size levels 10-20 {early} kB, last 10 levels {late} kB ({growth:+.1%})")
    ok = ok and growth <= 0.10
sys.exit(0 if ok else 1)
PY
