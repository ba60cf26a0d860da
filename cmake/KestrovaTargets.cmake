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
    # Automoc in an existing build folder misses a Q_OBJECT header that the glob
    # newly picks up; dropping its time stamp when the file set changes makes it rescan.
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
    set(previous_sources "")
    if(EXISTS "${list_file}")
      file(READ "${list_file}" previous_sources)
    endif()
    if(NOT previous_sources STREQUAL "${sources}")
      file(WRITE "${list_file}" "${sources}")
      file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    endif()
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_precompile_headers(${target} PRIVATE <QtCore/QtCore>)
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
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    KESTROVA_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    KESTROVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KESTROVA_PLATFORM=sim;KESTROVA_SIM_DIR=${PROJECT_SOURCE_DIR}/tests/fixtures/drives;${ARG_ENV}"
    TIMEOUT 300)
endfunction()
