// The screens' layout tables on windows that are neither 4:3 nor the design size. There the
// screens' factors differ from 1 and from each other (2048 x 768: x 2, y 1, uniform 1.5), so a
// picture placed by the wrong factor, scaled uniformly where it should be scaled per axis (or the
// other way round), added out of order or at the wrong z shows. Each row is one node as its
// screen's table gives it; the rows are in drawing order, that is by z and then as added.
#include "screens/Loading_AD.h"
#include "screens/level_screen.h"
#include "screens/lodingscreen.h"
#include "screens/main_screen.h"
#include "tests/game/layout_rows.h"
#include "tests/game/screens_fixture.h"

namespace pwtest {
namespace {

struct Row {
  std::string what;
  const pw::Node* node;
  std::string image;  // the picture of a sprite or a bar; "" for skeletons and labels
  pw::Vec2 at;        // node position
  pw::Vec2 scale;     // node scale (x, y)
  int z = 0;
  bool visible = true;
  pw::Vec2 anchor{0.5f, 0.5f};  // of a picture
};

// The picture of a sprite or a bar ("" for anything else).
std::string imageOf(const pw::Node* n) {
  if (auto* s = dynamic_cast<const pw::Sprite*>(n)) return s->imageName();
  if (auto* b = dynamic_cast<const pw::ProgressBar*>(n)) return b->sprite()->imageName();
  return "";
}

void expectLayout(const pw::Layer* layer, const std::vector<Row>& rows) {
  expectRows(layer, rows, [](const Row& r) {
    EXPECT_EQ(imageOf(r.node), r.image);
    expectNode(r.node, {.at = r.at,
                        .scaleX = r.scale.x,
                        .scaleY = r.scale.y,
                        .z = r.z,
                        .visible = r.visible,
                        .opacity = std::nullopt});
    // A skeleton has no picture to centre: its origin is its position.
    if (!r.image.empty()) {
      EXPECT_EQ(r.node->anchorPoint(), r.anchor);
    }
  });
}

// A node's place and scale at a moment of its screen's timeline.
struct Moment {
  double at;
  const char* what;
  const pw::Node* node;
  pw::Vec2 position, scale;
};
class ScreenLayout : public ScreenTest {
 protected:
  static constexpr float kW = 2048, kH = 768;
  // The design factors of this window: scaleX, scaleY and the uniform scale u.
  static constexpr float sx = kW / 1024, sy = kH / 768, u = (sx + sy) / 2;
  static pw::Vec2 d(float x, float y) { return {sx * x, sy * y}; }
  static pw::Vec2 k(float k) { return {k * u, k * u}; }

