# Checks that the game's libraries stand in layers (cmake -P; ctest runs it as LayersPointDown):
#   - every kv_ library of the game and of shared/ has a row in KELVADO_LAYERS, and every row's
#     libraries exist;
#   - a library with a row links only kv_ libraries of rows below its own; the other kv_
#     libraries (launcher, tools, test fixtures) stand outside the layers and none with a row
#     links them;
#   - every #include "..." in a kv_ library's files (its listed sources and the headers of its
#     folder) names a file of the library itself or of one it links, directly or through others,
#     so an upward or sideways include of a header-only type fails as an upward link does;
#   - README's layer drawing names the rows in the table's order.
# Input (-D): LIBRARIES, a file that sets KELVADO_LAYERS, kv_libraries and for each library
# <lib>_DIR (relative to ROOT), <lib>_SOURCES (relative to its folder) and <lib>_LINKS; ROOT, the
# tree; README, the file with the drawing. Every fault is listed; any fault fails the run.
cmake_minimum_required(VERSION 3.20)
include(${LIBRARIES})
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(faults "")
macro(fault text)
  list(APPEND faults "${text}")
endmacro()

# Rows, top to bottom: "<Label> kv_a kv_b ..."; row 0 is the top.
set(labels "")
set(row 0)
foreach(entry IN LISTS KELVADO_LAYERS)
  string(REGEX MATCHALL "[^ \t]+" words "${entry}")
  list(POP_FRONT words label)
  list(APPEND labels "${label}")
  foreach(lib IN LISTS words)
    if(DEFINED row_of_${lib})
      fault("${lib} stands in two rows of KELVADO_LAYERS")
    endif()
    set(row_of_${lib} ${row})
    if(NOT lib IN_LIST kv_libraries)
      fault("KELVADO_LAYERS row ${label} names ${lib}, which the build does not have")
    endif()
  endforeach()
  math(EXPR row "${row} + 1")
endforeach()

foreach(lib IN LISTS kv_libraries)
  if(NOT DEFINED row_of_${lib} AND ${lib}_DIR MATCHES "^(Source/|shared$)")
    fault("${lib} has no row in KELVADO_LAYERS")
  endif()
endforeach()

# Links point down.
foreach(lib IN LISTS kv_libraries)
  if(NOT DEFINED row_of_${lib})
    continue()
  endif()
  foreach(dep IN LISTS ${lib}_LINKS)
    if(NOT dep MATCHES "^kv_")
      continue()
    elseif(NOT DEFINED row_of_${dep})
      fault("${lib} links ${dep}, which stands outside the layers")
    elseif(NOT row_of_${dep} GREATER row_of_${lib})
      fault("${lib} links ${dep}, which does not stand below it")
    endif()
  endforeach()
endforeach()

# What each library may include: itself and everything it links, directly or not.
foreach(lib IN LISTS kv_libraries)
  set(reach ${lib})
  set(todo ${${lib}_LINKS})
  while(todo)
    list(POP_FRONT todo dep)
    if(dep MATCHES "^kv_" AND NOT dep IN_LIST reach)
      list(APPEND reach ${dep})
      list(APPEND todo ${${dep}_LINKS})
    endif()
  endwhile()
  set(reach_of_${lib} ${reach})
endforeach()

# Which library a file belongs to: a listed source, or a header beside a listed source of the same
# name, belongs to that source's library; any other header of a folder to the folder's own
# library (kv_<folder>), or to its only library. Other .cpp files are programs' and tests'.
foreach(lib IN LISTS kv_libraries)
  set(dir "${ROOT}/${${lib}_DIR}")
  list(APPEND libs_in_${${lib}_DIR} ${lib})
  foreach(source IN LISTS ${lib}_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}") # sources added from a mode folder are absolute
    set(owner_of_${path} ${lib})
    list(APPEND files_of_${lib} "${path}")
    get_filename_component(stem "${path}" NAME_WLE)
    get_filename_component(folder "${path}" DIRECTORY)
    if(EXISTS "${folder}/${stem}.h")
      set(owner_of_${folder}/${stem}.h ${lib})
      list(APPEND files_of_${lib} "${folder}/${stem}.h")
    endif()
  endforeach()
endforeach()
foreach(lib IN LISTS kv_libraries)
  set(folder_dir ${${lib}_DIR})
  get_filename_component(folder_name "${folder_dir}" NAME)
  string(TOLOWER "kv_${folder_name}" folder_lib)
  list(LENGTH libs_in_${folder_dir} count)
  if(NOT lib STREQUAL folder_lib AND NOT count EQUAL 1)
    continue()
  endif()
  file(GLOB loose "${ROOT}/${folder_dir}/*.h")
  foreach(path IN LISTS loose)
    if(NOT DEFINED owner_of_${path})
      set(owner_of_${path} ${lib})
      list(APPEND files_of_${lib} "${path}")
    endif()
  endforeach()
endforeach()

# Includes follow the links. A quoted include is looked for beside the file, then in Source/ and
# at the top of the tree, as the compiler does with the libraries' include paths.
foreach(lib IN LISTS kv_libraries)
  list(REMOVE_DUPLICATES files_of_${lib})
  foreach(path IN LISTS files_of_${lib})
    file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(folder "${path}" DIRECTORY)
    file(RELATIVE_PATH shown "${ROOT}" "${path}")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
      set(target "")
      foreach(base "${folder}" "${ROOT}/Source" "${ROOT}")
        if(EXISTS "${base}/${name}")
          get_filename_component(target "${base}/${name}" ABSOLUTE)
          break()
        endif()
      endforeach()
      if(target STREQUAL "")
        continue() # not a file of the tree; the compiler judges it
      endif()
      set(owner "${owner_of_${target}}")
      if(owner STREQUAL "")
        fault("${shown} (${lib}) includes \"${name}\", which belongs to no kv_ library")
      elseif(NOT owner IN_LIST reach_of_${lib})
        fault("${shown} (${lib}) includes \"${name}\" of ${owner}, which ${lib} does not link")
      endif()
    endforeach()
  endforeach()
endforeach()

# The drawing: the first code block of README's Architecture section; each of its lines that
# starts at the margin begins with a row's label.
file(STRINGS "${README}" readme)
set(state before)
set(drawn "")
foreach(line IN LISTS readme)
  if(state STREQUAL before AND line MATCHES "^## Architecture")
    set(state section)
  elseif(state STREQUAL section AND line MATCHES "^```")
    set(state drawing)
  elseif(state STREQUAL drawing)
    if(line MATCHES "^```")
      break()
    endif()
    if(line MATCHES "^([^ \t]+)")
      list(APPEND drawn "${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
if(NOT drawn STREQUAL labels)
  string(REPLACE ";" " " drawn_text "${drawn}")
  string(REPLACE ";" " " labels_text "${labels}")
  fault("README's layer drawing shows ${drawn_text}, but KELVADO_LAYERS has ${labels_text}")
endif()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " listed "${faults}")
  message(FATAL_ERROR "${count} layering fault(s):\n  ${listed}")
endif()
message(STATUS "Layers hold: ${labels}")
