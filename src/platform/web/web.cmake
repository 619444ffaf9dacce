# The web build (preset "web", emscripten): velmora.html, .js, .wasm and .data
# in <build>/site, a folder to serve as it is from any static web host. The
# content comes from the native build (VELMORA_NATIVE_BUILD), preloaded into
# the page's file system at /assets.
set(VELMORA_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(_web ${CMAKE_CURRENT_LIST_DIR})

# The link packs the assets, so it must run again when they change: this stamp
# changes only when a file under assets/ did.
set(_assets_stamp ${CMAKE_CURRENT_BINARY_DIR}/web_assets.stamp)
add_custom_target(velmora_web_assets
  COMMAND ${CMAKE_COMMAND} -DDIR=${VELMORA_ASSETS_DIR} -DSTAMP=${_assets_stamp} -P ${_web}/assets_stamp.cmake
  BYPRODUCTS ${_assets_stamp}
  COMMENT "Checking the assets the page preloads")
add_dependencies(velmora_web_assets assets)

add_executable(velmora
  ${_web}/web_main.cpp
  ${_web}/web_page.cpp
  ${_web}/web_sound.cpp
  ${_web}/web_storage.cpp
  ${_web}/../wav_check.cpp)
target_link_libraries(velmora PRIVATE velmora_host)
add_dependencies(velmora velmora_web_assets)
set_target_properties(velmora PROPERTIES
  SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${VELMORA_WEB_SITE}
  LINK_DEPENDS "${_web}/shell.html;${_assets_stamp}")
target_link_options(velmora PRIVATE
  # The engine's host loop blocks as on the desktop; the present step yields.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -lidbfs.js -lopenal
  --shell-file ${_web}/shell.html -sMINIFY_HTML=0
  "SHELL:--preload-file ${VELMORA_ASSETS_DIR}@/assets")
# Most static hosts serve a folder's index.html at its address; the page's icon
# is the game's own, from the native build's desktop icons.
add_custom_command(TARGET velmora POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMORA_WEB_SITE}/velmora.html ${VELMORA_WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -DFROM=${VELMORA_NATIVE_BUILD}/desktop/hicolor/64x64/apps -DTO=${VELMORA_WEB_SITE}/icon
    -P ${PROJECT_SOURCE_DIR}/cmake/copy_assets.cmake)
