# Proves the layers' include roots hold the direction: for each layer, a file
# compiled with that layer's roots can include its own header, and including a
# header of the layer above it finds no file.
#   cmake -DCXX=<compiler> -DROOTS=<build>/include -DWORK=<folder> -P layers_check.cmake
set(layers core rules graphics scene game platform)
set(headers core/engine.h rules/step.h graphics/screen.h scene/curtain.h game/host_api.h platform/host.h)
file(MAKE_DIRECTORY ${WORK})

function(compile_with flags header result_var output_var)
  set(source ${WORK}/include_check.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}" PARENT_SCOPE)
endfunction()

set(flags "")
list(LENGTH layers count)
math(EXPR last "${count} - 2")
foreach(i RANGE 0 ${last})
  list(GET layers ${i} layer)
  list(GET headers ${i} own)
  math(EXPR above_i "${i} + 1")
  list(GET headers ${above_i} above)
  list(APPEND flags -I${ROOTS}/${layer})

  compile_with("${flags}" ${own} result out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${layer}: its own ${own} does not build:\n${out}")
  endif()
  compile_with("${flags}" ${above} result out)
  if(result EQUAL 0)
    message(FATAL_ERROR "${layer}: including ${above} from the layer above built; expected it refused")
  endif()
  if(NOT out MATCHES "No such file|not found")
    message(FATAL_ERROR "${layer}: including ${above} failed for another reason than a missing file:\n${out}")
  endif()
  message(STATUS "${layer}: ${own} builds, ${above} refused")
endforeach()
