# Copies the folder FROM over TO when FROM exists (cmake -DFROM= -DTO= -P):
# a cross-build (Windows, web) takes its runtime files from the native build.
cmake_minimum_required(VERSION 3.25)
if(EXISTS "${FROM}")
  file(MAKE_DIRECTORY "${TO}")
  file(COPY "${FROM}/" DESTINATION "${TO}")
else()
  message(STATUS "No native assets at ${FROM}: build the default preset first")
endif()
