// The pictures each scene class asks for as it is made and in its first frame, in that order:
// what the screen before it decodes and uploads ahead (ImageCache::prepare). The rows are
// checked against the scenes themselves by the game tests (app_scene_pictures_test), which print
// them as they should read when a layout changes.
#pragma once

#include <span>
#include <string_view>

std::span<const char* const> recordedScenePictures(std::string_view className);
