# The fuzz targets of fuzz/targets, in two builds:
# - here, with the project's compiler and libraries, each target linked with a small
#   driver (fuzz/replaymain.cpp) into build/fuzz-replay; the test "fuzz_replay" runs
#   every seed and regression input through them once (seconds, no fuzzing);
# - build/fuzz: libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, a
#   separate clang build (fuzz/CMakeLists.txt) that the ordinary build makes too
#   whenever clang with libFuzzer is found (about two minutes of a clean build on
#   two cores); the test "fuzz_replay_sanitized" replays the inputs through it, and
#   skips with a message without clang. `cmake --build build --target kestrova_fuzz`
#   builds it alone; scripts/fuzz.sh fuzzes with it.
include(ExternalProject)

file(GLOB fuzz_targets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/fuzz/targets/fuzz_*.cpp")
foreach(target_source IN LISTS fuzz_targets)
  get_filename_component(name "${target_source}" NAME_WE)
  add_executable(replay_${name} "${target_source}" "${PROJECT_SOURCE_DIR}/fuzz/replaymain.cpp")
  set_target_properties(replay_${name} PROPERTIES
    OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz-replay")
  target_include_directories(replay_${name} PRIVATE "${PROJECT_SOURCE_DIR}/fuzz")
  target_compile_definitions(replay_${name} PRIVATE KESTROVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(replay_${name} PRIVATE kestrova_services kestrova_app kestrova_disk kestrova_platform)
endforeach()
add_test(NAME fuzz_replay COMMAND "${PROJECT_SOURCE_DIR}/scripts/fuzz.sh" replay "${CMAKE_BINARY_DIR}/fuzz-replay")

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
  set(fuzz_jobs "$ENV{KESTROVA_JOBS}")
  if(NOT fuzz_jobs)
    set(fuzz_jobs 2)
  endif()
  message(STATUS "Fuzz targets: built with ${KESTROVA_FUZZ_CXX}, AddressSanitizer and UndefinedBehaviorSanitizer")
  ExternalProject_Add(kestrova_fuzz
    SOURCE_DIR "${PROJECT_SOURCE_DIR}/fuzz"
    BINARY_DIR "${CMAKE_BINARY_DIR}/fuzz"
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KESTROVA_FUZZ_CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
               -DCMAKE_PREFIX_PATH=${CMAKE_PREFIX_PATH}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${fuzz_jobs}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
else()
  message(STATUS "Fuzz targets: only replayed (clang with libFuzzer not found)")
endif()
add_test(NAME fuzz_replay_sanitized COMMAND "${PROJECT_SOURCE_DIR}/scripts/fuzz.sh" replay "${CMAKE_BINARY_DIR}/fuzz")
set_tests_properties(fuzz_replay fuzz_replay_sanitized PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
