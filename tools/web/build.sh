#!/usr/bin/env bash
# Builds the game for the browser: build/web/index.html with nilo.js, nilo.wasm and nilo.data.
# The libraries come from tools/web/build_libs.sh, once, into build/web-libs.
set -euo pipefail
cd "$(dirname "$0")/../.."

jobs=${NILO_WEB_JOBS:-4}
libs=build/web-libs
out=build/web
# emcc's JavaScript optimiser needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs
NILO_WEB_JOBS=$jobs tools/web/build_libs.sh "$libs"

# Optimised for size: the download is what a player waits for, and a level's frame takes about a
# millisecond of the 16 either way.
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DNILO_TESTS=OFF -DNILO_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$PWD/$libs/prefix" -DCMAKE_FIND_ROOT_PATH="$PWD/$libs/prefix" \
    -DNILO_WEB_OUTPUT_DIR="$PWD/$out" -DCMAKE_CXX_FLAGS_RELEASE="-Os -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-Os >/dev/null
cmake --build build/web-cmake -j "$jobs" --target nilo
ls -l "$out"
