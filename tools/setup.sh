#!/usr/bin/env bash
# Installs the Debian packages the build needs (only what is missing), then configures and builds.
# clang 14 (with its sanitizer and fuzzer runtimes) is for the second compiler in CI and tools/fuzz.sh;
# its C++ uses the libstdc++ of g++ 12.
# Usage: tools/setup.sh [build-dir] [extra cmake args...]   (JOBS=N limits the parallel build)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libimgui-dev libstb-dev nlohmann-json3-dev libsqlite3-dev
  libsdl2-dev libglm-dev libcli11-dev
  libegl1 libegl-dev libgl-dev libopengl-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core
  clang-14 libclang-rt-14-dev
  parallel jq
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${1:-build}
shift || true
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"$jobs"
