#include "levels/story/home_outside_view.h"

#include "engine/actions/action.h"
#include "engine/assets/image_cache.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "levels/story/room_view.h"

namespace {
constexpr const char* kScene = "home_outside_view";
// The start lies left of design x 0, so he walks in from the side: 766 units in 5 s, about 153 a
// second.
constexpr pw::Vec2 kBoyStart{-170, 374}, kBoyArrival{596, 374};
constexpr const char* kFootsteps = "Button_Pick_Up_Sound].mp3";
constexpr const char* kLaughs = "laughs-50.mp3";
}  // namespace

pw::Scene* home_outside_view::createScene() {
  return kit::createScene<home_outside_view>(kScene);
}

home_outside_view* home_outside_view::create() {
  return kit::createLayer<home_outside_view>(kScene);
}

bool home_outside_view::init() {
  if (!pw::Layer::init()) return false;
  kit::startBannerFit(this);
  kit::levelAds();
  pw::ImageCache::instance().purge();
  kit::readWindow(m);
  kit::listenTouches(this, &home_outside_view::onTouchBegan, &home_outside_view::onTouchMoved,
                     &home_outside_view::onTouchEnded);
  kit::listenKeys(this, &home_outside_view::onKeyReleased);

  const kit::LayoutRow background[] = {
      {&outside_background, "bathview-home-outside-bg.png", {512, 384}}};
  kit::buildLayout(this, m, background);
  const kit::SkeletonRow boy[] = {{&walking_boy, "boy", kBoyStart, 0.4f, 0, 0.5f, "boy-walking"}};
  kit::buildSkeletons(this, m, boy);
  walking_boy->runAction(pw::moveTo(kWalkSeconds, kit::design(m, kBoyArrival)));

  kit::iconAdSlot(this, m, kScene);
  scheduleOnce<&home_outside_view::callmethod>(kWalkSeconds);
  pw::Audio::playEffect(kFootsteps, true);
  pw::Audio::playEffect(kLaughs, true);
  kit::prepareNext(this, "room_view");
  return true;
}

bool home_outside_view::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  return true;
}

void home_outside_view::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}

void home_outside_view::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}

void home_outside_view::onKeyReleased(pw::KeyCode) {
  kit::backKey(this);
}

void home_outside_view::callmethod(float) {
  // Both effects were started as loops and no handle was kept, so all effects are stopped;
  // otherwise they would run on into the next scene.
  pw::Audio::stopAllEffects();
  pw::Director::instance().replaceScene(room_view::createScene());
}
