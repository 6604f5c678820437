// The bath room's scene object: layout, opening timeline, sounds and the finish. The task state
// machine is in bath_room_tasks.cpp.
#include "levels/bath_room/bath_room_view.h"

#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"

namespace {

// The kit gets this name for creating the scene, the HUD, the icon ad slot and the praise voice.
// It is also the scene's name in the navigation table.
constexpr const char* kScene = "bath_room_view";
constexpr const char* kFootsteps = "Button_Pick_Up_Sound].mp3";
constexpr float kLaughEvery = 15;

constexpr pw::Vec2 kGelBubbleAt[bath_room_view::kBubbles] = {{424, 476}, {458, 492}, {507, 481}};
constexpr pw::Vec2 kFoamBubbleAt[bath_room_view::kBubbles] = {{647, 150}, {535, 146}, {440, 151}};
// Ten pictures at 0.3 s make a 3 s pass, as long as the dance under the shower is shown.
constexpr int kDanceFrames[] = {0, 3, 6, 10, 11, 12, 13, 15, 17, 20};

}  // namespace

pw::Scene* bath_room_view::createScene() {
  return kit::createScene<bath_room_view>(kScene);
}

bath_room_view* bath_room_view::create() {
  return kit::createLayer<bath_room_view>(kScene);
}

