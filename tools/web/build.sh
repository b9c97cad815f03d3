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

# The page's icons and its manifest's, drawn from the icon's definition by the desktop build's
# icon tool (built alone, for this machine).
cmake -S . -B build/web-icon -DCMAKE_BUILD_TYPE=Release -DNILO_TESTS=OFF -DNILO_BENCH=OFF >build/web-icon.log 2>&1
cmake --build build/web-icon -j "$jobs" --target nilo-icon >>build/web-icon.log 2>&1 ||
    { tail -20 build/web-icon.log; echo "build.sh: the icon tool did not build, see build/web-icon.log" >&2; exit 1; }
icon_sizes=(32 180 192 512)
build/web-icon/tools/nilo-icon "$PWD/packaging/icon.json" icon build/web-icon/drawn nilo "${icon_sizes[@]}"
mkdir -p "$out/icons"
cp build/web-icon/drawn/nilo.svg "$out/icons/nilo.svg"
for size in "${icon_sizes[@]}"; do cp "build/web-icon/drawn/${size}x${size}/nilo.png" "$out/icons/nilo-$size.png"; done
cp app/web/nilo.webmanifest "$out/"

# The service worker's cache is named after the files it keeps: a new build, a new cache.
digest=$(cat "$out"/nilo.wasm "$out"/nilo.data "$out"/nilo.js "$out"/page.js "$out"/index.html | sha256sum | cut -c1-16)
sed "s/@NILO_WEB_DIGEST@/$digest/" app/web/sw.js >"$out/sw.js"

# Precompressed for the host (tools/web/serve.py sends the one the browser accepts): brotli and
# gzip at their best, without names or times, so the same build gives the same bytes.
find "$out" \( -name '*.gz' -o -name '*.br' \) -delete
for f in "$out"/*.wasm "$out"/*.data "$out"/*.js "$out"/*.html "$out"/*.webmanifest "$out"/icons/*.svg; do
    gzip -9 -n -k -f "$f"
    brotli -q 11 -k -f "$f"
done
ls -l "$out"
