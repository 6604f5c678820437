# Generates the asset pack into ${PEBBLEWICK_ASSET_DIR} as part of the build. The generator
# reruns only when one of its own files changes: the stamp depends on every file below
# tools/assetgen, and the glob is re-read at configure time when files are added.

set(ASSETGEN_PYTHON /usr/bin/python3 CACHE FILEPATH "Python with Pillow for the asset generator")
set(ASSETGEN_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB_RECURSE ASSETGEN_SOURCES CONFIGURE_DEPENDS
  ${ASSETGEN_DIR}/*.py ${ASSETGEN_DIR}/*.cmake)
set(ASSETGEN_STAMP ${CMAKE_BINARY_DIR}/assets.stamp)

cmake_host_system_information(RESULT ASSETGEN_CORES QUERY NUMBER_OF_LOGICAL_CORES)
if(ASSETGEN_CORES GREATER 4)
  set(ASSETGEN_CORES 4)
endif()

add_custom_command(
  OUTPUT ${ASSETGEN_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
    ${ASSETGEN_PYTHON} ${ASSETGEN_DIR}/generate.py
    --out ${PEBBLEWICK_ASSET_DIR} --jobs ${ASSETGEN_CORES} --quiet
    --sheet ${CMAKE_BINARY_DIR}/assets-contact-sheet.png
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSETGEN_STAMP}
  DEPENDS ${ASSETGEN_SOURCES}
  COMMENT "Generating the asset pack in ${PEBBLEWICK_ASSET_DIR}"
  USES_TERMINAL
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${ASSETGEN_STAMP})
