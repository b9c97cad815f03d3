#!/usr/bin/env bash
# Builds the C libraries the game links, for WebAssembly, from Debian's own source packages.
# Emscripten's ports would download them at build time, which nothing here may do; the Debian
# sources are the same versions the desktop build links. Built once into a cache folder:
#   tools/web/build_libs.sh CACHE_DIR     (CACHE_DIR/prefix then holds headers, archives, CMake configs)
# A library is rebuilt only when its stamp file is missing, so a failed build resumes where it stopped.
set -euo pipefail

cache=$(realpath -m "${1:?usage: build_libs.sh CACHE_DIR}")
prefix=$cache/prefix
src=$cache/src
jobs=${NILO_WEB_JOBS:-4}
mkdir -p "$prefix" "$src"
# emcc's JavaScript optimiser needs Debian's node modules (acorn and friends).
export NODE_PATH=/usr/share/nodejs

# Unpacks a Debian source package once and prints its folder.
fetch() { # source-package
    local pkg=$1 dir
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
    if [ -z "$dir" ]; then
        (cd "$src" && apt-get source -qq --download-only "$pkg" >&2 &&
             dpkg-source --no-check -x "$(ls -t "$pkg"_*.dsc | head -n1)" >&2)
        dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
    fi
    [ -n "$dir" ] || { echo "build_libs: no sources unpacked for $pkg" >&2; exit 1; }
    echo "$dir"
}

built() { [ -f "$prefix/.built-$1" ]; }
mark() { touch "$prefix/.built-$1"; }

cmake_lib() { # name source-dir cmake-args...
    local name=$1 dir=$2
    shift 2
    echo "== $name (CMake)"
    emcmake cmake -S "$dir" -B "$cache/work/$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/work-$name.log" 2>&1 ||
        { tail -30 "$cache/work-$name.log"; exit 1; }
    cmake --build "$cache/work/$name" -j "$jobs" >>"$cache/work-$name.log" 2>&1 &&
        cmake --install "$cache/work/$name" >>"$cache/work-$name.log" 2>&1 ||
        { tail -30 "$cache/work-$name.log"; exit 1; }
    mark "$name"
}

mkdir -p "$cache/work"

if ! built sdl2; then
    # SDL's CMake build wants pthreads and dynamic loading on Emscripten; its autotools build
    # gives the plain single-threaded library with the emscripten video and audio drivers.
    dir=$(fetch libsdl2)
    echo "== sdl2 (configure takes a few minutes)"
    rm -rf "$cache/work/sdl2" && mkdir -p "$cache/work/sdl2"
    (cd "$cache/work/sdl2" &&
         emconfigure "$dir/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
             --disable-shared --enable-static --disable-assembly --disable-threads --disable-cpuinfo \
             --disable-pthreads --disable-joystick --disable-haptic --disable-sensor --disable-hidapi \
             --disable-video-opengles1 --disable-video-vulkan CFLAGS=-O2 >"$cache/work-sdl2.log" 2>&1 &&
         emmake make -j "$jobs" >>"$cache/work-sdl2.log" 2>&1 &&
         emmake make install >>"$cache/work-sdl2.log" 2>&1) ||
        { tail -30 "$cache/work-sdl2.log"; exit 1; }
    mark sdl2
fi

if ! built freetype; then
    dir=$(fetch freetype)
    cmake_lib freetype "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi

if ! built sdl2-ttf; then
    dir=$(fetch libsdl2-ttf)
    cmake_lib sdl2-ttf "$dir" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_INSTALL=ON -DSDL2TTF_BUILD_SHARED_LIBS=OFF
fi

if ! built sdl2-image; then
    dir=$(fetch libsdl2-image)
    # PNG through stb_image (loading) and SDL_image's own writer (saving): no libpng needed.
    cmake_lib sdl2-image "$dir" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_INSTALL=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON
fi

if ! built box2d; then
    dir=$(fetch box2d)
    cmake_lib box2d "$dir" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
        -DCMAKE_CXX_FLAGS=-ffp-contract=off
fi

if ! built headers; then
    # Header-only libraries: the Debian packages' own headers and CMake configs serve as they are.
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    cp -r /usr/include/nlohmann "$prefix/include/"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
    cp -r /usr/include/CLI "$prefix/include/"
    cp -r /usr/share/cmake/CLI11 "$prefix/share/cmake/" 2>/dev/null ||
        cp -r /usr/lib/cmake/CLI11 "$prefix/share/cmake/"
    mark headers
fi
# Only the installed libraries are needed from here on; the sources and build trees are large.
rm -rf "$src" "$cache/work"
echo "web libraries ready in $prefix"
