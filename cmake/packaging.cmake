# What `cmake --install` puts where, and the packages cpack makes from it.
#
# Linux, under any prefix (nothing here is an absolute path, so the tree can be
# moved after installing: the game finds its data at ../share/velmora from its
# own folder, which from games/ is the same share/ as from bin/):
#   games/velmora                              (VELMORA_INSTALL_BINDIR)
#   share/velmora/assets/...                   the runtime files only
#   share/applications/velmora.desktop
#   share/icons/hicolor/<n>x<n>/apps/velmora.png
#   share/metainfo/velmora.metainfo.xml
#   share/man/man6/velmora.6.gz
#   share/doc/velmora/README.md, LICENSE, copyright, changelog.gz
#   share/doc/velmora/screenshots/*.png        the metainfo's screenshots
# Packages: a .deb and a .tar.gz.
#
# Windows: velmora.exe with its assets/ beside it, and nothing else; the
# package is a .zip. The browser build is served, not installed.
if(NOT TARGET velmora OR EMSCRIPTEN)
  return()
endif()

include(GNUInstallDirs)

set(_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_made ${CMAKE_BINARY_DIR}/packaging)

# Who answers for the .deb, named in its control file and its changelog.
set(VELMORA_MAINTAINER "The Velmora developers <velmora@example.org>" CACHE STRING
  "The packages' maintainer, \"Name <address>\"")
# Where the metainfo's screenshots are published: AppStream takes screenshots
# only as web addresses, which software centres fetch; the same pictures are
# installed under share/doc/velmora/screenshots.
set(VELMORA_SCREENSHOT_URL "https://velmora.github.io/screenshots/${PROJECT_VERSION}" CACHE STRING
  "Web address the metainfo's screenshots are published under")
# The game's folder under the prefix: games/, where a games package keeps its
# programs (bin/ for a prefix whose games/ is not on the PATH, such as ~/.local).
set(VELMORA_INSTALL_BINDIR games CACHE STRING "Folder under the prefix the game is installed in")
if(NOT VELMORA_INSTALL_BINDIR MATCHES "^[^/]+$")
  message(FATAL_ERROR "VELMORA_INSTALL_BINDIR is \"${VELMORA_INSTALL_BINDIR}\": it must be one folder name, so "
    "the data stays at ../share/velmora from the game")
endif()

