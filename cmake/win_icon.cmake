# Writes the Windows resource script: the program's icon, a group icon named
# "IDI_APPLICATION", then the version block and the application manifest from
# their templates. Run at build time:
#   cmake -DICON=<file.ico> -DOUTPUT=<velmora.rc> -DTEMPLATE=<velmora.rc.in>
#         -DMANIFEST=<velmora.manifest> -DVERSION=<major.minor[.patch]> -P win_icon.cmake
# With the content's icon file present the script points at it; until then it
# carries a placeholder drawn here (a red heart at 16, 32 and 48 pixels) as raw
# resource data, so the Windows build never needs a file that may not exist yet.
cmake_minimum_required(VERSION 3.25)

if(ICON AND EXISTS "${ICON}")
  file(MD5 "${ICON}" _hash)
  # The hash changes the script when the icon does, so the resource is rebuilt.
  set(_text "// icon ${_hash}\nIDI_APPLICATION ICON \"${ICON}\"\n")
else()
  set(_sizes 16 32 48)
  # Words of 16 bits, little-endian, as the raw resource data is written.
  function(_words out)
    set(_list "")
    foreach(_w IN LISTS ARGN)
      math(EXPR _hex "${_w}" OUTPUT_FORMAT HEXADECIMAL)
      string(APPEND _list "${_hex},")
    endforeach()
    set(${out} "${_list}" PARENT_SCOPE)
  endfunction()

  set(_group "")
  set(_images "")
  set(_id 1)
  list(LENGTH _sizes _count)
  _words(_head 0 1 ${_count})
  string(APPEND _group "${_head}\n")
  foreach(_n IN LISTS _sizes)
    math(EXPR _mask_row "((${_n} + 31) / 32) * 4")
    math(EXPR _bytes "40 + ${_n} * ${_n} * 4 + ${_mask_row} * ${_n}")
    math(EXPR _bytes_lo "${_bytes} & 0xFFFF")
    math(EXPR _bytes_hi "${_bytes} >> 16")
    math(EXPR _wh "${_n} | (${_n} << 8)")
    math(EXPR _h2 "${_n} * 2")
    math(EXPR _image_bytes "${_n} * ${_n} * 4")
    _words(_entry ${_wh} 0 1 32 ${_bytes_lo} ${_bytes_hi} ${_id})
    string(APPEND _group "${_entry}\n")

    # BITMAPINFOHEADER: size, width, height (colour and mask), planes, bits...
    _words(_header 40 0 ${_n} 0 ${_h2} 0 1 32 0 0 ${_image_bytes} 0 0 0 0 0 0 0 0 0)
    set(_data "${_header}\n")
    # Rows bottom-up, pixels B, G, R, A. A heart: (x² + y² - 1)³ - x²y³ <= 0,
    # in hundredths so the cubes stay inside 64 bits.
    math(EXPR _last "${_n} - 1")
    foreach(_r RANGE ${_last})
      math(EXPR _j "${_last} - ${_r}")
      set(_row "")
      foreach(_i RANGE ${_last})
        math(EXPR _x "((2 * ${_i} + 1 - ${_n}) * 130) / ${_n}")
        math(EXPR _y "((${_n} - 2 * ${_j} - 1) * 130) / ${_n} + 15")
        math(EXPR _a "${_x} * ${_x} + ${_y} * ${_y} - 10000")
        math(EXPR _f "${_a} * ${_a} * ${_a} - ${_x} * ${_x} * ${_y} * ${_y} * ${_y} * 100")
        if(_f LESS_EQUAL 0)
          string(APPEND _row "0x2020,0xFFD0,")  # B 0x20, G 0x20, R 0xD0, A 0xFF
        else()
          string(APPEND _row "0,0,")
        endif()
      endforeach()
      string(APPEND _data "${_row}\n")
    endforeach()
    # The AND mask: all clear, the alpha channel decides.
    math(EXPR _mask_words "${_mask_row} * ${_n} / 2")
    string(REPEAT "0," ${_mask_words} _mask)
    string(APPEND _data "${_mask}")
    string(REGEX REPLACE ",$" "" _data "${_data}")
    string(APPEND _images "${_id} 3\nBEGIN\n${_data}\nEND\n")
    math(EXPR _id "${_id} + 1")
  endforeach()
  string(REGEX REPLACE ",\n$" "\n" _group "${_group}")
  set(_text "// placeholder icon\n${_images}IDI_APPLICATION 14\nBEGIN\n${_group}END\n")
endif()

# Windows wants four numbers in a version; the missing ones are 0.
string(REPLACE "." ";" _parts "${VERSION}")
list(APPEND _parts 0 0 0 0)
list(SUBLIST _parts 0 4 _parts)
list(JOIN _parts "," VERSION_COMMAS)
list(JOIN _parts "." VERSION_QUAD)
get_filename_component(_dir "${OUTPUT}" DIRECTORY)
configure_file("${MANIFEST}" "${_dir}/velmora.manifest" @ONLY)
file(MD5 "${_dir}/velmora.manifest" _manifest_hash)
# The hash changes the script when the manifest does, so the resource is rebuilt.
set(ICON_RESOURCE "// manifest ${_manifest_hash}\n${_text}")
set(MANIFEST "${_dir}/velmora.manifest")
configure_file("${TEMPLATE}" "${OUTPUT}.new" @ONLY)
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
