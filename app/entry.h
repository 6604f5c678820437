// The library's entry hook, called once by the platform glue when the game is loaded (the desktop
// main calls it too). It writes one debug line and makes the one application object, destroying
// an earlier one if there was one.
#pragma once

#include <string>
#include <vector>

namespace pw {
class Application;
class Scene;
}  // namespace pw

void pebblewick_entry_hook();
pw::Application* pebblewick_application();
// Makes the game as new for another launch in the same process (Android keeps the process when
// the activity finishes, and runs SDL_main again at the next launch): the director reset, the
// decoded pictures dropped, the globals at their start values, a fresh application object,
// which it returns. The platform then launches it as at the first entry.
pw::Application* pebblewick_relaunch();

// Builds a scene by class name through its scene factory (the navigation table); null when the
// class does not exist. Used by the runner's --scene and by tests.
pw::Scene* pebblewick_create_scene(const std::string& className);
// The pictures a scene class shows as it opens, when the table lists them (empty otherwise).
std::vector<std::string> pebblewick_scene_pictures(const std::string& className);
// Has the pictures of a scene class that comes next decoded and uploaded ahead while the running
// scene plays on, so that its first frame does not wait for them (pw::ImageCache::prepare).
void pebblewick_prepare_scene(const std::string& className);
// The first scene's pictures: the platform has them decoded ahead while its window opens.
std::vector<std::string> pebblewick_first_scene_pictures();
// Every scene class of the navigation table that can run as a scene, in the table's order.
std::vector<std::string> pebblewick_scene_classes();
