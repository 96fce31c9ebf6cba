# Puts the song the executable carries at OUT: a copy of SONG when that file exists, otherwise a
# short placeholder that no XM loader accepts. Runs on every build, so a song that appears later
# (the generated one) is picked up without reconfiguring; the copy only changes when its bytes do.
if(EXISTS "${SONG}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${SONG}" "${OUT}")
else()
  set(text "No song was given to this build (VESK_SONG_FILE).\n")
  if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
  endif()
endif()
