# velmora.exe, cross-built with MinGW-w64 (cmake/mingw-w64.cmake, preset
# "windows"). Statically linked: it needs no DLL that Windows does not have.

# The icon the content makes in the native build (VELMORA_NATIVE_BUILD).
set(VELMORA_WIN_ICON ${VELMORA_NATIVE_BUILD}/desktop/velmora.ico CACHE FILEPATH
  "The program's icon; a placeholder is drawn while the file does not exist")

# The resource script (icon, version block, manifest) is written at every
# build: it follows the icon file as it appears or changes, and is left
# untouched when nothing did.
set(_rc ${CMAKE_CURRENT_BINARY_DIR}/velmora.rc)
add_custom_target(velmora_rc
  COMMAND ${CMAKE_COMMAND} -DICON=${VELMORA_WIN_ICON} -DOUTPUT=${_rc}
    -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/velmora.rc.in -DMANIFEST=${CMAKE_CURRENT_LIST_DIR}/velmora.manifest
    -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/win_icon.cmake
  BYPRODUCTS ${_rc}
  COMMENT "Writing the resource script")

# The Windows host, split like the SDL one: window and messages, GL context,
# sound, keys by place and label, XInput pads (loaded at run time), full screen
# or a window, the clipboard, its services and start-up steps; its entry is
# the executable.
add_library(velmora_win32 STATIC win32/win32_window.cpp win32/win32_gl.cpp win32/win32_sound.cpp
  win32/win32_keys.cpp win32/win32_gamepad.cpp win32/win32_display.cpp win32/win32_clipboard.cpp
  win32/win32_host.cpp wav_check.cpp)
target_link_libraries(velmora_win32 PUBLIC velmora_host opengl32 gdi32 winmm avrt)

add_executable(velmora WIN32 win32/win32_main.cpp ${_rc})
add_dependencies(velmora velmora_rc assets)
set_target_properties(velmora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(velmora PRIVATE velmora_win32)
target_link_options(velmora PRIVATE -static -static-libgcc -static-libstdc++)

# The host's table of services, printed, for the test that reads every host's
# table (tests/platform, run under wine).
add_executable(velmora_services services_check.cpp)
set_target_properties(velmora_services PROPERTIES OUTPUT_NAME velmora-services RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_definitions(velmora_services PRIVATE HOST_SERVICES=win32_services)
target_link_libraries(velmora_services PRIVATE velmora_win32)
target_link_options(velmora_services PRIVATE -static -static-libgcc -static-libstdc++)
