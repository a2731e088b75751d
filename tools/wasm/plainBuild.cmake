# The plain libraries built with emscripten, and their tests run under Node.js.
#
# The header-only libraries come from the host's Debian packages: each is reached through a
# folder of its own in the build tree, so that the host's /usr/include (its C library, its
# C++ library) never shadows emscripten's.

# Every part throws and catches (a refused file, a parse error, a bad option): native
# WebAssembly exceptions keep that as in the desktop build without the cost of emulating
# them in JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

set(TAVIK_HOST_HEADERS ${CMAKE_BINARY_DIR}/hostHeaders)
file(MAKE_DIRECTORY ${TAVIK_HOST_HEADERS})
foreach(dir CLI toml++ nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${TAVIK_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

add_library(tavik_host_headers INTERFACE)
target_include_directories(tavik_host_headers SYSTEM INTERFACE ${TAVIK_HOST_HEADERS})
add_library(CLI11::CLI11 ALIAS tavik_host_headers)
add_library(nlohmann_json::nlohmann_json ALIAS tavik_host_headers)
add_library(tomlplusplus::tomlplusplus ALIAS tavik_host_headers)

# GoogleTest from Debian's sources, built for WebAssembly like everything else.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# A test program runs under Node.js with the real file system (its fixtures and temporary
# folders are on disk), and its exit status is main's. Node.js 20 would otherwise try to
# fetch the module's .wasm file by its path, which is not a URL.
find_program(TAVIK_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVIK_NODE};--no-experimental-fetch)
set(TAVIK_WASM_TEST_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)
