#!/usr/bin/env bash
# The browser build (WebAssembly + WebGL2) of the same sources as the desktop game.
#   tools/web.sh          build into build-web/ (index.html, spellkeep.js/.wasm/.data, bench.html)
#   tools/web.sh dist     build, then write the deployable folder build-web/dist/ (tools/web/dist.cjs)
#   tools/web.sh serve    build and dist, then serve build-web/dist/ on http://${HOST:-127.0.0.1}:${PORT:-8080}/
#                         (HOST=0.0.0.0 for a phone on the same network)
#   tools/web.sh test     build and dist, then run the browser test in headless Chromium (tools/web/test.cjs)
#   tools/web.sh bench    build, then time the battle in headless Chromium next to the desktop build
# Libraries are built once from Debian's source packages with Emscripten into a cache folder outside
# the repository, keyed by their versions: ${XDG_CACHE_HOME:-$HOME/.cache}/spellkeep-web/<key>.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=${1:-build}
out=${WEB_BUILD_DIR:-build-web}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 5 ] && [ -z "${CI:-}" ] && jobs=5   # a shared machine: stay frugal outside CI
step() { printf '\n== web: %s (%s)\n' "$*" "$(date +%T)"; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# --- packages -------------------------------------------------------------------------------------
packages=(emscripten chromium tcl curl python3 cmake make pkg-config build-essential
  nlohmann-json3-dev libglm-dev libcli11-dev libstb-dev fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)   # some machines' node carries its own npm
if [ ${#missing[@]} -gt 0 ]; then
  step "installing ${missing[*]}"
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages: a deb-src entry for the mirror this machine already uses, for its own release and
# for unstable (the only suite whose pool still holds Recast/Detour's upstream tarball).
src_list=/etc/apt/sources.list.d/spellkeep-web-src.sources
if [ ! -f "$src_list" ]; then
  mirror=$(grep -rhoE '^URIs: *[^ ]+' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | sed 's/^URIs: *//')
  [ -n "$mirror" ] || mirror=$(grep -hoE '^deb +(\[[^]]*\] +)?[^ ]+' /etc/apt/sources.list 2>/dev/null | head -1 | awk '{print $NF}')
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  step "adding source packages of $mirror ($codename, unstable)"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s unstable\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$mirror" "$codename" | as_root tee "$src_list" >/dev/null
  as_root apt-get update -qq
fi

# name of the orig tarball of a source package (optionally pkg/suite), and its download line
orig_line() { apt-get source --print-uris -qq "$1" 2>/dev/null | grep -E "\.orig\.tar\.[a-z]+' " | head -1; }
declare -A origs
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
for pkg in libsdl2/$codename bullet/$codename imgui/$codename sqlite3/$codename recastnavigation/unstable; do
  line=$(orig_line "$pkg")
  [ -n "$line" ] || { echo "web: no source package $pkg (is the deb-src entry $src_list usable?)" >&2; exit 1; }
  origs[${pkg%%/*}]=$line
done
em_version=$(cat /usr/share/emscripten/emscripten-version.txt | tr -d '"\n ')
recipe=1   # bump when the way the libraries are built changes
key_text="em$em_version recipe$recipe"
for pkg in libsdl2 bullet imgui sqlite3 recastnavigation; do key_text+=" $(echo "${origs[$pkg]}" | awk '{print $2}')"; done
key=em$em_version-$(echo "$key_text" | sha1sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/spellkeep-web/$key
prefix=$cache/prefix
mkdir -p "$cache/src" "$prefix/lib/pkgconfig" "$prefix/include"
echo "$key_text" >"$cache/key.txt"

# Each build gets its own environment: the browser's commands see only the libraries built here
# (and the linker's JS tools find Debian's acorn), the desktop's see none of that, so neither build
# can pick up the other's libraries and keep them in its cache.
web_env() { env NODE_PATH=/usr/share/nodejs PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= "$@"; }
desktop_env() { env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH -u NODE_PATH -u EMSDK -u EM_CONFIG "$@"; }
em_flags="-O2"

fetch() {  # fetch PKG: the upstream tarball of a source package into $cache/src, checked
  local line url file sum
  line=${origs[$1]}
  url=$(echo "$line" | awk '{print $1}' | tr -d "'")
  file=$(echo "$line" | awk '{print $2}')
  sum=$(echo "$line" | awk '{print $4}' | sed 's/^SHA256://')
  if [ ! -f "$cache/src/$file" ]; then
    curl -sfSL -o "$cache/src/$file.part" "$url"
    mv "$cache/src/$file.part" "$cache/src/$file"
  fi
  echo "$sum  $cache/src/$file" | sha256sum -c --quiet - >&2
  rm -rf "$cache/src/$1" && mkdir -p "$cache/src/$1"
  tar xf "$cache/src/$file" -C "$cache/src/$1" --strip-components=1
  echo "$cache/src/$1"
}
progress() {  # progress LOG CMD...: runs CMD into LOG, saying every 20 s how far it is
  local log=$1; shift
  "$@" >"$log" 2>&1 &
  local pid=$! rc=0 start=$SECONDS
  while kill -0 "$pid" 2>/dev/null; do
    sleep 20
    kill -0 "$pid" 2>/dev/null || break
    local at
    at=$(grep -oE '^\[ *[0-9]+%\]' "$log" | tail -1 || true)
    echo "  $(basename "$log" .log): ${at:-$(wc -l <"$log") lines of output} after $((SECONDS - start)) s"
  done
  wait "$pid" || rc=$?
  [ $rc -eq 0 ] || { grep -iE 'error' -A3 "$log" | head -40; tail -5 "$log"; echo "web: failed, see $log" >&2; exit $rc; }
}
built() { [ -f "$cache/$1.done" ]; }
desktop_build() {  # the desktop build in build/, made as tools/test.sh makes it, in its own environment
  local fresh=()
  # A cache that an older version of this script configured with the browser's libraries keeps
  # them: that one is configured afresh.
  if [ -f build/CMakeCache.txt ] && grep -q "spellkeep-web/" build/CMakeCache.txt; then
    echo "web: build/ was configured with the browser's libraries; configuring it afresh"
    fresh=(--fresh)
  fi
  mkdir -p "$out"
  if [ ! -f build/CMakeCache.txt ] || [ ${#fresh[@]} -gt 0 ]; then
    step "the desktop build (tools/setup.sh build)"
    progress "$out/desktop-build.log" desktop_env JOBS="$jobs" tools/setup.sh build "${fresh[@]}"
  else
    progress "$out/desktop-build.log" desktop_env cmake --build build --target spellkeep -j"$jobs"
  fi
}
mark() { touch "$cache/$1.done"; }
cmake_dep() {  # cmake_dep NAME SRC [cmake args]: configure, build and install with Emscripten's toolchain
  local name=$1 src=$2; shift 2
  progress "$cache/$name-configure.log" web_env emcmake cmake -S "$src" -B "$cache/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$em_flags" -DCMAKE_CXX_FLAGS="$em_flags" -DBUILD_SHARED_LIBS=OFF "$@"
  progress "$cache/$name-build.log" web_env cmake --build "$cache/build-$name" -j"$jobs"
  cmake --install "$cache/build-$name" >/dev/null
}

if ! built headers; then
  step "header-only libraries from their Debian packages"
  cp -r /usr/include/nlohmann /usr/include/glm "$prefix/include/"
  [ -f /usr/include/CLI/CLI.hpp ] && cp -r /usr/include/CLI "$prefix/include/"
  mkdir -p "$prefix/share/cmake" "$prefix/include/stb"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
  cp /usr/include/stb/*.h "$prefix/include/stb/"
  # Debian's libstb is the headers compiled once with their implementations; the same for the web.
  printf '%s\n' '#define STB_IMAGE_IMPLEMENTATION' '#include "stb_image.h"' \
    '#define STB_IMAGE_WRITE_IMPLEMENTATION' '#include "stb_image_write.h"' \
    '#define STB_RECT_PACK_IMPLEMENTATION' '#include "stb_rect_pack.h"' \
    '#define STB_TRUETYPE_IMPLEMENTATION' '#include "stb_truetype.h"' >"$cache/stb.c"
  web_env emcc $em_flags -I"$prefix/include/stb" -c "$cache/stb.c" -o "$cache/stb.o"
  web_env emar rcs "$prefix/lib/libstb.a" "$cache/stb.o"
  printf 'prefix=%s\nName: stb\nDescription: stb single-file libraries\nVersion: 0\nCflags: -I${prefix}/include/stb\nLibs: -L${prefix}/lib -lstb\n' \
    "$prefix" >"$prefix/lib/pkgconfig/stb.pc"
  mark headers
fi

if ! built sqlite; then
  step "SQLite amalgamation from Debian's source (configure + make sqlite3.c natively)"
  src=$(fetch sqlite3)
  (cd "$src" && ./configure --quiet >/dev/null && make -s sqlite3.c >/dev/null 2>&1)
  web_env emcc $em_flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$src/sqlite3.c" -o "$cache/sqlite3.o"
  web_env emar rcs "$prefix/lib/libsqlite3.a" "$cache/sqlite3.o"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/"
  mark sqlite
fi

if ! built imgui; then
  step "Dear ImGui (core and the OpenGL ES 3 backend)"
  src=$(fetch imgui)
  objs=()
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_opengl3; do
    web_env em++ $em_flags -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -c "$src/$f.cpp" -o "$cache/imgui-$(basename $f).o"
    objs+=("$cache/imgui-$(basename $f).o")
  done
  web_env emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  mkdir -p "$prefix/include/imgui/backends"
  cp "$src"/*.h "$prefix/include/imgui/"
  cp "$src"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
  printf 'prefix=%s\nName: imgui\nDescription: Dear ImGui\nVersion: 1\nRequires: stb\nCflags: -I${prefix}/include/imgui -DIMGUI_IMPL_OPENGL_ES3\nLibs: -L${prefix}/lib -limgui\n' \
    "$prefix" >"$prefix/lib/pkgconfig/imgui.pc"
  mark imgui
fi

if ! built recast; then
  step "Recast/Detour"
  src=$(fetch recastnavigation)
  cmake_dep recast "$src" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  mark recast
fi

if ! built bullet; then
  step "Bullet"
  src=$(fetch bullet)
  cmake_dep bullet "$src" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
  mark bullet
fi

if ! built sdl2; then
  step "SDL2 (its configure step alone takes a few minutes)"
  src=$(fetch libsdl2)
  cmake_dep sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  mark sdl2
fi

# --- the game --------------------------------------------------------------------------------------
mkdir -p "$out"
step "configuring the game into $out"
web_env emcmake cmake -S . -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DSPELLKEEP_TESTS=OFF -DSPELLKEEP_BENCH=OFF \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
  ${WEB_CMAKE_ARGS:-} >"$out/configure.log" 2>&1 || { tail -40 "$out/configure.log"; exit 1; }
step "building the game"
web_env cmake --build "$out/cmake" -j"$jobs"
cp "$out/cmake/spellkeep.js" "$out/cmake/spellkeep.wasm" "$out/cmake/spellkeep.data" "$out/"
cp tools/web/index.html tools/web/bench.html tools/web/page.js "$out/"
wasm_gz=$(gzip -9c "$out/spellkeep.wasm" | wc -c)
data_gz=$(gzip -9c "$out/spellkeep.data" | wc -c)
printf 'web: %s/spellkeep.wasm %d bytes, %d gzipped; content %d gzipped\n' "$out" \
  "$(stat -c %s "$out/spellkeep.wasm")" "$wasm_gz" "$data_gz"

# The deployable folder: the page's files under content-hashed names, precompressed.
if [ "$mode" = dist ] || [ "$mode" = serve ] || [ "$mode" = test ]; then
  step "the deployable folder $out/dist (name, raw, gzip, brotli bytes)"
  node tools/web/dist.cjs "$out" "$out/dist"
fi

case "$mode" in
  build|dist) ;;
  serve)  # HOST=0.0.0.0 lets a phone on the same network play
    exec env HOST="${HOST:-127.0.0.1}" PORT="${PORT:-8080}" node tools/web/serve.cjs "$out/dist" ;;
  test|bench)
    if [ ! -d "$cache/node_modules/puppeteer-core" ]; then
      step "puppeteer-core from npm"
      (cd "$cache" && npm install --silent --no-audit --no-fund --prefix "$cache" puppeteer-core@24 >/dev/null)
    fi
    if [ "$mode" = bench ]; then
      # The desktop's figures for the same player: headless (the game without drawing) and a window
      # on Mesa's software OpenGL at the phone's pixel size.
      desktop_build
      step "the desktop build's frame time (the built-in player, 900 frames)"
      scratch=$(mktemp -d)
      t0=$(date +%s%N)
      build/spellkeep --headless --frames 900 --autoplay --seed 1 --data-dir "$scratch/h" >/dev/null
      t1=$(date +%s%N)
      # The window: 10 s of level 1's battle drawn at 720x1280, started and fired at by an input
      # script that first turns the frame cap off in the settings (the browser's figure is the work
      # of a frame, without the wait for the next one).
      printf '%s\n' '[{"frame": 20, "click": "lobby-screen/SettingsButton"},' \
        '{"frame": 26, "click": "settings-screen/FrameCapButton"}, {"frame": 32, "click": "settings-screen/CloseButton"},' \
        '{"frame": 40, "click": "lobby-screen/StartButton"}, {"frame": 50, "press": "game-screen"}]' >"$scratch/battle.json"
      window_ms=$(LP_NUM_THREADS=4 SDL_VIDEODRIVER=offscreen build/spellkeep --seconds 10 --scene level01 \
        --input "$scratch/battle.json" --seed 1 --screen 720x1280 --data-dir "$scratch/w" 2>/dev/null |
        grep -oE 'median frame [0-9.]+' | awk '{print $3}')
      rm -rf "$scratch"
      headless_ms=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", (b - a) / 1e6 / 900 }')
      summary="headless autoplay ${headless_ms} ms per frame (start-up included, nothing drawn); battle in a 720x1280 window on llvmpipe (4 threads, no frame cap) ${window_ms:-?} ms median frame"
      echo "desktop: $summary"
      printf '{"headlessMsPerFrame": %s, "windowMedianMs": %s, "summary": "%s"}\n' \
        "$headless_ms" "${window_ms:-null}" "$summary" >"$out/bench-desktop.json"
    fi
    if [ "$mode" = test ]; then  # the library shims, checked on their own under node
      web_env em++ -std=c++20 -O1 -Wno-deprecated-experimental-coroutine -Itools/web/include tools/web/ShimTest.cpp \
        -o "$out/shim-test.js" -sSINGLE_FILE=1 -sENVIRONMENT=node
    fi
    desktop_env NODE_PATH=$cache/node_modules WEB_DIR=$out node "tools/web/$mode.cjs" ;;
  *) echo "usage: tools/web.sh [build|dist|serve|test|bench]" >&2; exit 2 ;;
esac
