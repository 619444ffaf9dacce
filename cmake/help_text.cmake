# The game's --help text and its manual page, both from one file,
# packaging/velmora-help.txt, which is the --help text exactly as printed.
# Run at build time:
#   cmake -DSOURCE=<velmora-help.txt> -DVERSION=<x.y> -DHEADER=<velmora_help.h> -P help_text.cmake
#   cmake -DSOURCE=<velmora-help.txt> -DVERSION=<x.y> -DDATE=<yyyy-mm-dd> -DMANPAGE=<velmora.6> -P help_text.cmake
#
# The text's layout is what the page is made from:
#   line 1        "usage: velmora ..."            the synopsis
#   line 2        one sentence                    the name line
#   a paragraph   lines starting at column 0      the description (before the
#                                                 first heading) or a paragraph
#   a heading     "Words:" after a blank line     a section
#   an entry      "  TERM  text", 2 spaces in;    a tagged paragraph; a term
#                 more lines indented deeper      with no text on its line takes
#                 go on with its text             the lines below it
cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE}" _text)
if(NOT _text MATCHES "^usage: ([a-z-]+)([^\n]*)\n([^\n]+)\n")
  message(FATAL_ERROR "${SOURCE}: the first line is not \"usage: NAME ...\" or no summary follows it")
endif()
set(_name ${CMAKE_MATCH_1})

if(HEADER)
  if(_text MATCHES "\\)help\"")
    message(FATAL_ERROR "${SOURCE} holds )help\", which would end the string")
  endif()
  file(CONFIGURE OUTPUT "${HEADER}" CONTENT [=[
// Made from packaging/velmora-help.txt by cmake/help_text.cmake; edit that file.
#pragma once

inline constexpr char VELMORA_HELP[] = R"help(@_text@)help";
inline constexpr char VELMORA_VERSION[] = "@VERSION@";
]=] @ONLY)
  return()
endif()

if(NOT MANPAGE OR NOT DATE)
  message(FATAL_ERROR "help_text.cmake: give HEADER, or MANPAGE and DATE")
endif()

# Plain text made safe for roff: backslashes shown as such, a hyphen that
# starts a word (an option) a minus sign, and no line taken for a request.
function(_roff out line)
  string(REPLACE "\\" "\\e" line "${line}")
  # (The text's brackets stand as ${_open} while it is a list.)
  string(REGEX REPLACE "(^|[ (|${_open}])--" "\\1\\\\-\\\\-" line "${line}")
  string(REGEX REPLACE "(^|[ (|${_open}])-([^\\\\])" "\\1\\\\-\\2" line "${line}")
  if(line MATCHES "^['.]")
    set(line "\\&${line}")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# One list item a line: the list separator and brackets are kept out of the
# way while the text is a CMake list, and put back on the way out.
string(ASCII 1 _semicolon)
string(ASCII 2 _open)
string(ASCII 3 _close)
string(REPLACE ";" "${_semicolon}" _text "${_text}")
string(REPLACE "[" "${_open}" _text "${_text}")
string(REPLACE "]" "${_close}" _text "${_text}")
string(REGEX REPLACE "\n$" "" _text "${_text}")
string(REPLACE "\n" ";" _lines "${_text}")

string(TOUPPER "${_name}" _title)
set(_page ".TH ${_title} 6 ${DATE} \"Velmora ${VERSION}\" \"Games\"\n")
list(GET _lines 0 _usage)
list(GET _lines 1 _summary)
string(REGEX REPLACE "^usage: [a-z-]+ ?" "" _usage "${_usage}")
_roff(_usage "${_usage}")
string(REGEX REPLACE "\\.$" "" _summary "${_summary}")
string(SUBSTRING "${_summary}" 0 1 _first)
string(SUBSTRING "${_summary}" 1 -1 _rest)
string(TOLOWER "${_first}" _first)
_roff(_summary "${_first}${_rest}")
string(APPEND _page ".SH NAME\n${_name} \\- ${_summary}\n.SH SYNOPSIS\n.B ${_name}\n${_usage}\n.SH DESCRIPTION\n")

list(SUBLIST _lines 2 -1 _lines)
set(_previous "")
set(_state blank)  # blank, heading, paragraph, entry
set(_fresh TRUE)   # nothing yet in the section
foreach(_line IN LISTS _lines)
  if(_line STREQUAL "")
    set(_state blank)
  elseif(_previous STREQUAL "" AND _line MATCHES "^([A-Z][A-Za-z ]*):$")
    string(TOUPPER "${CMAKE_MATCH_1}" _heading)
    string(APPEND _page ".SH ${_heading}\n")
    set(_state heading)
    set(_fresh TRUE)
  elseif(_line MATCHES "^  ([^ ].*)$")
    # An entry: the term, then its text after two spaces or more.
    set(_entry "${CMAKE_MATCH_1}")
    if(_entry MATCHES "^(.*[^ ])   *([^ ].*)$")
      set(_term "${CMAKE_MATCH_1}")
      set(_rest "${CMAKE_MATCH_2}")
    else()
      set(_term "${_entry}")
      set(_rest "")
    endif()
    _roff(_term "${_term}")
    string(APPEND _page ".TP\n\\fB${_term}\\fR\n")
    if(NOT _rest STREQUAL "")
      _roff(_rest "${_rest}")
      string(APPEND _page "${_rest}\n")
    endif()
    set(_state entry)
    set(_fresh FALSE)
  elseif(_line MATCHES "^   +([^ ].*)$")
    if(NOT _state STREQUAL "entry")
      message(FATAL_ERROR "${SOURCE}: \"${_line}\" is indented as an entry's text, with no entry above it")
    endif()
    _roff(_more "${CMAKE_MATCH_1}")
    string(APPEND _page "${_more}\n")
  else()
    if(NOT _state STREQUAL "paragraph" AND NOT _fresh)
      string(APPEND _page ".PP\n")
    endif()
    _roff(_more "${_line}")
    string(APPEND _page "${_more}\n")
    set(_state paragraph)
    set(_fresh FALSE)
  endif()
  set(_previous "${_line}")
endforeach()

string(REPLACE "${_semicolon}" ";" _page "${_page}")
string(REPLACE "${_open}" "[" _page "${_page}")
string(REPLACE "${_close}" "]" _page "${_page}")
file(WRITE "${MANPAGE}" "${_page}")
