#!/usr/bin/env bash
# Sets up (packages, configure, build) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
tools/setup.sh "$build_dir" "$@"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs"
