# Solves the shipped levels once per build, for the tests that play them:
# writes one line per level, in order, holding its shortest solution, or "-"
# when it has none (the tests then say so).
#   cmake -DSOLVE=<velmora-solve> -DLEVELS=<level files> -DOUTPUT=<file> -P solve_shipped.cmake
execute_process(COMMAND ${SOLVE} --mash 0 ${LEVELS} OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(lines "")
foreach(level IN LISTS LEVELS)
  string(REGEX MATCH "${level}: [0-9]+ moves ([LRUD]+)" found "${out}")
  if(found)
    string(APPEND lines "${CMAKE_MATCH_1}\n")
  else()
    string(APPEND lines "-\n")
    message(WARNING "${level} has no solution: ${out}${err}")
  endif()
endforeach()
file(WRITE ${OUTPUT}.new "${lines}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