bool bath_room_view::init() {
  if (!pw::Layer::init()) return false;
  kit::startBannerFit(this);
  kit::levelAds();
  step = kWalkingIn;
  pump_level = kPumpIdle;
  // Whatever the room story left playing stops before anything here is made.
  pw::Audio::stopAllEffects();
  pw::ImageCache::instance().purge();
  kit::readWindow(m);
  kit::listenTouches(this, &bath_room_view::onTouchBegan, &bath_room_view::onTouchMoved,
                     &bath_room_view::onTouchEnded);
  kit::listenKeys(this, &bath_room_view::onKeyReleased);

  const kit::LayoutRow backRow[] = {{&background, "bathview-bathroom-bg.png", {512, 384}}};
  kit::buildLayout(this, m, backRow);
  kit::addHudButtons(this, m, kScene);
  const kit::SkeletonRow walker[] = {
      {&walking_boy, "boy", {-170, 507}, 0.6f, 0, 0.5f, "boy-walking"}};
  kit::buildSkeletons(this, m, walker);

  constexpr kit::Start hidden{.visible = false}, clear{.opacity = 0};
  const kit::LayoutRow room[] = {
      {&shower, "shower.png", {491, 601}},
      {&shower_button, "shower-btn.png", {611, 409}},
      {&cloth_tub, "clothtub.png", {1200, 158}},
      {&cloth, "cloth.png", {699, 159}, 1, 0, hidden},
      {&boy_in_cloth, "boy-in-cloth.png", {441, 278}, 1, 0, hidden},
      {&bathtub, "bathtub-01.png", {1350, 135}, 1, 2},
      {&shampoo_boy, "bath-view-character-1.png", {447, 278}, 1, 2, hidden},
      {&dancing_boy, "boy-bathing-bathview-boy-dancing_0.png", {435, 282}, 1, 2, hidden},
      {&breathing_boy, "boy-bathing-bathview-boy-brethimg_0.png", {132, 313}, 1, 2, hidden},
      {&gel_bottle, "gel-bottle-1.png", {-100, 475}, 1, 2},
      {&gel, "gel.png", {391, 529}, 0, 2, {.anchor = {0, 0.8f}}},
      {&gel_on_hair, "gel-applied.png", {447, 490}, 1, 2, clear},
      {&gel_bubbles[0], "gel-bubble.png", kGelBubbleAt[0], 1, 2, clear},
      {&gel_bubbles[1], "gel-bubble.png", kGelBubbleAt[1], 1, 2, clear},
      {&gel_bubbles[2], "gel-bubble.png", kGelBubbleAt[2], 1, 2, clear},
  };
  kit::buildLayout(this, m, room);

  shower_spray = pw::ParticleSystem::create("shower_particle_final.plist");
  shower_spray->setPosition(kit::design(m, 475, 567));
  shower_spray->setScale((1.2f * m.scaleX + m.scaleY) / 2);
  shower_spray->setVisible(false);
  shower_spray->setLife(0.6f);
  shower_spray->setDuration(-1);
  shower_spray->setRotation(-30);
  addChild(shower_spray, 2);

  const kit::LayoutRow tub[] = {
      {&air_pump, "air-pump-1.png", {1200, 154}},
      {&tub_water, "bathtub-water-1.png", {556, 156}, 0, 2},
      {&water_hose, "water-hose.png", {-300, 123}, 1, 2},
  };
  kit::buildLayout(this, m, tub);
  // The hose water and the foam drop hang on their tools, placed in the tool's own space.
  const kit::LayoutRow hoseWater[] = {{&hose_water, "water-hose-water-1.png", {}, 1, 2, hidden}};
  kit::buildLayout(water_hose, m, hoseWater);
  hose_water->setPosition(757, 154);
  const kit::LayoutRow foam[] = {{&foam_bottle, "bath-foam-1.png", {-100, 319}, 1, 2}};
  kit::buildLayout(this, m, foam);
  const kit::LayoutRow foamDrop[] = {{&foam_drop, "liquid-drop.png", {}, 1, 2, clear}};
  kit::buildLayout(foam_bottle, m, foamDrop);
  foam_drop->setPosition(146, 26);
  const kit::LayoutRow foamBubbles[] = {
      {&foam_bubbles[0], "bath-foam-bubble.png", kFoamBubbleAt[0], 1, 10, clear},
      {&foam_bubbles[1], "bath-foam-bubble.png", kFoamBubbleAt[1], 1, 10, clear},
      {&foam_bubbles[2], "bath-foam-bubble.png", kFoamBubbleAt[2], 1, 10, clear},
  };
  kit::buildLayout(this, m, foamBubbles);
  const kit::SkeletonRow bather[] = {
      {&bathtub_boy, "bathtub", {342, 496}, 1, 2, 0.1f, "bathtub-normal", false}};
  kit::buildSkeletons(this, m, bather);
  kit::addPointerHand(this, m, {305, 214}, 0, 0.8f, 2);

  // The close-up popup and its pieces grow from their bottom-left corners.
  constexpr kit::Start corner{.anchor = {0, 0}};
  const kit::LayoutRow popups[] = {
      {&popup, "popup.png", {610, 404}, 0, 0, corner},
      {&popup_ball, "ball.png", {585, 406}, 0, 0, corner},
      {&popup_duck, "duck.png", {590, 411}, 0, 0, corner},
      {&popup_towel, "towel.png", {569, 397}, 0, 0, corner},
  };
  kit::buildLayout(this, m, popups);
  const kit::LayoutRow toys[] = {
      {&shower_drops, "shower-water.png", {484, 256}, 1, 5, clear},
      {&ball, "ball.png", {-100, 98}, 1, 2},
      {&duck, "duck.png", {-100, 92}, 1, 2},
      {&towel, "towel.png", {-200, 158}, 1, 5},
      {&hanger, "hanger.png", {-200, 355}, 1, 2},
      {&hanger_clothes, "hanger-cloth.png", {-200, 188}, 1, 2},
      {&dressed_boy, "boy_hanger-cloth.png", {491, 171}, 1, 2, hidden},
  };
  kit::buildLayout(this, m, toys);

  // The opening: the boy walks in, the boy in clothes takes his place at 3 s, the cloth tub
  // slides in and its arrival at 4.2 s opens the first task.
  walking_boy->runAction(pw::sequence(pw::moveTo(3, kit::design(m, 337, 507)), pw::callback([this] {
                                        walking_boy->clearTracks();
                                        walking_boy->setSlotsToSetupPose();
                                      }),
                                      pw::hide()));
  cloth_tub->runAction(pw::sequence(
      pw::delay(3.2f), pw::backInOut(pw::moveTo(1, kit::design(m, 730, 158))), routine(1)));
  boy_in_cloth->runAction(pw::sequence(pw::delay(3), pw::show()));
  shampoo_boy->runAction(pw::repeatForever(
      pw::animate({"bath-view-character-1.png", "bath-view-character-2.png"}, 0.3f)));
  breathing_boy->runAction(pw::repeatForever(
      pw::animate(pw::frameNames("boy-bathing-bathview-boy-brethimg_%d.png", 1, 30), 0.1f)));
  kit::showPointerHandAfter(m, 4.2f);

  pw::Audio::playEffect(kFootsteps, true);
  scheduleOnce<&bath_room_view::walk_sound_stop>(3);
  schedule<&bath_room_view::laugh>(kLaughEvery);

  kit::addProgressBar(this, m, 0);
  // The kit makes the next button with the other two HUD buttons, but its row comes after the
  // progress bar: re-added here, it draws over every z-0 row before it, as the table has it.
  pw::RefPtr<pw::Sprite> next(m.next_button);
  removeChild(m.next_button);
  addChild(m.next_button, 0);
  kit::iconAdSlot(this, m, kScene);

  std::vector<std::string> dance;
  for (int frame : kDanceFrames)
    dance.push_back("boy-bathing-bathview-boy-dancing_" + std::to_string(frame) + ".png");
  dancing_boy->runAction(pw::repeatForever(pw::animate(std::move(dance), 0.3f)));
  scheduleOnce<&bath_room_view::final_playbg>(0.2f);
  return true;
}

// The key code is not looked at: a released key of whatever kind acts as the back key.
void bath_room_view::onKeyReleased(pw::KeyCode) {
  kit::backKey(this);
}

// Stops everything that is playing, not one chosen sound. It ends the footsteps, shower, pump and
// hose loops, and cuts off a voice or laugh still running at that moment.
void bath_room_view::walk_sound_stop(float) {
  pw::Audio::stopAllEffects();
}

void bath_room_view::laugh(float) {
  kit::effect("laughs-50.mp3");
}

void bath_room_view::final_playbg(float) {
  kit::restartMusic();
}

void bath_room_view::random_sound_bathroom() {
  kit::praiseVoice(kScene);
}

// Number 1 goes with the shampoo bubbles, 2 with a growing popup and 3 with a shrinking piece;
// other numbers are silent.
void bath_room_view::sound(int n) {
  switch (n) {
    case 1:
      kit::effect("shampoo.mp3");
      break;
    case 2:
      kit::effect("pop_up_open.mp3");
      break;
    case 3:
      kit::effect("pop_up_close.mp3");
      break;
    default:
      break;
  }
}
