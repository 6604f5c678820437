# The folders of tests that play the game's executable from a Python script (ads, docs, monkey)
# have nothing to run without either: this returns from the calling CMakeLists then (a macro, so
# its return() leaves the caller).
macro(pebblewick_runner_tests_need_exe_and_python)
  if(NOT TARGET pebblewick)
    return()
  endif()
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    return()
  endif()
endmacro()
