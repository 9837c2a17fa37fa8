# The browser build (`emcmake cmake -DPLINKORA_WEB=ON`): every library above the back ends
# as it is, the browser back end in platform/web, and the page's program. The desktop back
# ends (SDL2, SQLite, curl, subprocesses) are not part of it.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "PLINKORA_WEB needs emscripten's toolchain: configure with emcmake cmake")
endif()

# On: one wasm with worker threads, which a page may only run when it is cross-origin isolated
# (COOP/COEP); off: the single-thread build that every page can run.
option(PLINKORA_WEB_THREADS "Browser build with worker threads (pthreads)" OFF)

# Emscripten's sysroot has neither nlohmann-json, CLI11 nor stb, and its include path must not
# be mixed with /usr/include (glibc's headers would come first): a folder of links suffices.
set(PLINKORA_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${PLINKORA_WEB_INCLUDE})
foreach(package nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${package})
    message(FATAL_ERROR "/usr/include/${package} is missing (apt-get install "
                        "nlohmann-json3-dev libcli11-dev libstb-dev)")
  endif()
  file(CREATE_LINK /usr/include/${package} ${PLINKORA_WEB_INCLUDE}/${package} SYMBOLIC)
endforeach()

# find_package(nlohmann_json) and find_package(CLI11) find these: the header-only libraries
# through the folder above.
function(plinkora_web_package package target version)
  set(config ${CMAKE_BINARY_DIR}/web-packages/${package})
  file(WRITE ${config}/${package}Config.cmake
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES\n"
    "    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${PLINKORA_WEB_INCLUDE}\n"
    "    INTERFACE_INCLUDE_DIRECTORIES ${PLINKORA_WEB_INCLUDE})\n"
    "endif()\n")
  file(WRITE ${config}/${package}ConfigVersion.cmake
    "set(PACKAGE_VERSION ${version})\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  set(${package}_DIR ${config} CACHE PATH "" FORCE)
endfunction()
plinkora_web_package(nlohmann_json nlohmann_json::nlohmann_json 3.11.2)
plinkora_web_package(CLI11 CLI11::CLI11 2.3.2)

# Release: -O2 throughout (-Oz makes the engine many times slower for little size).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# C++ exceptions are off in emscripten unless asked for at compile and link; routines'
# symmetric transfer needs WebAssembly tail calls; <coroutine> is the experimental header.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
if(PLINKORA_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()

# A program run under Node (the engine's command line, the icon painter): one file, the
# host's file system, its exit status.
function(plinkora_node_program target)
  target_link_options(${target} PRIVATE -sSINGLE_FILE=1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1)
  if(PLINKORA_WEB_THREADS)
    target_link_options(${target} PRIVATE -sPTHREAD_POOL_SIZE=4)
  endif()
endfunction()
