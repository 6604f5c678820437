# A stand-in for the NDK's toolchain file, for scripts/android-check: clang for an Android target
# triple, libc++ and the NDK's API headers as Debian ships them, and a cross C library's headers
# standing in for bionic's. Only compiling is possible (there is no NDK sysroot to link against),
# so CMake's own checks compile without linking.
#
# Given on the command line: PW_ANDROID_ABI (arm64-v8a or armeabi-v7a), PW_STANDIN (the folder
# the check fills with the NDK's API headers and the other stand-ins), PW_CLIB (the cross C
# library's include folder) and PW_FIND_ROOT (an empty folder).
# CMake's own Android platform needs an NDK, so the system is Linux, with the variables the NDK's
# toolchain file sets (ANDROID, ANDROID_ABI, ANDROID_PLATFORM) that the build files look at.
# SDL then also takes the C library for glibc, which changes only how SDL itself would build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_VERSION 21)
set(ANDROID TRUE)
set(ANDROID_PLATFORM android-21)
set(ANDROID_ABI ${PW_ANDROID_ABI})
set(CMAKE_ANDROID_ARCH_ABI ${PW_ANDROID_ABI})
# SDL lists the NDK's cpufeatures source; the stand-in folder has an empty one.
set(ANDROID_NDK ${PW_STANDIN}/ndk)
if(PW_ANDROID_ABI STREQUAL "arm64-v8a")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(triple aarch64-linux-android21)
else()
  set(CMAKE_SYSTEM_PROCESSOR armv7-a)
  set(triple armv7a-linux-androideabi21)
endif()
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# No host header or library may stand in for a target one: every search is below an empty
# folder, except for programs, which run on the host.
set(CMAKE_FIND_ROOT_PATH ${PW_FIND_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The headers: libc++ first, then this folder's additions to the C library's, the NDK's API
# headers, the compiler's own, the C library's.
execute_process(COMMAND clang -print-resource-dir OUTPUT_VARIABLE clang_resources
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(system_includes -nostdinc -isystem ${CMAKE_CURRENT_LIST_DIR}/include -isystem ${PW_STANDIN}/include -isystem ${clang_resources}/include
  -isystem ${PW_CLIB})
string(JOIN " " c_flags ${system_includes})
string(JOIN " " cxx_flags -nostdinc++ -isystem ${PW_LIBCXX} ${system_includes})
set(CMAKE_C_FLAGS_INIT "${c_flags} -Werror=unguarded-availability")
set(CMAKE_CXX_FLAGS_INIT "${cxx_flags} -Werror=unguarded-availability")

# What the NDK's sysroot provides, named as the NDK names it.
set(ZLIB_INCLUDE_DIR ${PW_STANDIN}/zlib CACHE PATH "")
set(ZLIB_LIBRARY z CACHE STRING "")
