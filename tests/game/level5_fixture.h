// What the homework tests share: the scene started on the fixed clock, and the player's moves as
// steps (to the book, into either close-up, a colour, a stroke, the tree and its frames), each
// leaving the scene where the next one can act. Touches are given in design points.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "levels/homework/Home_work_view.h"
#include "tests/game/level_fixture.h"

namespace level5test {

class HomeworkTest : public leveltest::SceneTest<Home_work_view> {
 public:
  using View = Home_work_view;
  static constexpr pw::Vec2 kBook{497, 201}, kColorChoice{304, 381}, kTreeChoice{733, 374};
  static constexpr pw::Vec2 kBookBack{106, 90}, kReset{901, 610}, kColoringBack{901, 518};
  static constexpr pw::Vec2 kColoringDone{901, 420}, kNextOnPage{896, 328};
  static constexpr pw::Vec2 kTreeBack{911, 640}, kTreeDone{246, 634}, kNextOnTree{914, 139};
  static constexpr pw::Vec2 kSmallTree{105, 433}, kOnThePage{566, 400};

  HomeworkTest() : SceneTest("Home_work_view") {}
  Home_work_view*& hw = scene;       // the scene under test
  using pwtest::SceneHarness::step;  // the close-up cases set the scene up from outside

  void restart() {
    hw = LevelTest::restart<Home_work_view>("Home_work_view");
    ASSERT_TRUE(hw);
  }

  void press(pw::Vec2 p, int id = 1) { down(p.x, p.y, id); }
  void drag(pw::Vec2 p, int id = 1) { move(p.x, p.y, id); }
  void release(pw::Vec2 p, int id = 1) { up(p.x, p.y, id); }
  // A finger from `from` to `to` in `moves` even steps, then up, without running a frame.
  void stroke(pw::Vec2 from, pw::Vec2 to, int moves = 10, int id = 1) {
    slide(from, to, moves, true, id);
  }

  // The book takes touches from 11 s on.
  void toBook() {
    stepTo(11.1);
    ASSERT_EQ(hw->book_state, View::kBookClosed);
  }
  void openBook() {
    toBook();
    tapAt(kBook);
    step(1.1);
    ASSERT_EQ(hw->book_state, View::kBookOpen);
  }
  void openColoring() {
    openBook();
    tapAt(kColorChoice);
    step(1.1);
    ASSERT_EQ(hw->coloring_state, View::kColoringOpen);
  }
  void pick(int swatch) { tapAt(View::kSwatchTable[swatch].at); }
  void openTree() {
    openBook();
    tapAt(kTreeChoice);
    step(1.1);
    ASSERT_EQ(hw->tree_state, View::kTreeWaiting);
  }
  // The small tree onto the page, then the wait until it has settled and frames 1 to 4 are in.
  void placeTree() {
    press(kSmallTree);
    drag(kOnThePage);
    release(kOnThePage);
    ASSERT_EQ(hw->tree_state, View::kFramesToPlace);
    step(1.9);
  }
  // Frame k (0-based) from its home onto its slot.
  void placeFrame(int k) {
    press(View::kFrameTable[k].home);
    drag(View::kFrameTable[k].slot);
    release(View::kFrameTable[k].slot);
  }
  void placeAllFrames() {
    for (int k = 0; k < View::kFirstFrames; ++k) placeFrame(k);
    step(1.6);
    for (int k = View::kFirstFrames; k < View::kFrames; ++k) placeFrame(k);
    ASSERT_EQ(hw->tree_state, View::kAllPlaced);
  }

  // The ids of the paint loops started and not stopped since (by their id or all at once).
  std::vector<unsigned> livePaintLoops() const {
    std::vector<unsigned> live;
    for (const auto& e : findEvents("effect")) {
      if (e.op == "play" && e.name == "paint_sound.mp3" && e.loop == true)
        live.push_back(static_cast<unsigned>(std::stoul(e.args)));
      else if (e.op == "stop")
        std::erase(live, static_cast<unsigned>(std::stoul(e.args)));
      else if (e.op == "stop_all")
        live.clear();
    }
    return live;
  }

  size_t dots() const { return hw->draw_node->dotCount(); }
  // The effect operations (play, pause, resume, stop) on effect id `id` so far.
  std::vector<std::string> opsOn(unsigned id) const {
    std::vector<std::string> out;
    for (const auto& e : findEvents("effect"))
      if (e.args == std::to_string(id)) out.push_back(e.op);
    return out;
  }
};

}  // namespace level5test
