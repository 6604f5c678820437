// Buttons: the callback sequence for each way a touch can go, the pressed picture while held, the
// disabled state, and swallowing: a touch the button claims never reaches the layer below (the
// exit popup's dimmer relies on it), one it does not claim does.

#include "engine/ui/button.h"
#include "tests/engine/ui_fixture.h"

namespace pw::testing {
namespace {

using T = TouchEventType;

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    solid("normal.png", 40, 20, {255, 0, 0, 255});
    solid("pressed.png", 40, 20, {0, 255, 0, 255});
    solid("disabled.png", 40, 20, {90, 90, 90, 255});
    // A layer-wide listener below the button, like a level's own touch handler.
    TouchListener below;
    below.began = [this](Touch&) {
      ++belowBegan;
      return true;
    };
    director().eventDispatcher().addTouchListener(scene, below);
    button = Button::create("normal.png", "pressed.png", "disabled.png");
    button->setPosition(200, 100);  // centred: covers 180..220 x 90..110
    button->addTouchEventListener([this](Button* b, T t) {
      EXPECT_EQ(b, button);
      events.push_back(t);
    });
    scene->addChild(button);
  }
  // Touches in design points (the view is 1024 x 768 with no scaling; view y runs down).
  void down(float x, float y) { director().eventDispatcher().touchBegan(1, {x, 768 - y}); }
  void move(float x, float y) { director().eventDispatcher().touchMoved(1, {x, 768 - y}); }
  void up(float x, float y) { director().eventDispatcher().touchEnded(1, {x, 768 - y}); }
  std::string shown() {
    auto quads = drawFrame();
    return quads.empty() ? "" : quads.back().image->name;
  }

  Button* button = nullptr;
  std::vector<T> events;
  int belowBegan = 0;
};

TEST_F(ButtonTest, ReportsEachWayATouchCanGo) {
  struct Step {
    char kind;  // d(own), m(ove), u(p), c(ancel)
    Vec2 at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<T> want;
  };
  const Vec2 on{205, 95}, off{400, 400};
  const Case cases[] = {
      {"tap", {{'d', on}, {'u', on}}, {T::Began, T::Ended}},
      {"drag about and release on it",
       {{'d', on}, {'m', off}, {'m', on}, {'u', on}},
       {T::Began, T::Moved, T::Moved, T::Ended}},
      {"release off it", {{'d', on}, {'m', off}, {'u', off}}, {T::Began, T::Moved, T::Canceled}},
      {"cancelled by the system", {{'d', on}, {'c', on}}, {T::Began, T::Canceled}},
      {"begins elsewhere", {{'d', off}, {'m', on}, {'u', on}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    for (const Step& s : c.steps) {
      if (s.kind == 'd') down(s.at.x, s.at.y);
      if (s.kind == 'm') move(s.at.x, s.at.y);
      if (s.kind == 'u') up(s.at.x, s.at.y);
      if (s.kind == 'c') director().eventDispatcher().touchCancelled(1, {s.at.x, 768 - s.at.y});
    }
    EXPECT_EQ(events, c.want);
    EXPECT_FALSE(button->isHighlighted());
  }
}

TEST_F(ButtonTest, ShowsThePressedPictureWhileTheFingerIsOnIt) {
  EXPECT_EQ(shown(), "normal.png");
  down(181, 91);
  EXPECT_EQ(shown(), "pressed.png");
  move(300, 91);
  EXPECT_EQ(shown(), "normal.png");
  move(219, 109);
  EXPECT_EQ(shown(), "pressed.png");
  up(219, 109);
  EXPECT_EQ(shown(), "normal.png");
  auto quads = drawFrame();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].rect(), Rect(180, 90, 40, 20));
}

TEST_F(ButtonTest, SwallowsTheTouchesItClaimsOnly) {
  down(200, 100);
  up(200, 100);
  EXPECT_EQ(belowBegan, 0) << "a touch on the button stays with it";
  down(10, 10);
  up(10, 10);
  EXPECT_EQ(belowBegan, 1) << "a touch beside it goes on down";

  button->setSwallowTouches(false);
  events.clear();
  down(200, 100);
  up(200, 100);
  EXPECT_EQ(belowBegan, 2);
  EXPECT_EQ(events, (std::vector<T>{T::Began, T::Ended}));
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsClaimNothing) {
  button->setEnabled(false);
  EXPECT_EQ(shown(), "disabled.png");
  down(200, 100);
  up(200, 100);
  button->setEnabled(true);
  Node* parent = Node::create();
  scene->addChild(parent, 1);
  button->removeFromParent();
  parent->addChild(button);
  parent->setVisible(false);
  down(200, 100);
  up(200, 100);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(belowBegan, 2);

  // With no disabled picture ("", as the game's buttons have) the normal one shows.
  Button* plain = Button::create("normal.png", "normal.png", "");
  plain->setEnabled(false);
  scene->addChild(plain);
  EXPECT_EQ(shown(), "normal.png");
  EXPECT_TRUE(Assets::problems().empty());
}

TEST_F(ButtonTest, CallbackMayRemoveTheButton) {
  // The exit popup's Yes empties the popup from inside the callback.
  button->addTouchEventListener([this](Button* b, T t) {
    events.push_back(t);
    if (t == T::Began) b->removeFromParent();
  });
  down(200, 100);
  up(200, 100);
  frames(1);
  EXPECT_EQ(events, (std::vector<T>{T::Began, T::Ended}));
  EXPECT_TRUE(drawFrame().empty());
}

}  // namespace
}  // namespace pw::testing
