# Warning and sanitizer settings shared by every target of the project.
add_library(mulan_options INTERFACE)
target_compile_options(mulan_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(MULAN_WERROR)
  target_compile_options(mulan_options INTERFACE -Werror)
endif()
if(MULAN_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(mulan_options INTERFACE ${_san})
  target_link_options(mulan_options INTERFACE ${_san})
  # The sanitizers' instrumentation defeats GCC's flow analysis: -Wmaybe-uninitialized then fires inside the
  # standard library (std::regex, std::function) on code that is sound. The plain build keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(mulan_options INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
if(MULAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MULAN_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Libraries get the fuzzer's coverage counters without its main(); the targets of fuzz/ link the fuzzer itself.
  set(_fuzz_san -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(mulan_options INTERFACE ${_fuzz_san})
  target_link_options(mulan_options INTERFACE -fsanitize=address,undefined)
  # GCC's warning options that clang does not know.
  target_compile_options(mulan_options INTERFACE -Wno-unknown-warning-option)
endif()

# A precompiled header that does not fit a target's flags is an error, not a silent slow build.
target_compile_options(mulan_options INTERFACE -Winvalid-pch)

# ccache can only cache translation units that use a GCC precompiled header when they are compiled with this.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(mulan_options INTERFACE -fpch-preprocess)
endif()

# Standard and library headers almost every translation unit pulls in; precompiled once per target.
set(MULAN_PCH_HEADERS
  <string> <string_view> <vector> <map> <unordered_map> <memory> <functional> <optional>
  <algorithm> <chrono> <mutex> <nlohmann/json.hpp>)
