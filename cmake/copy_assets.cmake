# Makes the folder TO a copy of the folder FROM when FROM exists
# (cmake -DFROM= -DTO= -P): a cross-build (Windows, web) takes its runtime files
# from the native build. Files TO holds that FROM no longer has are removed, so
# nothing the native build dropped travels on into the cross-build's copy.
cmake_minimum_required(VERSION 3.25)
if(EXISTS "${FROM}")
  file(MAKE_DIRECTORY "${TO}")
  file(GLOB_RECURSE _ours RELATIVE "${TO}" LIST_DIRECTORIES false "${TO}/*")
  foreach(_file IN LISTS _ours)
    if(NOT EXISTS "${FROM}/${_file}")
      file(REMOVE "${TO}/${_file}")
    endif()
  endforeach()
  file(GLOB_RECURSE _dirs RELATIVE "${TO}" LIST_DIRECTORIES true "${TO}/*")
  foreach(_dir IN LISTS _dirs)
    if(IS_DIRECTORY "${TO}/${_dir}" AND NOT IS_DIRECTORY "${FROM}/${_dir}")
      file(REMOVE_RECURSE "${TO}/${_dir}")
    endif()
  endforeach()
  file(COPY "${FROM}/" DESTINATION "${TO}")
else()
  message(STATUS "No native assets at ${FROM}: build the default preset first")
endif()
