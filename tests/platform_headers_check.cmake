# Proves that only the hosts reach the system: no source of the engine, the
# rules, the drawing, the scenes or the game includes a platform header.
#   cmake -DSOURCES=<src> -P platform_headers_check.cmake
set(found "")
foreach(layer core rules graphics scene game)
  file(GLOB_RECURSE files ${SOURCES}/${layer}/*.cpp ${SOURCES}/${layer}/*.h)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^#include <(windows|io|unistd|fcntl|emscripten[^>]*|SDL[^>]*)\\.h>")
    if(lines)
      string(APPEND found "${file}: ${lines}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "platform headers outside src/platform:\n${found}")
endif()
message(STATUS "no platform header outside src/platform")
