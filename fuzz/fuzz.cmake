# Builds the libFuzzer targets of fuzz/ with Debian's clang when it is installed (scripts/deps.sh
# installs it), as a project of their own, and runs each briefly in the suite (fuzz.<reader>):
# a fixed number of inputs from a fixed seed, starting from a corpus taken from the asset pack.
# A longer run: fuzz/run_fuzzer.py --seconds 300 (see docs/runner.md).
option(PEBBLEWICK_FUZZ "Build and run the libFuzzer targets when clang is installed" ON)
if(NOT PEBBLEWICK_FUZZ OR PEBBLEWICK_SANITIZE OR PEBBLEWICK_TSAN)
  return()
endif()
find_program(PEBBLEWICK_CLANGXX NAMES clang++-14 clang++)
find_program(PEBBLEWICK_CLANG NAMES clang-14 clang)
if(NOT PEBBLEWICK_CLANGXX OR NOT PEBBLEWICK_CLANG)
  message(STATUS "fuzz targets skipped: no clang")
  return()
endif()
execute_process(COMMAND ${PEBBLEWICK_CLANGXX} -print-file-name=libclang_rt.fuzzer-x86_64.a
  OUTPUT_VARIABLE fuzzer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS "${fuzzer_runtime}")
  message(STATUS "fuzz targets skipped: clang has no libFuzzer runtime (libclang-rt-14-dev)")
  return()
endif()
find_package(Python3 COMPONENTS Interpreter)

include(ExternalProject)
set(PEBBLEWICK_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(fuzzers
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
  BINARY_DIR ${PEBBLEWICK_FUZZ_DIR}
  CMAKE_ARGS -DCMAKE_C_COMPILER=${PEBBLEWICK_CLANG} -DCMAKE_CXX_COMPILER=${PEBBLEWICK_CLANGXX}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -G Ninja
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${PEBBLEWICK_FUZZ_DIR} -j 4
  BUILD_ALWAYS TRUE
  INSTALL_COMMAND "")

if(Python3_Interpreter_FOUND)
  foreach(reader plist atlas skeleton particles png script settings)
    add_test(NAME fuzz.${reader}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/fuzz/run_fuzzer.py
        --fuzzer ${PEBBLEWICK_FUZZ_DIR}/fuzz_${reader} --reader ${reader}
        --assets ${PEBBLEWICK_ASSET_DIR} --source ${CMAKE_SOURCE_DIR} --runs 4000)
    set_tests_properties(fuzz.${reader} PROPERTIES TIMEOUT 300)
  endforeach()
endif()
