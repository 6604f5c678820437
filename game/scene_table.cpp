// The navigation table: every scene class by name with its scene factory (and, for the exit
// popup, which is only ever a layer on top of a level, its layer factory).
//
// It is where the game is put together, above the screens and levels it names: the kit and the
// entry hook below only declare the lookups (kit::goTo, kit::createLayerByName, kit::hasScene,
// pebblewick_create_scene), and the platform programs that link the game get this table with it.
//
// Add a row per scene class, with the include of its header: {"class_name",
// &class_name::createScene}. A class that does not exist yet is simply absent.
#include <string>
#include <string_view>
#include <vector>

#include "ads/Exit_PopUp_Ad_View.h"
#include "app/entry.h"
#include "app/kit.h"
#include "engine/assets/image_cache.h"
#include "engine/core/log.h"
#include "game/scene_pictures.h"
#include "levels/bath_room/bath_room_view.h"
#include "levels/cycle/cycle_view.h"
#include "levels/doctor/doctor_view.h"
#include "levels/homework/Home_work_view.h"
#include "levels/playground/play_area_view.h"
#include "levels/robot/robot_view.h"
#include "levels/room_cleaning/room_cleaning_view.h"
#include "levels/story/home_outside_view.h"
#include "levels/story/room_view.h"
#include "screens/Loading_AD.h"
#include "screens/grown_ups_page.h"
#include "screens/level_screen.h"
#include "screens/lodingscreen.h"
#include "screens/main_screen.h"

namespace {

struct SceneRow {
  const char* name;
  pw::Scene* (*scene)();
  pw::Layer* (*layer)() = nullptr;
  // The pictures the scene shows as it opens, for a scene that can be the first one (decoded
  // ahead while the window opens); the other scenes' are in game/scene_pictures.cpp.
  std::vector<std::string> (*pictures)() = nullptr;
};

pw::Layer* exitPopupLayer() {
  return Exit_PopUp_Ad_View::create();
}

// One row a line, so that adding a scene is a one-line change.
// clang-format off
const SceneRow kScenes[] = {
    {"Exit_PopUp_Ad_View", nullptr, &exitPopupLayer},
    {"lodingscreen", &lodingscreen::createScene, nullptr, &lodingscreen::pictures},
    {"main_screen", &main_screen::createScene},
    {"grown_ups_page", &grown_ups_page::createScene},
    {"level_screen", &level_screen::createScene},
    {"Loading_AD", &Loading_AD::createScene},
    {"home_outside_view", &home_outside_view::createScene},
    {"room_view", &room_view::createScene},
    {"bath_room_view", &bath_room_view::createScene},
    {"room_cleaning_view", &room_cleaning_view::createScene},
    {"doctor_view", &doctor_view::createScene},
    {"robot_view", &robot_view::createScene},
    {"play_area_view", &play_area_view::createScene},
    {"cycle_view", &cycle_view::createScene},
    {"Home_work_view", &Home_work_view::createScene},
};
// clang-format on

const SceneRow* findRow(std::string_view name) {
  for (const auto& row : kScenes)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

pw::Scene* pebblewick_create_scene(const std::string& className) {
  const SceneRow* row = findRow(className);
  if (!row || !row->scene) return nullptr;
  return row->scene();
}

pw::Layer* kit::createLayerByName(const std::string& className) {
  const SceneRow* row = findRow(className);
  if (!row || !row->layer) return nullptr;
  return row->layer();
}

bool kit::hasScene(const std::string& className) {
  return findRow(className) != nullptr;
}

std::vector<std::string> pebblewick_scene_pictures(const std::string& className) {
  const SceneRow* row = findRow(className);
  if (!row) return {};
  if (row->pictures) return row->pictures();
  const auto recorded = recordedScenePictures(className);
  return {recorded.begin(), recorded.end()};
}

void pebblewick_prepare_scene(const std::string& className) {
  pw::ImageCache::instance().prepare(pebblewick_scene_pictures(className));
}

std::vector<std::string> pebblewick_scene_classes() {
  std::vector<std::string> out;
  for (const auto& row : kScenes)
    if (row.scene) out.emplace_back(row.name);
  return out;
}
