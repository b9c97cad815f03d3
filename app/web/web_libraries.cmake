# The browser build (emcmake, with the libraries tools/web/build_libs.sh made from Debian's sources
# on CMAKE_PREFIX_PATH). Read before the libraries are looked up.

# The game and its header-only libraries throw and catch.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# What its C++ library (libc++ 13) lacks: <coroutine> in std, floating-point std::from_chars.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)

# wasm-ld takes whole archives as GNU ld does; CMake only knows that of native linkers.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# SDL_image decodes PNG with its built-in stb reader here, yet its CMake file still asks for the
# JPEG and PNG libraries it was configured with: empty stand-ins answer for them.
foreach(stand_in JPEG::JPEG PNG::PNG)
  if(NOT TARGET ${stand_in})
    add_library(${stand_in} INTERFACE IMPORTED)
  endif()
endforeach()

# Only static libraries are built for the browser; the game links the usual names.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
foreach(lib SDL2 SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