# The versions: packaging/releases.txt, newest first, gives both the metainfo's
# <releases> and the Debian changelog.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_packaging}/releases.txt ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${_packaging}/releases.txt _release_lines)
set(_releases_xml "")
set(_changelog "")
set(_newest "")
set(_version "")
set(_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
# Closes the version being read: its points into both texts.
macro(_release_end)
  if(_version)
    if(NOT _points)
      message(FATAL_ERROR "packaging/releases.txt: version ${_version} says nothing of what changed")
    endif()
    string(APPEND _releases_xml "    <release version=\"${_version}\" date=\"${_date}\">\n"
      "      <description>\n        <ul>\n")
    string(APPEND _changelog "velmora (${_version}) unstable; urgency=medium\n\n")
    foreach(_point IN LISTS _points)
      string(REPLACE "&" "&amp;" _xml_point "${_point}")
      string(REPLACE "<" "&lt;" _xml_point "${_xml_point}")
      string(APPEND _releases_xml "          <li>${_xml_point}</li>\n")
    endforeach()
    string(APPEND _releases_xml "        </ul>\n      </description>\n    </release>\n")
    string(APPEND _changelog "${_changes}\n -- ${VELMORA_MAINTAINER}  ${_stamp}\n\n")
  endif()
endmacro()
foreach(_line IN LISTS _release_lines)
  if(_line MATCHES "^#" OR _line STREQUAL "")
    continue()
  elseif(_line MATCHES "^([0-9][0-9.]*) ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    _release_end()
    set(_version ${CMAKE_MATCH_1})
    set(_date ${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4})
    if(NOT _newest)
      set(_newest ${_version})
      set(_newest_date ${_date})
    endif()
    # The changelog's date, with its day of the week (Sakamoto's rule).
    math(EXPR _y "${CMAKE_MATCH_2}")
    math(EXPR _m "${CMAKE_MATCH_3}")
    math(EXPR _d "${CMAKE_MATCH_4}")
    set(_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR _i "${_m} - 1")
    list(GET _offsets ${_i} _offset)
    list(GET _months ${_i} _month)
    if(_m LESS 3)
      math(EXPR _y "${_y} - 1")
    endif()
    math(EXPR _wd "(${_y} + ${_y} / 4 - ${_y} / 100 + ${_y} / 400 + ${_offset} + ${_d}) % 7")
    list(GET _weekdays ${_wd} _weekday)
    set(_stamp "${_weekday}, ${CMAKE_MATCH_4} ${_month} ${CMAKE_MATCH_2} 12:00:00 +0000")
    set(_points "")
    set(_changes "")
  elseif(_line MATCHES "^- (.+)$" AND _version)
    list(APPEND _points "${CMAKE_MATCH_1}")
    string(APPEND _changes "  * ${CMAKE_MATCH_1}\n")
  elseif(_line MATCHES "^  ([^ ].*)$" AND _points)
    list(POP_BACK _points _last)
    list(APPEND _points "${_last} ${CMAKE_MATCH_1}")
    string(APPEND _changes "    ${CMAKE_MATCH_1}\n")
  else()
    message(FATAL_ERROR "packaging/releases.txt: cannot read the line \"${_line}\"")
  endif()
endforeach()
_release_end()
if(NOT _newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/releases.txt: the newest version there is \"${_newest}\", not the project's "
    "${PROJECT_VERSION}: say what changed in ${PROJECT_VERSION} at its top")
endif()

if(WIN32)
  install(TARGETS velmora RUNTIME DESTINATION .)
  install(DIRECTORY ${VELMORA_ASSETS_DIR} DESTINATION .)
else()
  set(_doc ${CMAKE_INSTALL_DATADIR}/doc/velmora)
  install(TARGETS velmora RUNTIME DESTINATION ${VELMORA_INSTALL_BINDIR})
  install(DIRECTORY ${VELMORA_ASSETS_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora)
  install(FILES ${_packaging}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(DIRECTORY ${VELMORA_DESKTOP_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${_doc})

  # The screenshots the metainfo lists, made by the headless host from the
  # game as built, at the display size of a 1280 x 720 screen.
  set(_shots level3 level7 menu)
  set(_captions_level3 "Level 3: a slide carries one half on alone")
  set(_captions_level7 "Level 7: walls, slides, spikes and the wrapping board at once")
  set(_captions_menu "The menu: continue, choose a level reached, or start a new game")
  set(_script_level3 --level 3 -e "until rest" -e "+1 key left" -e "until rest")
  set(_script_level7 --level 7 -e "until rest")
  # (The curtain takes half a second to open on the menu.)
  set(_script_menu --level 1 -e "until rest" -e "+1 key enter" -e "until menu" -e "+60 key down")
  set(_screenshots_xml "")
  set(_shot_files "")
  foreach(_shot IN LISTS _shots)
    set(_file ${_made}/screenshots/${_shot}.png)
    # (Ninja makes an output's folder itself; the Makefile generators do not.)
    add_custom_command(OUTPUT ${_file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_made}/screenshots
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${_made}/screenshots/state-${_shot}
      COMMAND ${CMAKE_COMMAND} -E env VELMORA_STATE_DIR=${_made}/screenshots/state-${_shot}
        $<TARGET_FILE:velmora_headless_cli> --size 1280x720 --display-size --frames 2000 --log
        ${_made}/screenshots/${_shot}.log ${_script_${_shot}} -e "+30 capture ${_file}" -e "+1 close"
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${_made}/screenshots/state-${_shot}
      DEPENDS velmora_headless_cli assets ${VELMORA_ASSETS_DIR}/manifest.txt
      COMMENT "Capturing the screenshot ${_shot}.png"
      VERBATIM)
    list(APPEND _shot_files ${_file})
    set(_type "")
    if(_screenshots_xml STREQUAL "")
      set(_type " type=\"default\"")
    endif()
    string(APPEND _screenshots_xml "    <screenshot${_type}>\n"
      "      <caption>${_captions_${_shot}}</caption>\n"
      "      <image type=\"source\" width=\"1280\" height=\"720\">${VELMORA_SCREENSHOT_URL}/${_shot}.png</image>\n"
      "    </screenshot>\n")
  endforeach()
  add_custom_target(velmora_screenshots ALL DEPENDS ${_shot_files})
  install(FILES ${_shot_files} DESTINATION ${_doc}/screenshots)

  string(STRIP "${_screenshots_xml}" VELMORA_SCREENSHOTS)
  string(STRIP "${_releases_xml}" VELMORA_RELEASES)
  configure_file(${_packaging}/velmora.metainfo.xml.in ${_made}/velmora.metainfo.xml @ONLY)
  install(FILES ${_made}/velmora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The manual page, from the --help text's own file, and the changelog, both
  # compressed as Debian keeps them (gzip -9n: no name or time inside).
  find_program(VELMORA_GZIP gzip REQUIRED)
  file(WRITE ${_made}/changelog.new "${_changelog}")
  configure_file(${_made}/changelog.new ${_made}/changelog COPYONLY)
  add_custom_command(OUTPUT ${_made}/velmora.6 ${_made}/velmora.6.gz
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${_packaging}/velmora-help.txt -DVERSION=${PROJECT_VERSION}
      -DDATE=${_newest_date} -DMANPAGE=${_made}/velmora.6 -P ${PROJECT_SOURCE_DIR}/cmake/help_text.cmake
    COMMAND ${VELMORA_GZIP} -9nkf ${_made}/velmora.6
    DEPENDS ${_packaging}/velmora-help.txt ${PROJECT_SOURCE_DIR}/cmake/help_text.cmake
    COMMENT "Making the manual page velmora.6")
  add_custom_command(OUTPUT ${_made}/changelog.gz
    COMMAND ${VELMORA_GZIP} -9nkf ${_made}/changelog
    DEPENDS ${_made}/changelog)
  add_custom_target(velmora_manual ALL DEPENDS ${_made}/velmora.6.gz ${_made}/changelog.gz)
  install(FILES ${_made}/velmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${_made}/changelog.gz DESTINATION ${_doc})

  # The copyright file in Debian's machine-readable form, its licence text
  # taken from LICENSE: the MIT licence, which Debian calls Expat.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
  if(NOT _license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)\n\n(Permission is hereby granted.*)$")
    message(FATAL_ERROR "LICENSE: no copyright line, scope and MIT permission notice to make the copyright file from")
  endif()
  set(_holder "${CMAKE_MATCH_1}")
  set(_scope "${CMAKE_MATCH_2}")
  set(_notice "${CMAKE_MATCH_3}")
  # Continuation lines start with a space; an empty one is " .".
  foreach(_part _scope _notice)
    string(STRIP "${${_part}}" _body)
    string(REPLACE "\n\n" "\n.\n" _body "${_body}")
    string(REPLACE "\n" "\n " _body "${_body}")
    set(${_part} " ${_body}")
  endforeach()
  file(WRITE ${_made}/copyright.new
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: Velmora\n"
    "Upstream-Contact: ${VELMORA_MAINTAINER}\n\n"
    "Files: *\n"
    "Copyright: ${_holder}\n"
    "License: Expat\n"
    "Comment:\n${_scope}\n\n"
    "License: Expat\n${_notice}\n")
  configure_file(${_made}/copyright.new ${_made}/copyright COPYONLY)
  install(FILES ${_made}/copyright DESTINATION ${_doc})
endif()

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pixel-art puzzle game: steer two halves of a broken heart to meet")
# Kept to lines of 80 characters: the .deb's description is shown as written.
set(CPACK_PACKAGE_DESCRIPTION "A small full-screen puzzle game. One key moves both halves of a broken
heart one cell the same way, each on its own, until they meet: walls block,
slides push a half on, spikes rise and fall, and the board wraps round at its
edges. Seven levels between an intro and an ending, with undo back to the
start of a level, a menu to continue or choose a level reached, and a gamepad
or the keyboard to play with.")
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
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_MAINTAINER}")
  # dpkg-shlibdeps finds the libraries the executable links (SDL2, the C++
  # runtime); SDL opens the GL library itself when it makes the context, so
  # that one is named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
endif()

include(CPack)
