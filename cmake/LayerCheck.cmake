# cmake -DMANIFEST=FILE -P LayerCheck.cmake
# Fails on a cycle among the project's libraries, on a source or header that belongs to no
# library or to two, on a library file that includes a project header owned by a library it
# does not reach through its links, and on a back end's header (SDL, SQLite, curl, libpng,
# Emscripten) included by a library not declared a back end. The manifest sets LAYER_ROOT,
# LAYER_LIBS and, per library L, LAYER_SOURCES_L (absolute paths), LAYER_DEPS_L and
# LAYER_BACKEND_L (true or false).
cmake_minimum_required(VERSION 3.25)
include(${MANIFEST})

set(problems "")

# Depth-first walk: REACH_<lib> is everything the library reaches through its links.
function(walk library path)
  if(DEFINED REACH_${library})
    return()
  endif()
  if(library IN_LIST path)
    list(APPEND path ${library})
    list(JOIN path " -> " cycle)
    set(problems "${problems}cycle: ${cycle}\n" PARENT_SCOPE)
    set(REACH_${library} "" PARENT_SCOPE)
    return()
  endif()
  list(APPEND path ${library})
  set(reach "")
  foreach(dep IN LISTS LAYER_DEPS_${library})
    if(NOT dep IN_LIST LAYER_LIBS)
      continue()
    endif()
    walk(${dep} "${path}")
    list(APPEND reach ${dep} ${REACH_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(REACH_${library} "${reach}" PARENT_SCOPE)
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# Owners of every listed file.
foreach(library IN LISTS LAYER_LIBS)
  foreach(file IN LISTS LAYER_SOURCES_${library})
    string(MAKE_C_IDENTIFIER "${file}" key)
    if(DEFINED OWNER_${key})
      string(APPEND problems "${file} is listed by both ${OWNER_${key}} and ${library}\n")
    endif()
    set(OWNER_${key} ${library})
  endforeach()
endforeach()

# Only a back end includes the headers of SDL (and its image, mixer and font libraries),
# SQLite, curl, libpng or Emscripten; a back end that includes none has no reason to be one.
string(CONCAT backend_header "^[ \t]*#[ \t]*include[ \t]*"
       "<(SDL[^>]*|sqlite3\\.h|curl/[^>]*|emscripten[^>]*|png\\.h)>")
foreach(library IN LISTS LAYER_LIBS)
  set(uses_backend FALSE)
  foreach(file IN LISTS LAYER_SOURCES_${library})
    file(STRINGS "${file}" includes REGEX "${backend_header}")
    foreach(line IN LISTS includes)
      set(uses_backend TRUE)
      if(NOT LAYER_BACKEND_${library})
        string(REGEX REPLACE "${backend_header}.*" "\\1" header "${line}")
        string(APPEND problems
               "${file} (${library}) includes <${header}>, but ${library} is not a BACKEND\n")
      endif()
    endforeach()
  endforeach()
  if(LAYER_BACKEND_${library} AND NOT uses_backend)
    string(APPEND problems "${library} is a BACKEND but includes no back-end header\n")
  endif()
endforeach()

set(checked 0)
foreach(library IN LISTS LAYER_LIBS)
  walk(${library} "")
  foreach(file IN LISTS LAYER_SOURCES_${library})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      set(path "${LAYER_ROOT}/${header}")
      if(NOT EXISTS "${path}")
        continue()
      endif()
      math(EXPR checked "${checked} + 1")
      string(MAKE_C_IDENTIFIER "${path}" key)
      if(NOT DEFINED OWNER_${key})
        string(APPEND problems "${file} includes ${header}, which no library lists\n")
        continue()
      endif()
      set(owner ${OWNER_${key}})
      if(NOT owner STREQUAL library AND NOT owner IN_LIST REACH_${library})
        string(APPEND problems
               "${file} (${library}) includes ${header} of ${owner}, which ${library} does not link\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
list(LENGTH LAYER_LIBS count)
message("${count} libraries, ${checked} project includes, no cycle, every include points down, "
        "back-end headers only in back ends")
