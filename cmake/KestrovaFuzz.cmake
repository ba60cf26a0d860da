# The fuzz targets of fuzz/ are a second, small build with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) inside this one: build/fuzz. The
# test "fuzz_replay" runs every seed and regression input through them once; a
# machine without clang and libFuzzer skips it with a message.
include(ExternalProject)

find_program(KESTROVA_FUZZ_CXX NAMES clang++ clang++-14)
set(fuzz_usable OFF)
if(KESTROVA_FUZZ_CXX)
  set(probe "${CMAKE_BINARY_DIR}/fuzz-probe.cpp")
  file(WRITE "${probe}" "#include <cstdint>\n#include <cstddef>\n"
       "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND "${KESTROVA_FUZZ_CXX}" -fsanitize=fuzzer,address,undefined "${probe}"
                          -o "${CMAKE_BINARY_DIR}/fuzz-probe"
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(fuzz_usable ON)
  endif()
endif()

if(fuzz_usable)
  message(STATUS "Fuzz targets: building with ${KESTROVA_FUZZ_CXX}")
  # Two compile jobs at most: the main build runs beside it.
  ExternalProject_Add(kestrova_fuzz
    SOURCE_DIR "${PROJECT_SOURCE_DIR}/fuzz"
    BINARY_DIR "${CMAKE_BINARY_DIR}/fuzz"
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KESTROVA_FUZZ_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
               -DCMAKE_PREFIX_PATH=${CMAKE_PREFIX_PATH}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 2
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
  add_test(NAME fuzz_replay COMMAND "${PROJECT_SOURCE_DIR}/scripts/fuzz.sh" replay "${CMAKE_BINARY_DIR}/fuzz")
else()
  message(STATUS "Fuzz targets: skipped (clang with libFuzzer not found)")
  add_test(NAME fuzz_replay COMMAND sh -c "echo 'fuzz replay skipped: clang with libFuzzer is not installed'; exit 77")
  set_tests_properties(fuzz_replay PROPERTIES SKIP_RETURN_CODE 77)
endif()
set_tests_properties(fuzz_replay PROPERTIES TIMEOUT 300)
