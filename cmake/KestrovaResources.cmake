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
