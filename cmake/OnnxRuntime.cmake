# ONNX Runtime comes from third_party/onnxruntime (scripts/fetch-onnxruntime.sh) or
# ONNXRUNTIME_ROOT. Without it the program builds with the rule-based estimate only.
set(ONNXRUNTIME_ROOT "${PROJECT_SOURCE_DIR}/third_party/onnxruntime" CACHE PATH "ONNX Runtime folder (include/, lib/)")
find_path(ONNXRUNTIME_INCLUDE_DIR onnxruntime_c_api.h PATHS "${ONNXRUNTIME_ROOT}/include" NO_DEFAULT_PATH)
find_library(ONNXRUNTIME_LIBRARY NAMES onnxruntime libonnxruntime.so.1 PATHS "${ONNXRUNTIME_ROOT}/lib" NO_DEFAULT_PATH)
if(ONNXRUNTIME_INCLUDE_DIR AND ONNXRUNTIME_LIBRARY)
  message(STATUS "ONNX Runtime found: ${ONNXRUNTIME_LIBRARY}")
  add_library(onnxruntime::onnxruntime SHARED IMPORTED GLOBAL)
  set_target_properties(onnxruntime::onnxruntime PROPERTIES
    IMPORTED_LOCATION "${ONNXRUNTIME_LIBRARY}"
    IMPORTED_NO_SONAME FALSE
    INTERFACE_INCLUDE_DIRECTORIES "${ONNXRUNTIME_INCLUDE_DIR}")
  set(KESTROVA_HAVE_ONNXRUNTIME ON)
else()
  message(STATUS "ONNX Runtime NOT found: building without the AI remaining-life model (rules only)")
  set(KESTROVA_HAVE_ONNXRUNTIME OFF)
endif()
