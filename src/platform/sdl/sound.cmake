# The SDL sound cue library, included by the platform build; the SDL host links
# it and installs its play function as the sound_play service.
if(TARGET velmora_sdl_sound)
  return()
endif()

if(NOT WIN32)
  # SDL's audio queue; the library is left out where SDL2 is not installed.
  find_package(SDL2 QUIET)
  if(SDL2_FOUND)
    add_library(velmora_sdl_sound STATIC ${CMAKE_CURRENT_LIST_DIR}/sdl_sound.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../wav_check.cpp)
    target_include_directories(velmora_sdl_sound PUBLIC ${VELMORA_PLATFORM_ROOT})
    # dlopen, to quieten ALSA's own messages.
    target_link_libraries(velmora_sdl_sound PRIVATE ${CMAKE_DL_LIBS})
    if(TARGET SDL2::SDL2)
      target_link_libraries(velmora_sdl_sound PUBLIC SDL2::SDL2)
    else()
      target_include_directories(velmora_sdl_sound PRIVATE ${SDL2_INCLUDE_DIRS})
      target_link_libraries(velmora_sdl_sound PUBLIC ${SDL2_LIBRARIES})
    endif()
  endif()
endif()
