# Warning and sanitizer settings shared by every target of the project.
add_library(mulan_options INTERFACE)
target_compile_options(mulan_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(MULAN_WERROR)
  target_compile_options(mulan_options INTERFACE -Werror)
endif()
if(MULAN_SANITIZE OR MULAN_FUZZ)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(mulan_options INTERFACE ${_san})
  target_link_options(mulan_options INTERFACE ${_san})
  # The sanitizers' instrumentation defeats GCC's flow analysis: -Wmaybe-uninitialized then fires inside the
  # standard library (std::regex, std::function) on code that is sound. The plain build keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(mulan_options INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
if(MULAN_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "MULAN_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # GCC's warning options that clang does not know.
  target_compile_options(mulan_options INTERFACE -Wno-unknown-warning-option)
endif()

# The libraries the fuzz targets read get the fuzzer's coverage counters (without its main(); the targets of fuzz/
# link the fuzzer itself) and are optimised as fuzzing wants, whatever the rest of the build is. Everything else links
# the same objects: the sanitizers' runtime answers the counters' calls.
function(mulan_fuzz_coverage target)
  if(MULAN_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link -O1)
  endif()
endfunction()

# At -O3 GCC 12 inlines std::string's copies deep enough to meet lengths it cannot bound, and warns that one memcpy
# in char_traits.h may exceed the largest object, overlap itself or overflow its pointer, on code as plain as
# `s = "1"` or `"(" + text`. The -Wrestrict form is GCC bug 105329 (bogus restrict warning when assigning to a
# std::string, a GCC 12 regression); the -Wstringop-overflow and -Warray-bounds forms of the same memcpy are the
# std::string false positives gathered under GCC's meta-bugs 88443 (-Wstringop-overflow) and 56456 (-Warray-bounds).
# They are silenced for the optimised release build only, and every other configuration keeps them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(mulan_options INTERFACE
    $<$<CONFIG:Release>:-Wno-stringop-overflow -Wno-restrict -Wno-array-bounds>)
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
