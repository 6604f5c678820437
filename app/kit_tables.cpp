// The per-scene values of the kit, one table per step, keyed by the scene class name.
#include <array>

#include "app/kit.h"

namespace kit {

namespace {

// The bicycle level asks for the more-apps page before its sound; the homework's next button
// stays visible at scale 0 until it rises.
const HudRow kHud[] = {
    {"room_view", {51, 43}, {980, 43}, 0.6f, false, {}, false, {}},
    {"bath_room_view", {984, 573}, {984, 484}, 0.6f, true, {984, 395}, false, {}},
    {"room_cleaning_view", {51, 43}, {980, 43}, 0.5f, true, {51, 138}, false, {}},
    {"doctor_view", {51, 43}, {980, 43}, 0.6f, true, {51, 138}, false, {}},
    {"cycle_view", {51, 43}, {980, 43}, 0.6f, true, {980, 583}, false, {.moreAppsFirst = true}},
    {"Home_work_view", {51, 43}, {980, 43}, 0.5f, true, {512, 384}, true, {.nextNeedsSize = true}},
    {"robot_view", {51, 43}, {980, 43}, 0.6f, true, {51, 138}, false, {}},
    {"play_area_view", {51, 43}, {980, 43}, 0.6f, false, {}, false, {}},
};

// The frame sits 10 design units below the icon point. No icon covers a control or a meter of its
// scene at any banner height up to 90 pixels: the bath's sits higher than it was, clear of the
// towel meter's star (the meter comes in at x 8 to 72 up to y 592); the bicycle's sits further
// right, clear of the level button, the meter and the decoration buttons at the left edge.
const IconAdRow kIconAd[] = {
    {"main_screen", {77, 89}, {77, 99}, false},
    {"home_outside_view", {77, 89}, {77, 99}, false},
    {"Loading_AD", {77, 89}, {77, 99}, true},
    {"room_view", {71, 605}, {71, 615}, false},
    {"bath_room_view", {72, 670}, {72, 680}, false},
    {"cycle_view", {180, 99}, {180, 109}, false},
    {"doctor_view", {76, 602}, {76, 612}, false},
    {"room_cleaning_view", {944, 600}, {944, 610}, false},
    {"robot_view", {943, 607}, {943, 617}, false},
    {"play_area_view", {941, 609}, {941, 619}, false},
};

// These strings are file names, so their spelling has to match the sound files; correcting one
// here alone would make it name another file.
constexpr std::array<const char*, 7> kPraise = {"wonderful.mp3", "fantastic.mp3", "beautyful.mp3",
                                                "awesome.mp3",   "amezing.mp3",   "perfect.mp3",
                                                "welldone.mp3"};
// One clip fewer than kPraise, so the random number wraps at 6: r = 7 picks index 1 here, but
// index 0 in the seven-clip lists.
constexpr std::array<const char*, 6> kPraiseDoctor = {
    "wonderful.mp3", "fantastic.mp3", "awesome.mp3", "amezing.mp3", "perfect.mp3", "welldone.mp3"};
constexpr std::array<const char*, 7> kPraiseTalented = {"you are very telented.mp3",
                                                        "fantastic.mp3",
                                                        "Excellent.mp3",
                                                        "awesome.mp3",
                                                        "amezing.mp3",
                                                        "perfect.mp3",
                                                        "welldone.mp3"};

// Each row's span takes its length from its array and only points into it, so the arrays must stay
// static and be defined above.
const PraiseRow kPraiseRows[] = {
    {"bath_room_view", "random_sound_bathroom", kPraise},
    {"room_cleaning_view", "random_sound_room_cleaning_", kPraise},
    {"cycle_view", "random_sound_cycle_view", kPraise},
    {"Home_work_view", "random_sound_homework_view", kPraise},
    {"doctor_view", "random_sound_room_doctor", kPraiseDoctor},
    {"robot_view", "random_sound_robot_view", kPraiseTalented},
    {"play_area_view", "random_sound_play_view", kPraiseTalented},
};

// Entering a level opens the next one.
const UnlockRow kUnlock[] = {
    {"room_view", 2},  {"room_cleaning_view", 3}, {"doctor_view", 4},
    {"cycle_view", 5}, {"Home_work_view", 6},     {"robot_view", 7},
};

// N is deduced, so a new row needs no count changed. Names compare by content and case, and the
// first match wins if a scene is listed twice. The pointer leads into the static table: it stays
// valid for the whole run and is not the caller's to free.
template <class Row, size_t N>
const Row* lookup(const Row (&rows)[N], std::string_view scene) {
  for (const Row& r : rows)
    if (scene == r.scene) return &r;
  // A scene without a row is a normal result: main_screen has an icon ad but no HUD, so callers
  // must test for null.
  return nullptr;
}

}  // namespace

const HudRow* hudRow(std::string_view scene) {
  return lookup(kHud, scene);
}
const IconAdRow* iconAdRow(std::string_view scene) {
  return lookup(kIconAd, scene);
}
const PraiseRow* praiseRow(std::string_view scene) {
  return lookup(kPraiseRows, scene);
}
// For room_view this gives level 2, hence the flag "level2"; play_area_view has no row and yields
// null.
const UnlockRow* unlockRow(std::string_view scene) {
  return lookup(kUnlock, scene);
}

}  // namespace kit