  void SetUp() override {
    ScreenTest::SetUp();
    bareWindow(kW, kH);
  }
  template <class T>
  T* open(const char* className) {
    if (!run(className)) return nullptr;
    return runningLayer<T>();
  }
  void moments(const std::vector<Moment>& rows) {
    for (const Moment& m : rows) {
      stepTo(m.at);
      SCOPED_TRACE(testing::Message() << m.what << " at " << m.at << " s");
      expectPlaced(m.node, m.position, m.scale);
    }
  }
};

// The title scales its pictures per axis, by scaleX and scaleY.
TEST_F(ScreenLayout, TitleScreen) {
  auto* s = open<lodingscreen>("lodingscreen");
  ASSERT_NE(s, nullptr);
  const pw::Vec2 perAxis{sx, sy};
  expectLayout(
      s,
      {
          {"title_background",
           s->title_background,
           "Loding_Screen_Landscape_Bg.png",
           {kW / 2, kH / 2},
           perAxis},
          {"loading_picture",
           s->loading_picture,
           "Loading_Screen_Portrait_Pic.png",
           d(1, 319),
           perAxis,
           0,
           false,
           {0, 0.5f}},
          {"title_logo", s->title_logo, "Loading_Screen_Portrait_Tittle.png", d(763, 446), {0, sy}},
          {"more_games_button", s->m.more_games_button, "Loading_Screen_More_Games_Button.png",
           d(900, -120), perAxis},
          {"play_button", s->play_button, "Loading_Screen_play_button.png", d(674, -200), perAxis},
      });
  moments({
      {0.5, "more games pulses up, uniformly", s->m.more_games_button, d(900, -120), k(1.02f)},
      {1.0, "and back", s->m.more_games_button, d(900, -120), k(1)},
      {1.5, "the card is open", s->title_logo, d(763, 446), perAxis},
      {2.0, "the card is shut", s->title_logo, d(763, 446), {0, sy}},
      {2.5, "the card is open again", s->title_logo, d(763, 446), perAxis},
      {8.7, "play has come up", s->play_button, d(674, 136), perAxis},
  });
  EXPECT_NEAR(s->m.more_games_button->positionY(), sy * 136, 1e-3);
}

TEST_F(ScreenLayout, MainMenu) {
  bridge().answers["isIconLoaded"] = "YES";
  bridge().answers["bannerHeight"] = "50";
  auto* s = open<main_screen>("main_screen");
  ASSERT_NE(s, nullptr);
  expectLayout(
      s,
      {
          {"menu_background", s->menu_background, "main-screen-bg.png", d(512, 384), k(1)},
          {"menu_mother", s->menu_mother, "", d(538, 573), {1, 1}},
          {"menu_table", s->menu_table, "main-screen-table.png", d(552, 158), k(1)},
          {"menu_ball", s->menu_ball, "main-screen-ball.png", d(396, 64), k(1)},
          {"menu_boy", s->menu_boy, "", d(138, 351), {1, 1}},
          {"play_button", s->play_button, "play-btn.png", d(-80, 101), k(1)},
          {"more_games_button", s->m.more_games_button, "more-games-btn.png", d(980, 43), k(0.6f)},
          {"grown_ups_button",
           s->grown_ups_button,
           "story-panel.png",
           d(955, 712),
           {0.13f * u, 0.32f * u}},
          {"grown_ups_word", s->grown_ups_word, "", d(955, 712), k(1)},
          {"icon_ad_frame", s->m.icon_ad_frame, "Frame_.png", d(77, 89), k(1), 10},
      });
  const struct {
    const pw::SkeletonNode* skeleton;
    const char* animation;
  } family[] = {{s->menu_mother, "main-screen-mother"}, {s->menu_boy, "main-screen-car"}};
  for (const auto& f : family) {
    EXPECT_EQ(f.skeleton->timeScale(), 0.1f) << f.animation;
    if (haveAssets()) {
      EXPECT_EQ(f.skeleton->currentAnimation(0), f.animation);
    }
  }
  moments({
      {0.5, "the ball at the top of its hop", s->menu_ball, {sx * 396, sy * 64 + 70}, k(1)},
      {0.5, "play pulses up", s->play_button, d(-80, 101), k(1.1f)},
      {1.0, "and back, still waiting", s->play_button, d(-80, 101), k(1)},
      {1.0, "the ball is down again", s->menu_ball, d(396, 64), k(1)},
      {5.0, "play has landed", s->play_button, d(813, 101), k(1)},
  });
}

TEST_F(ScreenLayout, LevelSelection) {
  auto* s = open<level_screen>("level_screen");
  ASSERT_NE(s, nullptr);
  const pw::Vec2 icons[] = {{160, 350}, {515, 331}, {853, 319}, {126, -15},
                            {396, -15}, {635, -15}, {891, -10}};
  const pw::Vec2 greys[] = {{517, 496}, {861, 489}, {136, 169}, {383, 165}, {643, 158}, {897, 156}};
  std::vector<Row> rows = {
      {"level_background", s->level_background, "level-screen-bg.png", d(512, 384), k(1)}};
  for (int n = 1; n <= 7; ++n)
    rows.push_back({"icon " + std::to_string(n),
                    s->level_icons[n - 1],
                    "",
                    d(icons[n - 1].x, icons[n - 1].y),
                    {1, 1}});
  for (int n = 2; n <= 7; ++n)
    rows.push_back({"grey picture " + std::to_string(n), s->level_locks[n - 1],
                    "Grey_Scale_Img_Lv_" + std::to_string(n) + ".png",
                    d(greys[n - 2].x, greys[n - 2].y), k(1)});
  expectLayout(s, rows);
  for (const pw::SkeletonNode* icon : s->level_icons) {
    EXPECT_EQ(icon->timeScale(), 0.1f);
    if (haveAssets()) {
      EXPECT_EQ(icon->currentAnimation(0), "animation");
    }
  }
}

// The sparkle of a tap: at the level's own point, scale u, z 10, half a second.
TEST_F(ScreenLayout, LevelSelectionSparkle) {
  PW_REQUIRE_ASSETS();
  auto* s = open<level_screen>("level_screen");
  ASSERT_NE(s, nullptr);
  const pw::Rect box = s->level_icons[0]->boundingBox();
  tap(box.midX(), box.midY());
  ASSERT_NE(s->tap_sparkle, nullptr);
  expectPlaced(s->tap_sparkle, d(161, 507), k(1));
  EXPECT_EQ(s->tap_sparkle->localZOrder(), 10);
  EXPECT_FLOAT_EQ(s->tap_sparkle->duration(), 0.5f);
}

// The loading screen has factors of its own: 1024 along the longer side, 768 along the shorter,
// read from the window; on a portrait window they are not the other screens' factors.
class LoadingLayout : public ScreenTest, public ::testing::WithParamInterface<pw::Size> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    w = GetParam().width;
    h = GetParam().height;
    fx = w / (w < h ? 768 : 1024);
    fy = h / (w > h ? 768 : 1024);
    bareWindow(w, h);
  }
  pw::Vec2 d(float x, float y) const { return {fx * x, fy * y}; }
  float w = 0, h = 0, fx = 0, fy = 0;
};

