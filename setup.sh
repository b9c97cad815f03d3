#!/usr/bin/env bash
# Installs what Nilo needs on Debian 12, builds it, then plays or tests it.
#   ./setup.sh play   build and open the game in a window
#   ./setup.sh test   build and run the whole test suite (plus the unit tests under ASan/UBSan)
#   ./setup.sh package  build the Debian package build/package/package/nilo_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libbox2d-dev
          nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
          valgrind)
# dpkg-shlibdeps works out the package's library dependencies.
[ "$mode" = package ] && packages+=(dpkg-dev)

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
package)
    build package
    (cd build/package && cpack -G DEB)
    ls build/package/package/nilo_*.deb
    ;;
*)
    echo "usage: ./setup.sh play|test|package" >&2
    exit 2
    ;;
esac
