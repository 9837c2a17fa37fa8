# The hardening Debian's dpkg-buildflags gives a package with hardening=+all: fortified libc
# calls, the strong stack protector, format checks, a read-only GOT resolved at load time
# (relro + BIND_NOW) and position-independent executables. The project applies them itself so
# a plain Release build, and the package made from it, is hardened without a packaging wrapper.
option(PLINKORA_HARDENING "Build with Debian's hardening flags" ON)

# The sanitizer and fuzzer builds check far more than these flags do, and fortify's checked
# wrappers would keep some libc calls from their interceptors; they stay as they are. WebAssembly
# has neither a stack protector's guard nor a GOT: the browser's sandbox bounds its memory.
if(PLINKORA_HARDENING AND PLINKORA_SANITIZE STREQUAL "" AND NOT PLINKORA_FUZZ AND NOT PLINKORA_WEB)
  # -fPIE and not CMake's position-independent property, which would build the static
  # libraries -fPIC: they only ever go into executables, and -fPIC would keep the compiler
  # from inlining the engine's own functions into each other.
  add_compile_options(-fPIE -fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")
  # Fortify works only on optimised code (glibc warns and does nothing without it); -U drops
  # a level the compiler or CXXFLAGS may already set, so the two never clash.
  add_compile_options(
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