TEST_P(LoadingLayout, RowsAndTheirMoves) {
  ASSERT_TRUE(run("Loading_AD"));
  auto* s = runningLayer<Loading_AD>();
  ASSERT_NE(s, nullptr);
  const pw::Vec2 perAxis{fx, fy};
  expectLayout(s, {
                      {"loading_background", s->loading_background, "loading-screen-bg.png",
                       d(512, 384), perAxis},
                      {"loading_bar_back", s->loading_bar_back, "progress-back-loading.png",
                       d(-512, 65), perAxis},
                      {"loading_bar",
                       s->loading_bar,
                       "progress-up-loading.png",
                       d(213, 90),
                       perAxis,
                       0,
                       true,
                       {0, 1}},
                      {"loading_caption", s->loading_caption, "Loading_img.png", d(484, 121),
                       perAxis, 0, false},
                      {"loading_animation", s->loading_animation, "loading-1.png", d(599, 110),
                       perAxis, 0, false},
                      {"more_games_button", s->m.more_games_button, "more-games-btn.png",
                       d(1879, 540), perAxis},
                      {"percent_label", s->percent_label, "", d(468, 70), {1, 1}},
                  });
  EXPECT_EQ(s->percent_label->string(), "0%");
  EXPECT_EQ(s->percent_label->textColor(), (pw::Color4B{255, 255, 255, 255}));
  const struct {
    double at;
    const char* what;
    const pw::Node* node;
    pw::Vec2 position;
  } moments[] = {
      {1.05, "the bar frame has swung in", s->loading_bar_back, d(512, 65)},
      {1.05, "more games has slid in", s->m.more_games_button, d(920, 540)},
  };
  for (const auto& m : moments) {
    stepTo(m.at);
    SCOPED_TRACE(m.what);
    expectPlaced(m.node, m.position, perAxis);
  }
}
INSTANTIATE_TEST_SUITE_P(Windows, LoadingLayout,
                         ::testing::Values(pw::Size(2048, 768), pw::Size(768, 2048)),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                  std::to_string(static_cast<int>(info.param.height));
                         });

// The eased slides run past their place and come back: a back-out ease a tenth of the way, the
// bar frame's elastic swing (period 0.3) almost a fifth. A plain move would stop at its place,
// another ease would overshoot by more or less.
// Disabled for now: the engine's move-to puts its node on the target as soon as the eased time
// passes 1, so every overshoot is cut off and these slides stop dead at their place.
constexpr float kBackOutPast = 0.1f, kElasticPast = 0.1865f;
struct OvershootCase {
  const char* name;
  const char* screen;
  const pw::Node* (*node)(pw::Layer*);
  bool vertical;
  float from, to;  // design coordinate along the move
  double ends;     // when the move is over
  float past;      // how far it runs past its place, as a part of its way
};
class EasedSlides : public ScreenTest, public ::testing::WithParamInterface<OvershootCase> {};

TEST_P(EasedSlides, RunPastTheirPlace) {
  const OvershootCase& c = GetParam();
  ASSERT_TRUE(run(c.screen));
  const pw::Node* node = c.node(runningLayer<pw::Layer>());
  auto along = [&] { return c.vertical ? node->positionY() : node->positionX(); };
  const float way = c.to - c.from;
  float furthest = c.from;
  while (now() < c.ends + 0.05) {
    stepFrames(1);
    if ((along() - furthest) * way > 0) furthest = along();
  }
  EXPECT_NEAR(furthest, c.to + c.past * way, 1.0f);
  EXPECT_FLOAT_EQ(along(), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, EasedSlides,
    ::testing::Values(OvershootCase{"title_play", "lodingscreen",
                                    [](pw::Layer* l) -> const pw::Node* {
                                      return static_cast<lodingscreen*>(l)->play_button;
                                    },
                                    true, -200, 136, 8.6, kBackOutPast},
                      OvershootCase{"title_more_games", "lodingscreen",
                                    [](pw::Layer* l) -> const pw::Node* {
                                      return static_cast<lodingscreen*>(l)->m.more_games_button;
                                    },
                                    true, -120, 136, 8.6, kBackOutPast},
                      OvershootCase{"loading_more_games", "Loading_AD",
                                    [](pw::Layer* l) -> const pw::Node* {
                                      return static_cast<Loading_AD*>(l)->m.more_games_button;
                                    },
                                    false, 1879, 920, 1.0, kBackOutPast},
                      OvershootCase{"loading_bar_back", "Loading_AD",
                                    [](pw::Layer* l) -> const pw::Node* {
                                      return static_cast<Loading_AD*>(l)->loading_bar_back;
                                    },
                                    false, -512, 512, 1.0, kElasticPast}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pwtest
