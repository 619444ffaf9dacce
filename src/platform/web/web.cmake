# The web build (preset "web", emscripten): the page, its script, the wasm and
# the packed content in <build>/site, with the page's icons, its web app
# manifest and the service worker that keeps the site for offline play; a
# folder to serve as it is from any static web host. Files that compress are
# also written gzip-compressed beside themselves (name.gz), for a host that
# serves those in their place (README, "Play in a browser").
set(VELMORA_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(_web ${CMAKE_CURRENT_LIST_DIR})

# The content is made by the asset compiler, a program for the build machine:
# it is built here, natively, in a folder of this build (host-tools), unless
# VELMORA_NATIVE_BUILD names another native build whose assets are already made.
set(_host_tools ${CMAKE_BINARY_DIR}/host-tools)
if(VELMORA_NATIVE_BUILD STREQUAL _host_tools)
  include(ExternalProject)
  # A native configure of this same source tree, with the build machine's
  # compilers: none of this build's toolchain goes in.
  ExternalProject_Add(velmora_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${_host_tools}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_FUZZ=OFF
      -DCMAKE_TOOLCHAIN_FILE= -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${_host_tools} --target assets
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
  add_dependencies(velmora_native_assets velmora_host_tools)
elseif(NOT EXISTS ${VELMORA_NATIVE_BUILD}/assets/manifest.txt)
  message(FATAL_ERROR "The web build packs the content of the native build in ${VELMORA_NATIVE_BUILD}, "
    "which has none: build its assets first (cmake --build <that folder> --target assets), or leave "
    "VELMORA_NATIVE_BUILD at ${_host_tools} to have the web build make them itself")
endif()

# The link packs the assets, so it must run again when they change: this stamp
# changes only when a file under assets/ did.
set(_assets_stamp ${CMAKE_CURRENT_BINARY_DIR}/web_assets.stamp)
add_custom_target(velmora_web_assets
  COMMAND ${CMAKE_COMMAND} -DDIR=${VELMORA_ASSETS_DIR} -DSTAMP=${_assets_stamp} -P ${_web}/assets_stamp.cmake
  BYPRODUCTS ${_assets_stamp}
  COMMENT "Checking the assets the page preloads")
add_dependencies(velmora_web_assets assets)

# The browser host, split like the desktop ones: the page (canvas, context,
# events), keys, sound, storage, its services and start-up steps; its entry is
# the executable.
add_library(velmora_web STATIC
  ${_web}/web_clipboard.cpp
  ${_web}/web_link.cpp
  ${_web}/web_page.cpp
  ${_web}/web_keys.cpp
  ${_web}/web_sound.cpp
  ${_web}/web_storage.cpp
  ${_web}/web_host.cpp
  ${_web}/../wav_check.cpp)
target_link_libraries(velmora_web PUBLIC velmora_host)

add_executable(velmora ${_web}/web_main.cpp)
target_link_libraries(velmora PRIVATE velmora_web)
add_dependencies(velmora velmora_web_assets)
set_target_properties(velmora PROPERTIES
  SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${VELMORA_WEB_SITE}
  LINK_DEPENDS "${_web}/shell.html;${_web}/site_finish.mjs;${_web}/service_worker.js;${_assets_stamp}")
target_link_options(velmora PRIVATE
  # The engine's host loop blocks as on the desktop; the present step yields.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -lidbfs.js -lopenal
  --shell-file ${_web}/shell.html -sMINIFY_HTML=0
  "SHELL:--preload-file ${VELMORA_ASSETS_DIR}@/assets")
# Most static hosts serve a folder's index.html at its address. Then the icons
# (the game's own, from the native build), the manifest and the service worker,
# named by the build so that a new build replaces what browsers kept.
add_custom_command(TARGET velmora POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMORA_WEB_SITE}/velmora.html ${VELMORA_WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -DFROM=${VELMORA_NATIVE_BUILD}/desktop/hicolor/64x64/apps -DTO=${VELMORA_WEB_SITE}/icon
    -P ${PROJECT_SOURCE_DIR}/cmake/copy_assets.cmake
  COMMAND node ${_web}/site_finish.mjs ${VELMORA_WEB_SITE} ${VELMORA_ASSETS_DIR} ${_web}
  VERBATIM)

# The page's table of services, printed by a script node runs, for the test
# that reads every host's table (tests/platform). Nothing of the page is
# called: it only has to link.
add_executable(velmora_services ${_web}/../services_check.cpp)
set_target_properties(velmora_services PROPERTIES OUTPUT_NAME velmora-services SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_definitions(velmora_services PRIVATE HOST_SERVICES=web_services)
target_link_libraries(velmora_services PRIVATE velmora_web)
target_link_options(velmora_services PRIVATE -sASYNCIFY -sENVIRONMENT=node -sSINGLE_FILE=1 -lidbfs.js -lopenal -sEXIT_RUNTIME=1)
