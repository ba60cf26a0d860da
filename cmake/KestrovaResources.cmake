# kestrova_resources: icons under ":/assets/" and the compiled translation catalogues
# under ":/translations/". Linked by the program and by tests that need either.
add_library(kestrova_resources STATIC "${PROJECT_SOURCE_DIR}/cmake/resources_anchor.cpp")

file(GLOB_RECURSE KESTROVA_ASSET_FILES CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/assets/*.png" "${PROJECT_SOURCE_DIR}/assets/*.ico")
if(KESTROVA_ASSET_FILES)
  qt_add_resources(kestrova_resources kestrova_assets
    PREFIX "/assets" BASE "${PROJECT_SOURCE_DIR}/assets"
    FILES ${KESTROVA_ASSET_FILES})
endif()

# lupdate scans every source of the program; "cmake --build <dir> --target update_translations"
# refreshes the catalogues, the build compiles them into the resources.
file(GLOB_RECURSE KESTROVA_TRANSLATABLE_SOURCES CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.ui")
qt_add_translations(kestrova_resources
  TS_FILES "${PROJECT_SOURCE_DIR}/translations/Kestrova_zh_CN.ts"
  SOURCES ${KESTROVA_TRANSLATABLE_SOURCES}
  RESOURCE_PREFIX "/translations"
  LUPDATE_OPTIONS -no-obsolete -locations none)

# The English catalogue gives the texts whose source is Chinese in English. It holds
# nothing else, so scripts/translations.py refreshes it (update_translations runs
# that too) instead of lupdate alone.
set(KESTROVA_EN_TS "${PROJECT_SOURCE_DIR}/translations/Kestrova_en.ts")
set(KESTROVA_EN_QM "${CMAKE_CURRENT_BINARY_DIR}/Kestrova_en.qm")
add_custom_command(OUTPUT "${KESTROVA_EN_QM}"
  COMMAND Qt6::lrelease -silent "${KESTROVA_EN_TS}" -qm "${KESTROVA_EN_QM}"
  DEPENDS "${KESTROVA_EN_TS}" Qt6::lrelease
  VERBATIM)
qt_add_resources(kestrova_resources kestrova_en_catalogue
  PREFIX "/translations" BASE "${CMAKE_CURRENT_BINARY_DIR}"
  FILES "${KESTROVA_EN_QM}")
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND TARGET update_translations)
  add_custom_target(update_translations_en
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/translations.py" update
            --lupdate "$<TARGET_FILE:Qt6::lupdate>"
    VERBATIM)
  add_dependencies(update_translations update_translations_en)
endif()
