#include "screens/Loading_AD.h"

#include <cstdio>
#include <string>

#include "app/Tavrix.h"
#include "app/globals.h"
#include "app/parental_gate.h"
#include "engine/actions/action.h"
#include "engine/core/director.h"

namespace {

constexpr const char* kClass = "Loading_AD";

// The bar starts filling 2 s after creation, one percent every 0.1 s; one tick after it is full
// the screen moves on (12.1 s after creation).
constexpr float kFillStartDelay = 2.0f;
constexpr float kFillTick = 0.1f;
constexpr float kFillStep = 1;
constexpr float kFull = 100;

// The bar frame swings in from the left between 0.5 s and 1 s.
constexpr pw::Vec2 kBarBackStart{-512, 65}, kBarBackHome{512, 65};
constexpr float kBarBackDelay = 0.5f, kBarBackSwing = 0.5f, kElasticPeriod = 0.3f;
// The caption and the figure appear at 1 s; the figure runs through its 30 frames every 3 s.
constexpr float kRevealDelay = 1.0f;
constexpr int kFigureFrames = 30;
constexpr float kFigureFrameTime = 0.1f;
// The more-games button slides in from the right and overshoots a little.
constexpr pw::Vec2 kMoreGamesStart{1879, 540}, kMoreGamesHome{920, 540};
constexpr float kMoreGamesSlide = 1.0f;

// The percentage is written on the bar itself, in the middle of the part that the rectangle
// banner (300 x 250 in the bottom-right corner, from x 724) leaves in view, small enough that
// "100%" stays inside the frame.
constexpr pw::Vec2 kLabelAt{468, 70};
constexpr float kLabelSize = 34;

// What the loading screen opens after each finished level.
struct NextRow {
  int finished;
  const char* scene;
};
constexpr NextRow kNextTable[] = {
    {1, "room_cleaning_view"}, {2, "doctor_view"}, {3, "cycle_view"},
    {4, "Home_work_view"},     {5, "robot_view"},  {6, "play_area_view"},
};

// This screen scales by its own axis factors, read afresh from the window every time: 1024 along
// the longer side, 768 along the shorter.
struct AxisFactors {
  float fx, fy;
};
AxisFactors axisFactors() {
  const pw::Size w = pw::Director::instance().winSize();
  return {w.width / (w.width < w.height ? 768.0f : 1024.0f),
          w.height / (w.width > w.height ? 768.0f : 1024.0f)};
}
pw::Vec2 axisPoint(pw::Vec2 p) {
  const AxisFactors f = axisFactors();
  return {f.fx * p.x, f.fy * p.y};
}

}  // namespace

pw::Scene* Loading_AD::createScene() {
  return kit::createScene<Loading_AD>(kClass);
}
Loading_AD* Loading_AD::create() {
  return kit::createLayer<Loading_AD>(kClass);
}

bool Loading_AD::init() {
  if (!Layer::init()) return false;
  Tavrix::hideBannerAds();
  Tavrix::showRectangleBanner(Tavrix::kRectangleBottomRight);
  kit::readWindow(m);

  // The bar lies between its frame and the caption; it fills horizontally from its left edge.
  const kit::LayoutRow back[] = {
      {&loading_background, "loading-screen-bg.png", {512, 384}},
      {&loading_bar_back, "progress-back-loading.png", kBarBackStart},
  };
  const screens::BarRow bar = {.member = &loading_bar,
                               .image = "progress-up-loading.png",
                               .at = {213, 90},
                               .anchor = {0, 1},
                               .midpoint = {0, 1},
                               .rate = {1, 0}};
  const kit::LayoutRow front[] = {
      {&loading_caption, "Loading_img.png", {484, 121}, 1, 0, {.visible = false}},
      {&loading_animation, "loading-1.png", {599, 110}, 1, 0, {.visible = false}},
      {&m.more_games_button, "more-games-btn.png", kMoreGamesStart},
  };
  const AxisFactors f = axisFactors();
  kit::buildLayout(this, back, f.fx, f.fy);
  screens::buildBar(this, bar, f.fx, f.fy);
  kit::buildLayout(this, front, f.fx, f.fy);

  loading_bar_back->runAction(pw::sequence(
      pw::delay(kBarBackDelay),
      pw::elasticInOut(pw::moveTo(kBarBackSwing, axisPoint(kBarBackHome)), kElasticPeriod)));
  loading_caption->runAction(pw::sequence(pw::delay(kRevealDelay), pw::show()));
  loading_animation->runAction(pw::sequence(pw::delay(kRevealDelay), pw::show()));
  const std::vector<std::string> figure = pw::frameNames("loading-%d.png", 1, kFigureFrames);
  for (const std::string& name : figure)
    figure_frames.push_back(pw::ImageCache::instance().get(name));
  loading_animation->runAction(pw::repeatForever(pw::animate(figure, kFigureFrameTime)));
  m.more_games_button->runAction(
      pw::backOut(pw::moveTo(kMoreGamesSlide, axisPoint(kMoreGamesHome))));

  kit::iconAdSlot(this, m, kClass);

  percent_label = pw::Label::createWithTTF("0%", "arial.ttf", kLabelSize);
  percent_label->setPosition(axisPoint(kLabelAt));
  percent_label->setTextColor({255, 255, 255, 255});
  addChild(percent_label);

  // The level opens when the bar is full; its pictures get ready while the bar fills.
  for (const auto& row : kNextTable)
    if (row.finished == next_level) kit::prepareNext(this, row.scene);

  scheduleOnce<&Loading_AD::progressbar_fill_start>(kFillStartDelay);
  kit::listenTouches(this, &Loading_AD::onTouchBegan, &Loading_AD::onTouchMoved,
                     &Loading_AD::onTouchEnded, /*swallow=*/false);
  return true;
}

void Loading_AD::progressbar_fill_start(float) {
  schedule<&Loading_AD::progress_done>(kFillTick);
}

void Loading_AD::progress_done(float) {
  const float p = loading_bar->percentage();
  if (p < kFull) {
    loading_bar->setPercentage(p + kFillStep);
    char text[16];
    std::snprintf(text, sizeof text, "%3.0f%%", static_cast<double>(loading_bar->percentage()));
    percent_label->setString(text);
    return;
  }
  // The finish, one tick after the bar is full. A value with no level leaves the screen standing
  // at 100 percent with its ads in the finished state.
  unschedule<&Loading_AD::progress_done>();
  Tavrix::hideRectangleBanner();
  Tavrix::showInterstitialAds();
  Tavrix::showBannerAdsTop();
  for (const auto& row : kNextTable)
    if (row.finished == next_level) kit::goTo(row.scene);
}

bool Loading_AD::onTouchBegan(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
  // The button counts where it is at this moment, also while it is still sliding in.
  if (m.more_games_button->boundingBox().containsPoint(m.touch_point)) kit::moreApps(this);
  return true;
}

void Loading_AD::onTouchMoved(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}
void Loading_AD::onTouchEnded(pw::Touch& touch) {
  kit::storeTouch(this, m, touch);
}
