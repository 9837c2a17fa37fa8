# The project's libraries point one way. Each is declared with plinkora_library, which
# records its sources and the project libraries it links; at the end of configuration
# plinkora_check_layers writes that graph to a manifest and LayerCheck.cmake fails the
# configuration on a cycle or on a source that includes a header of a library it does not
# link (directly or through the libraries it links).

# plinkora_library(NAME SOURCES files... [DEPS libs...] [PRIVATE_DEPS libs...])
function(plinkora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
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
endfunction()

function(plinkora_check_layers)
  get_property(libraries GLOBAL PROPERTY PLINKORA_LIBRARIES)
  set(manifest "${CMAKE_BINARY_DIR}/layers-manifest.cmake")
  set(text "set(LAYER_ROOT \"${PROJECT_SOURCE_DIR}\")\nset(LAYER_LIBS \"${libraries}\")\n")
  foreach(library IN LISTS libraries)
    get_property(sources GLOBAL PROPERTY PLINKORA_SOURCES_${library})
    get_property(deps GLOBAL PROPERTY PLINKORA_DEPS_${library})
    string(APPEND text "set(LAYER_SOURCES_${library} \"${sources}\")\n")
    string(APPEND text "set(LAYER_DEPS_${library} \"${deps}\")\n")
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
