# zlib for the web build, compiled with emscripten from the zlib sources that
# Debian ships inside binutils-source (emscripten's own zlib port downloads
# its sources at build time, which Debian's emscripten, with its cache frozen,
# does not allow). Gives ZLIB::ZLIB, as find_package(ZLIB) does natively.
set(VELMORA_ZLIB_TARBALL /usr/src/binutils/binutils-2.40.tar.xz CACHE FILEPATH
  "The binutils source tarball whose zlib/ the web build compiles (Debian package binutils-source)")
set(_zlib_dir ${CMAKE_BINARY_DIR}/zlib)
set(_zlib_sources adler32.c crc32.c deflate.c inflate.c inffast.c inftrees.c trees.c zutil.c compress.c uncompr.c)
if(NOT EXISTS ${_zlib_dir}/zlib/zlib.h)
  if(NOT EXISTS ${VELMORA_ZLIB_TARBALL})
    message(FATAL_ERROR "The web build needs zlib's sources from ${VELMORA_ZLIB_TARBALL}: "
      "install the Debian package binutils-source (scripts/setup.sh does), then configure again")
  endif()
  set(_patterns)
  foreach(_file ${_zlib_sources} zlib.h zconf.h zutil.h deflate.h inflate.h inffast.h inffixed.h inftrees.h
                crc32.h trees.h gzguts.h)
    list(APPEND _patterns binutils-2.40/zlib/${_file})
  endforeach()
  # With tar itself: the tarball holds zconf.h as a hard link, which CMake's
  # own extraction skips.
  file(MAKE_DIRECTORY ${_zlib_dir}/unpack)
  execute_process(COMMAND tar -xJf ${VELMORA_ZLIB_TARBALL} ${_patterns}
    WORKING_DIRECTORY ${_zlib_dir}/unpack RESULT_VARIABLE _untar)
  if(NOT _untar EQUAL 0)
    message(FATAL_ERROR "Could not take zlib's sources out of ${VELMORA_ZLIB_TARBALL}")
  endif()
  file(RENAME ${_zlib_dir}/unpack/binutils-2.40/zlib ${_zlib_dir}/zlib)
  file(REMOVE_RECURSE ${_zlib_dir}/unpack)
endif()
list(TRANSFORM _zlib_sources PREPEND ${_zlib_dir}/zlib/)
add_library(velmora_web_zlib STATIC ${_zlib_sources})
# zlib's own code, built as its authors build it: its warnings are not ours.
target_compile_options(velmora_web_zlib PRIVATE -w)
target_compile_definitions(velmora_web_zlib PUBLIC Z_HAVE_UNISTD_H)
target_include_directories(velmora_web_zlib SYSTEM PUBLIC ${_zlib_dir}/zlib)
add_library(ZLIB::ZLIB ALIAS velmora_web_zlib)
