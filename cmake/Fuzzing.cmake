# libFuzzer targets (fuzz/, added after every library), in a build of their own made with
# clang: every target of that build is instrumented for the fuzzer and checked by ASan and
# UBSan.
option(PLINKORA_FUZZ "Build the libFuzzer targets alone (needs clang)" OFF)
if(PLINKORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PLINKORA_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(NOT PLINKORA_SANITIZE STREQUAL "")
    message(FATAL_ERROR "PLINKORA_FUZZ brings its own sanitizers: drop PLINKORA_SANITIZE")
  endif()
  # Clang 14 cannot emit the function-type check of coroutines built with the fuzzer's
  # coverage ("Cannot represent a difference across sections"); every other check stays.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
