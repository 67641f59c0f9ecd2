# Runs CheckLayers.cmake on the tree in fixture/ and expects it to fail naming each fault planted
# there, and nothing else. Input (-D): CHECK, the check; FIXTURE, the tree.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DLIBRARIES=${FIXTURE}/libraries.cmake -DROOT=${FIXTURE}
    -DREADME=${FIXTURE}/README.md -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(expected
  "KELVADO_LAYERS row Base names kv_ghost, which the build does not have"
  "kv_stray has no row in KELVADO_LAYERS"
  "kv_side links kv_top, which does not stand below it"
  "kv_side links kv_tool, which stands outside the layers"
  "Source/Low/Low.cpp (kv_low) includes \"Top/Thing.h\" of kv_top, which kv_low does not link"
  "Source/Low/Low.h (kv_low) includes \"Side/Side.h\" of kv_side, which kv_low does not link"
  "Source/Base/Base.cpp (kv_base) includes \"tests/Helper.h\", which belongs to no kv_ library"
  "README's layer drawing shows Top Base Low, but KELVADO_LAYERS has Top Low Base")
set(missing "")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    string(APPEND missing "\n  ${line}")
  endif()
endforeach()
list(LENGTH expected count)
if(result EQUAL 0 OR missing OR NOT out MATCHES "${count} layering fault\\(s\\)")
  message(FATAL_ERROR "The check did not report exactly the planted faults (exit ${result}).${missing}\n"
    "It said:\n${out}")
endif()
