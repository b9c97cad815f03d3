# The browser build's page: nilo.js, nilo.wasm and nilo.data (the assets and fonts, preloaded into
# the in-memory file system) beside our own index.html in NILO_WEB_OUTPUT_DIR.
set(NILO_WEB_OUTPUT_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web page is written")
set(NILO_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)

# The fonts cut down to the characters the game shows (tools/web/subset_fonts.py): 1.4 MB less to
# download. They keep their system path inside the page's file system, where the game reads them.
set(NILO_WEB_FONTS ${NILO_WEB_FONT_DIR}/DejaVuSans.ttf ${NILO_WEB_FONT_DIR}/DejaVuSans-Bold.ttf)
set(web_font_dir ${CMAKE_BINARY_DIR}/web-fonts)
set(web_fonts ${web_font_dir}/DejaVuSans.ttf ${web_font_dir}/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE NILO_WEB_TEXT_FILES CONFIGURE_DEPENDS ${NILO_ASSET_DIR}/*.json)
add_custom_command(OUTPUT ${web_fonts}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${NILO_ASSET_DIR} ${web_font_dir} ${NILO_WEB_FONTS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${NILO_WEB_TEXT_FILES}
  COMMENT "Cutting the fonts down to the game's characters")
add_custom_target(nilo_web_fonts DEPENDS ${web_fonts})
add_dependencies(nilo nilo_web_fonts)

set_target_properties(nilo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NILO_WEB_OUTPUT_DIR} SUFFIX ".js")
target_link_options(nilo PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sTOTAL_STACK=1MB
  # SDL's web audio and callbacks call these helpers from its inline JavaScript (a file: a '$' in
  # the option would not survive the makefile).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/sdl_library_functions.json
  -lidbfs.js
  # SHELL: keeps each flag with its value (CMake merges repeated options otherwise).
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/page_setup.js"
  "SHELL:--preload-file ${NILO_ASSET_DIR}@/assets"
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans.ttf@${NILO_WEB_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans-Bold.ttf@${NILO_WEB_FONT_DIR}/DejaVuSans-Bold.ttf")
set_property(TARGET nilo APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/page_setup.js)

# The page is ours rather than emcc's (whose HTML minifier fails with Debian's node).
foreach(page index.html page.js)
  configure_file(${CMAKE_SOURCE_DIR}/app/web/${page} ${NILO_WEB_OUTPUT_DIR}/${page} COPYONLY)
endforeach()

# The preloaded data is packed at link time: a changed asset relinks.
file(GLOB_RECURSE NILO_WEB_ASSET_FILES CONFIGURE_DEPENDS ${NILO_ASSET_DIR}/*)
set_property(TARGET nilo APPEND PROPERTY LINK_DEPENDS ${NILO_WEB_ASSET_FILES} ${web_fonts})
