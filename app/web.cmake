# The page's program (plinkora-single.js and .wasm, or plinkora-threads.js, .wasm and
# .worker.js), built as a module the page's loader starts; and the icon painter for the
# page's manifest, run under Node while the site is built.
if(PLINKORA_WEB_THREADS)
  set(variant threads)
else()
  set(variant single)
endif()
add_executable(plinkora_web web_main.cpp)
set_target_properties(plinkora_web PROPERTIES OUTPUT_NAME plinkora-${variant} SUFFIX .js)
target_compile_definitions(plinkora_web PRIVATE PLINKORA_VERSION="${PROJECT_VERSION}")
target_link_libraries(plinkora_web PRIVATE plinkora_app plinkora_context plinkora_platform_web)
target_link_options(plinkora_web PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createPlinkora -sENVIRONMENT=web,worker
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,addRunDependency,removeRunDependency]"
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  -lidbfs.js)
if(PLINKORA_WEB_THREADS)
  # Workers for the deals, the coach, the review, the loading scene's painting and the
  # services; more start on demand.
  target_link_options(plinkora_web PRIVATE -sPTHREAD_POOL_SIZE=6 -sPTHREAD_POOL_SIZE_STRICT=0)
endif()
plinkora_warnings(plinkora_web)

add_executable(plinkora-icon web_icon.cpp AppIcon.cpp)
target_link_libraries(plinkora-icon PRIVATE plinkora_platform_web plinkora_platform_media)
plinkora_node_program(plinkora-icon)
plinkora_warnings(plinkora-icon)
