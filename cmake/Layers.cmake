# The project's libraries point one way. Each is declared with plinkora_library, which
# records its sources, the project libraries it links, its folder (that of the CMakeLists.txt
# that declares it) and whether it is a back end; at the end of configuration
# plinkora_check_layers writes that graph to a manifest and LayerCheck.cmake fails the
# configuration on a cycle, on a source that includes a header of a library it does not link
# (directly or through the libraries it links), on a source outside its library's folder, and
# on a back end's header included by a library that is not one.

# plinkora_library(NAME [BACKEND] SOURCES files... [DEPS libs...] [PRIVATE_DEPS libs...])
# BACKEND: the library may include the headers of SDL, SQLite, curl, libpng or Emscripten.
function(plinkora_library name)
  cmake_parse_arguments(ARG "BACKEND" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "plinkora_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  plinkora_warnings(${name})
  set(files)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(path ${source} ABSOLUTE)
    list(APPEND files ${path})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY PLINKORA_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY PLINKORA_SOURCES_${name} ${files})
  set_property(GLOBAL PROPERTY PLINKORA_DEPS_${name} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL PROPERTY PLINKORA_FOLDER_${name} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY PLINKORA_BACKEND_${name} ${ARG_BACKEND})
endfunction()

function(plinkora_check_layers)
  get_property(libraries GLOBAL PROPERTY PLINKORA_LIBRARIES)
  set(manifest "${CMAKE_BINARY_DIR}/layers-manifest.cmake")
  set(text "set(LAYER_ROOT \"${PROJECT_SOURCE_DIR}\")\nset(LAYER_LIBS \"${libraries}\")\n")
  foreach(library IN LISTS libraries)
    get_property(sources GLOBAL PROPERTY PLINKORA_SOURCES_${library})
    get_property(deps GLOBAL PROPERTY PLINKORA_DEPS_${library})
    get_property(folder GLOBAL PROPERTY PLINKORA_FOLDER_${library})
    get_property(backend GLOBAL PROPERTY PLINKORA_BACKEND_${library})
    string(APPEND text "set(LAYER_SOURCES_${library} \"${sources}\")\n")
    string(APPEND text "set(LAYER_DEPS_${library} \"${deps}\")\n")
    string(APPEND text "set(LAYER_FOLDER_${library} \"${folder}\")\n")
    string(APPEND text "set(LAYER_BACKEND_${library} ${backend})\n")
  endforeach()
  file(WRITE ${manifest} "${text}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "Layer check failed:\n${out}${err}")
  endif()
  string(STRIP "${out}${err}" summary)
  message(STATUS "Layer check: ${summary}")
endfunction()
