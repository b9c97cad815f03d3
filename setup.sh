#!/usr/bin/env bash
# Installs what Nilo needs on Debian 12, builds it, then plays or tests it.
#   ./setup.sh play   build and open the game in a window
#   ./setup.sh test   build and run the whole test suite (plus the unit tests under ASan/UBSan)
#   ./setup.sh package  build the Debian package build/package/package/nilo_VERSION_ARCH.deb
#   ./setup.sh web      build the browser version build/web/index.html (emscripten and chromium)
#   ./setup.sh web-serve  serve build/web on http://127.0.0.1:8000/ (PORT=N for another port)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libbox2d-dev
          nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
          valgrind)
# dpkg-shlibdeps works out the package's library dependencies.
[ "$mode" = package ] && packages+=(dpkg-dev)
# The browser build: the compiler, dpkg-source to unpack the libraries' sources, Chromium and node's
# WebSocket client to look at it (tools/web_check.sh), python3 to serve it.
# brotli and gzip precompress the download, python3-fonttools cuts the fonts down to our characters.
[ "$mode" = web ] && packages+=(emscripten dpkg-dev chromium node-ws python3 python3-fonttools brotli)
[ "$mode" = web-serve ] && packages+=(python3)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The web build compiles SDL2, SDL2_ttf, SDL2_image, freetype and Box2D from Debian's own sources,
# so apt needs a source entry beside each binary one of the same mirror.
add_source_entries() {
    local list=/etc/apt/sources.list.d/nilo-deb-src.sources
    [ -f "$list" ] && return 0
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        echo "Adding Debian source entries ($list)"
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$list" >/dev/null
    elif grep -q '^deb ' /etc/apt/sources.list 2>/dev/null; then
        list=/etc/apt/sources.list.d/nilo-deb-src.list
        [ -f "$list" ] && return 0
        echo "Adding Debian source entries ($list)"
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee "$list" >/dev/null
    else
        echo "setup.sh: found no Debian package sources to add source entries for" >&2
        exit 1
    fi
    as_root apt-get update -qq
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing Debian packages: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Installing Debian packages through sudo (you may be asked for your password): ${missing[*]}"
        sudo apt-get update -qq
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
build() { # preset [targets...]
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    if [ $# -gt 0 ]; then
        cmake --build --preset "$preset" -j "$jobs" --target "$@"
    else
        cmake --build --preset "$preset" -j "$jobs"
    fi
}

case "$mode" in
play)
    build release
    exec ./build/release/nilo "${@:2}"
    ;;
test)
    # An optimised development build, so the debug trace the tests read is compiled in.
    build dev
    ctest --preset dev -j "$jobs"
    # The engine's and the tools' unit tests once more under the sanitizers.
    build asan-ubsan nilo_engine_tests nilo_tools_tests
    ctest --preset asan-ubsan -j "$jobs" -R '^(engine|tools)[.]'
    ;;
web)
    add_source_entries
    NILO_WEB_JOBS=${NILO_WEB_JOBS:-$(( jobs < 4 ? jobs : 4 ))} tools/web/build.sh
    echo "Built build/web/index.html; ./setup.sh web-serve serves it."
    ;;
web-serve)
    [ -f build/web/index.html ] || { echo "setup.sh: no build/web/index.html yet: run ./setup.sh web" >&2; exit 1; }
    port=${PORT:-8000}
    echo "Nilo on http://127.0.0.1:$port/, precompressed (Ctrl-C stops)"
    exec python3 tools/web/serve.py build/web "$port"
    ;;
package)
    build package
    (cd build/package && cpack -G DEB)
    ls build/package/package/nilo_*.deb
    ;;
*)
    echo "usage: ./setup.sh play|test|package|web|web-serve" >&2
    exit 2
    ;;
esac
