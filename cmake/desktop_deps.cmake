# The native libraries the engine links on the desktop (Debian's packages, found with pkg-config
# and their CMake files). Sets PEBBLEWICK_ENGINE_LIBS. Used by the main build and by the fuzz
# project, which is built with another compiler as a project of its own.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
find_package(pugixml REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# SDL_mixer is loaded when the sound device opens (engine/audio/mixer_library.cpp), not with the
# program: the engine takes its headers only. Code that calls it directly links
# PkgConfig::SDL2_MIXER.
if(NOT TARGET pebblewick_sdl2_mixer_headers)
  add_library(pebblewick_sdl2_mixer_headers INTERFACE)
  target_include_directories(pebblewick_sdl2_mixer_headers INTERFACE ${SDL2_MIXER_INCLUDE_DIRS})
endif()
set(PEBBLEWICK_ENGINE_LIBS PkgConfig::SDL2 pebblewick_sdl2_mixer_headers PkgConfig::FREETYPE
  PkgConfig::PNG PkgConfig::EGL PkgConfig::GLES2 pugixml::pugixml nlohmann_json::nlohmann_json)
