# Precompiled Qt headers, built once and shared: QtCore for every library, QtWidgets
# for every test. Each one is about 200 MB and 20 s of compiling, so a copy per
# target would cost gigabytes of disk and minutes of a two-core build. The holders
# are empty libraries with the flags their users share (-fPIC, Qt's own defines).
function(kestrova_add_pch_holder target qt_library header)
  set(source "${CMAKE_BINARY_DIR}/${target}.cpp")
  if(NOT EXISTS "${source}")
    file(WRITE "${source}" "// Holds the shared precompiled header.\n")
  endif()
  add_library(${target} STATIC "${source}")
  target_link_libraries(${target} PRIVATE ${qt_library})
  target_precompile_headers(${target} PRIVATE ${header})
endfunction()
kestrova_add_pch_holder(kestrova_pch_core Qt6::Core <QtCore/QtCore>)
kestrova_add_pch_holder(kestrova_pch_widgets Qt6::Widgets <QtWidgets/QtWidgets>)

# The code of tests and test tools is optimised for building (half the compile time
# of -O2); the program's libraries they link keep the build type's optimisation.
set(KESTROVA_TEST_CODE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Og>)
target_compile_options(kestrova_pch_widgets PRIVATE ${KESTROVA_TEST_CODE_OPTIONS})
function(kestrova_build_as_test_code target)
  target_precompile_headers(${target} REUSE_FROM kestrova_pch_widgets)
  target_compile_options(${target} PRIVATE ${KESTROVA_TEST_CODE_OPTIONS})
endfunction()

# Automoc in an existing build folder misses a Q_OBJECT class in a file newly added
# to a target; dropping its time stamp when the file set changes makes it rescan.
function(kestrova_rescan_moc_on_new_sources target sources)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(previous_sources "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous_sources)
  endif()
  if(NOT previous_sources STREQUAL "${sources}")
    file(WRITE "${list_file}" "${sources}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# kestrova_add_library(<target> [DEPS <targets...>] [EXCLUDE <files...>])
# One static library per source folder: every .cpp/.h/.ui below the calling folder
# (recursively) belongs to it, so adding a file needs no CMake edit.
function(kestrova_add_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.ui")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.ui")
    foreach(excluded IN LISTS ARG_EXCLUDE)
      list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()
    add_library(${target} STATIC ${sources})
    kestrova_rescan_moc_on_new_sources(${target} "${sources}")
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_precompile_headers(${target} REUSE_FROM kestrova_pch_core)
  else()
    # A folder whose code has not been written yet still gives a target to link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kestrova_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One executable per area holding several test classes (support/testregistry.h);
# QT_QPA_PLATFORM=offscreen so widget tests run headless; the sim platform is selected.
function(kestrova_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/tests/support/testmain.cpp")
  kestrova_rescan_moc_on_new_sources(${name} "${ARG_SOURCES}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  kestrova_build_as_test_code(${name})
  target_compile_definitions(${name} PRIVATE
    KESTROVA_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    KESTROVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KESTROVA_PLATFORM=sim;KESTROVA_SIM_DIR=${PROJECT_SOURCE_DIR}/tests/fixtures/drives;${ARG_ENV}"
    TIMEOUT 300)
endfunction()
