// Homework, level 5: the mother sends the boy to his homework, then the school book on his desk
// opens on a touch and offers two close-ups: a colouring page painted with a finger on a paint
// layer between the white page and its black outline, and a family tree that takes seven framed
// pictures. Picking a colour, or placing the seventh picture, raises the next button inside the
// close-up; it leads to the loading screen. Entering the scene unlocks level 6.
//
// Touches act by `book_state`, `coloring_state` and `tree_state` and by the opacity markers of the
// swatches, the small tree, the frames and the buttons; timed sequences end in
// `home_work_manage`(n), which moves the states on.
#pragma once

#include <array>

#include "app/kit.h"
#include "engine/actions/action.h"
#include "engine/input/event_dispatcher.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/draw_node.h"

class Home_work_view : public pw::Layer {
 public:
  enum BookState : int {
    kBookClosed = 0,
    kBookOpen = 1,
    kActivityOpen = 2,
    // The open book, or a close-up after its back button, shrinking away: nothing in either
    // takes touches until the step that ends the close, 1.1 s later. A choice opened during the
    // book's close would be left open under a closed book, every touch of the level then dead.
    kClosing = 3,
    kStory = 100,
  };
  enum ColoringState : int { kColoringFree = 0, kColoringOpen = 1, kColoringTreeOpen = 10 };
  enum TreeState : int {
    kTreeFree = 0,
    kTreeWaiting = 1,
    kTreeHeld = 2,
    kFramesToPlace = 3,
    kAllPlaced = 4,
    kTreeClosing = 5,
    kTreeColoringOpen = 10,
  };

  // Opacity markers below the kit's kReady (255) and kDragged (254).
  static constexpr uint8_t kSelected = 254;   // the swatch painting now
  static constexpr uint8_t kPlaced = 253;     // tree and frames in place; the swatch used at done
  static constexpr uint8_t kGroupDone = 252;  // frames[0]: the first four are in; frames[4]: all
  static constexpr uint8_t kOnItsWay = 251;   // tree and frames fading in or going home
  static constexpr uint8_t kSlotFaint = 100, kSlotShown = 150;
  static constexpr uint8_t kPopupClosed = 250;  // close-up boards until they first fade in
  static constexpr uint8_t kResetLocked = 250;  // the reset button for half a second after use
  static constexpr uint8_t kBackIdle = 245, kBackUsed = 250;  // the two close-ups' back buttons
  static constexpr uint8_t kDoneUsed = 254;  // the colouring done button until a colour is picked

  static constexpr int kSwatches = 12, kFrames = 7, kFirstFrames = 4;
  static constexpr float kDotRadius = 10;  // paint dots are 20 points across

  static pw::Scene* createScene();
  static Home_work_view* create();
  bool init() override;
  // The paint loop goes with the scene: nothing else would stop it, and the exit popup's No in
  // the next level would resume it.
  ~Home_work_view() override;

  // Whether the finger the scene follows holds the tree or a frame: a finger painting holds
  // nothing, so a second finger may reset the page or pick a colour meanwhile.
  bool holdsPiece() const;
  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  // Steps 1 to 8, called from action callbacks; other numbers do nothing.
  void home_work_manage(int n);
  void story_method(float);
  void story_method_finish(float);
  void Soundcall(float);
  void type(float);
  void final_playbg(float);
  void random_sound_homework_view();

  kit::ActivityMembers m;
  int book_state = 0;
  int coloring_state = 0;
  int tree_state = 0;
  float type_index = 0;
  pw::Sprite* current_letter = nullptr;
  unsigned paint_sound_id = 0;
  pw::ParticleSystem* frame_particle = nullptr;
  // The frame a finger holds (-1: none). A released frame keeps the drag marker while it fades
  // home, but follows no finger and lands nowhere on its way.
  int held_frame = -1;

  pw::Sprite* background = nullptr;
  pw::Sprite* character = nullptr;
  pw::Sprite* table = nullptr;
  pw::Sprite* book_on_table = nullptr;
  pw::SkeletonNode* mother_skeleton = nullptr;
  pw::Sprite* mom_run = nullptr;
  pw::Sprite* tv = nullptr;
  pw::Sprite* background_2 = nullptr;
  pw::SkeletonNode* boy_skeleton = nullptr;
  pw::Sprite* homework_table = nullptr;
  pw::Sprite* book = nullptr;
  pw::Sprite* book_popup = nullptr;
  pw::Sprite* book_back_button = nullptr;
  pw::Sprite* color_book = nullptr;
  pw::Sprite* family_tree = nullptr;
  pw::Sprite* white_part = nullptr;
  pw::DrawNode* draw_node = nullptr;
  pw::Sprite* outline = nullptr;
  pw::Sprite* color_book_popup = nullptr;
  pw::Sprite* color_panel = nullptr;
  pw::Sprite* color_done_button = nullptr;
  pw::Sprite* reset_button = nullptr;
  std::array<pw::Sprite*, kSwatches> swatches{};
  pw::Sprite* swatch_ring = nullptr;  // on the colour panel, round the chosen colour
  pw::Sprite* family_tree_popup = nullptr;
  pw::Sprite* frame_panel = nullptr;
  pw::Sprite* tree = nullptr;
  std::array<pw::Sprite*, kFrames> slots{};
  std::array<pw::Sprite*, kFrames> frames{};
  pw::Sprite* tree_done_button = nullptr;
  pw::Sprite* coloring_back_button = nullptr;
  pw::Sprite* tree_back_button = nullptr;

  // The swatch table: where each hidden touch area lies and the colour it paints.
  struct Swatch {
    pw::Vec2 at;
    pw::Color3B colour;
  };
  static const Swatch kSwatchTable[kSwatches];
  // The frame table: home in the panel, the two points that take the frame, its slot on the tree.
  struct Frame {
    pw::Vec2 home;
    pw::Vec2 targets[2];
    pw::Vec2 slot;
  };
  static const Frame kFrameTable[kFrames];

 private:
  // The book and the colouring page (homework_coloring.cpp).
  void openBook();
  void closeBook();
  void openColoring();
  void coloringBack();
  void resetPaint();
  void coloringDone();
  void pickSwatch();
  void ringSwatch(int i);
  void paint(const pw::Touch& touch);
  void paintEnded();
  void pausePaintSound();
  // The paint loop of the open page: started paused at each colour pick, resumed while the
  // finger paints; stopped and forgotten when the page closes.
  void startPaintSound();
  void resumePaintSound();
  void stopPaintSound();
  // The family tree (homework_tree.cpp).
  void openTree();
  void treeBack();
  void takeTree();
  void takeFrame();
  void treeDone();
  void dragTree();
  void dragFrame();
  void releaseTree();
  void releaseFrame();
  void placeTree();
  void placeFrame(int k);

  // A piece takes a touch when its box holds the touch point; a piece shrunk to nothing takes
  // none (closed buttons wait at scale 0 in the middle of the screen).
  bool touches(const pw::Node* node) const;
  // Scale to 0 while moving to the middle of the screen, over 1 s: how close-up pieces leave.
  pw::ActionPtr shrinkAway() const;
  // The raised button: scale to an absolute 0.6 and fade to 255 over `seconds`.
  static pw::ActionPtr raise(float seconds);
  // Raises the next button so, and readies the loading screen it opens.
  void raiseNextButton(float seconds);
  // Pop in: scale to 1.1 u and back to u, 0.3 s each, after `delay`.
  pw::ActionPtr popIn(float delay) const;
  pw::ActionPtr step(int n);
  void resetTree(bool moveDoneButton);
};
