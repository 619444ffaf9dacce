# What `cmake --install` puts where, and the packages cpack makes from it.
#
# Linux, under any prefix (nothing here is an absolute path, so the tree can be
# moved after installing: the game finds its data at ../share/velmora from its
# own folder):
#   bin/velmora
#   share/velmora/assets/...                   the runtime files only
#   share/applications/velmora.desktop
#   share/icons/hicolor/<n>x<n>/apps/velmora.png
#   share/metainfo/velmora.metainfo.xml
#   share/doc/velmora/README.md, LICENSE
# Packages: a .deb and a .tar.gz.
#
# Windows: velmora.exe with its assets/ beside it, and nothing else; the
# package is a .zip. The browser build is served, not installed.
if(NOT TARGET velmora OR EMSCRIPTEN)
  return()
endif()

include(GNUInstallDirs)

if(WIN32)
  install(TARGETS velmora RUNTIME DESTINATION .)
  install(DIRECTORY ${VELMORA_ASSETS_DIR} DESTINATION .)
else()
  install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${VELMORA_ASSETS_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(DIRECTORY ${VELMORA_DESKTOP_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/velmora.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/packaging/velmora.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/velmora.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)
endif()

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pixel-art puzzle game: steer the two halves of a broken heart until they meet")
set(CPACK_PACKAGE_DESCRIPTION "A small full-screen puzzle game. One key moves both halves of a broken heart one \
cell the same way, each on its own, until they meet: walls block, slides push a half on, spikes rise and fall, \
and the board wraps round at its edges. Seven levels between an intro and an ending.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Packages carry stripped executables (CMAKE_STRIP, the cross strip for Windows).
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME velmora-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGE_FILE_NAME velmora-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # dpkg-shlibdeps finds the libraries the executable links (SDL2, the C++
  # runtime); SDL opens the GL library itself when it makes the context, so
  # that one is named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
endif()

include(CPack)
