# The browser build: Debian's emscripten toolchain, with the C libraries that
# tools/web/build-wasm-libs.sh built for wasm found through their pkg-config files.
# ZB_WEB_LIBS is that script's prefix (./zb web passes it).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT ZB_WEB_LIBS)
  message(FATAL_ERROR "ZB_WEB_LIBS is not set: build with ./zb web (it builds the wasm libraries first)")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${ZB_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# The libraries live outside emscripten's sysroot: let find_library see their real paths.
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)

# No contraction into fused multiply-adds, as on every other target, so the simulation rounds the
# same. compat/charconv_floats.h: floating-point from_chars and to_chars, which this libc++ lacks.
# C++ exceptions: emscripten's catching costs every call a trip through JavaScript, so only the two
# files that catch the JSON reader's exceptions on bad input are built with it (web/CMakeLists.txt);
# nothing else throws through our code. The runtime's catching is linked in.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off -include ${CMAKE_CURRENT_LIST_DIR}/compat/charconv_floats.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
