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

emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DNILO_TESTS=OFF -DNILO_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$PWD/$libs/prefix" -DCMAKE_FIND_ROOT_PATH="$PWD/$libs/prefix" \
    -DNILO_WEB_OUTPUT_DIR="$PWD/$out" >/dev/null
cmake --build build/web-cmake -j "$jobs" --target nilo
ls -l "$out"
