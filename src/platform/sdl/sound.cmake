# Sound cue libraries, included by the platform build. Each host links the one
# for its platform and installs its play function as the sound_play service.
if(TARGET velmora_sdl_sound OR TARGET velmora_win32_sound)
  return()
endif()

if(WIN32)
  # sndPlaySoundA from the multimedia library.
  add_library(velmora_win32_sound STATIC ${CMAKE_CURRENT_LIST_DIR}/../win32/win32_sound.cpp)
  target_include_directories(velmora_win32_sound PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(velmora_win32_sound PUBLIC winmm)
else()
  # SDL's audio queue; the library is left out where SDL2 is not installed.
  find_package(SDL2 QUIET)
  if(SDL2_FOUND)
    add_library(velmora_sdl_sound STATIC ${CMAKE_CURRENT_LIST_DIR}/sdl_sound.cpp)
    target_include_directories(velmora_sdl_sound PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(TARGET SDL2::SDL2)
      target_link_libraries(velmora_sdl_sound PUBLIC SDL2::SDL2)
    else()
      target_include_directories(velmora_sdl_sound PRIVATE ${SDL2_INCLUDE_DIRS})
      target_link_libraries(velmora_sdl_sound PUBLIC ${SDL2_LIBRARIES})
    endif()
  endif()
endif()
