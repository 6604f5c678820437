// The robot repair, level 6: the boy walks in beside the toy robot he kicked over, the robot
// topples, and a touch on it opens the workbench. There the player puts the horn and the hand
// back, hammers the leg straight, and inside the chest's close-ups replaces two bulbs, repairs
// two wires, dusts the battery compartment and changes its two cells. The second fresh cell
// closes everything; the robot stands and the boy apologises in five lines, then the finish
// sets `next_level` = 6 and the next button leads to the loading screen. Entering unlocks level 7.
//
// The pieces keep their task step in their opacity (markers below): a touch acts only on a piece
// whose marker says it is ready, and a fade to a marker arms the next step when it ends. A fade
// sets its value on every step, so a marker set at once while a fade on the same piece runs
// lasts only until that fade's next step: the fade wins.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "app/kit.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"

class robot_view : public pw::Layer {
 public:
  // Opacity markers besides kit::kReady (255) and kit::kDragged (254, also "done, the next step
  // armed" for pieces that are never dragged).
  static constexpr uint8_t kDone = 254;
  static constexpr uint8_t kPlaced = 253;           // placed, opened, closed or taken out
  static constexpr uint8_t kCompartmentOpen = 252;  // the red wire once the battery is open
  static constexpr uint8_t kOnItsWay = 251;         // fading in to be ready, or going home
  static constexpr uint8_t kWaiting = 250;          // made, not touchable yet; leaving; closing
  static constexpr uint8_t kDormant = 245;          // shown (or off screen) but not touchable
  static constexpr uint8_t kCoverMoving = 235;      // the cover while its fade runs
  // The dust fades by 2 a counted rub down to kDustLeft; each rub adds kDustStep percent (a float
  // sum: 500 rubs reach kDustEnough exactly on the last one).
  static constexpr int kDusts = 4;
  static constexpr uint8_t kDustRub = 2, kDustLeft = 5;
  static constexpr float kDustStep = 0.19f, kDustEnough = 95;
  static constexpr int kLines = 5;

  static pw::Scene* createScene();
  static robot_view* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  // The step dispatcher 1 to 8, called from action callbacks; other numbers do nothing.
  void circuit_manage(int n);
  void story_method(float);
  void story_method_second(float);
  void story_method_third(float);
  void story_method_forth(float);
  void story_method_fifth(float);
  void type(float);
  void type_second(float);
  void type_third(float);
  void type_forth(float);
  void type_fifth(float);
  void Soundcall(float);
  void Soundcall_second(float);
  void Soundcall_third(float);
  void Soundcall_forth(float);
  void Soundcall_fifth(float);
  void story_finish_particle(float);
  void final_playbg(float);
  void random_sound_robot_view();

  kit::ActivityMembers m;
  float type_index = 0, type_index_second = 0, type_index_third = 0, type_index_forth = 0,
        type_index_fifth = 0;
  unsigned towel_sound_id = 0;
  std::array<pw::Label*, kLines> story_labels{};

  pw::Sprite* bg1 = nullptr;
  pw::Sprite* bg1_robot = nullptr;
  pw::SkeletonNode* boy_walk = nullptr;
  pw::Sprite* bg2 = nullptr;
  pw::Sprite* bg2_robot = nullptr;
  pw::Sprite* bg2_robot_part = nullptr;
  pw::Sprite* left_horn_dropped = nullptr;
  pw::Sprite* left_horn_shadow = nullptr;
  pw::Sprite* left_horn = nullptr;
  pw::Sprite* hand_dropped = nullptr;
  pw::Sprite* hand_shadow = nullptr;
  pw::Sprite* robot_hand = nullptr;
  pw::Sprite* leg_bent = nullptr;
  pw::Sprite* leg_straight = nullptr;
  pw::Sprite* hammer = nullptr;
  pw::Sprite* robot_popup = nullptr;
  pw::Sprite* popup_board = nullptr;
  pw::Sprite* popup_cell = nullptr;
  pw::Sprite* popup_part = nullptr;
  pw::SkeletonNode* robot_skeleton = nullptr;
  pw::SkeletonNode* boy_skeleton = nullptr;
  pw::Sprite* chain_popup = nullptr;
  pw::Sprite* circuit_board = nullptr;
  pw::Sprite* frame_panel = nullptr;
  pw::Sprite* bulb_1_old = nullptr;
  pw::Sprite* bulb_2_old = nullptr;
  pw::Sprite* blue_wire = nullptr;
  pw::Sprite* red_wire = nullptr;
  pw::Sprite* bulb_1_new = nullptr;
  pw::Sprite* bulb_2_new = nullptr;
  pw::Sprite* cell_circuit = nullptr;
  pw::Sprite* empty_cell_2 = nullptr;
  pw::Sprite* empty_cell_1 = nullptr;
  std::array<pw::Sprite*, kDusts> dust{};
  pw::Sprite* towel = nullptr;
  pw::Sprite* cell1 = nullptr;
  pw::Sprite* cell2 = nullptr;

 private:
  // The horn, the hand, the hammer and the toppled robot (robot_body_tasks.cpp).
  void bodyBegan();
  void bodyMoved();
  void bodyEnded();
  // The chest's close-up lies over the bench from its opening on: the bench takes no touch.
  bool chestOpen() const;
  // The robot stands up repaired: whatever of the body is left on the bench goes for good.
  void clearBench();
  // The chest's close-ups: cover, board, bulbs, wires, battery (robot_circuit_tasks.cpp).
  void circuitBegan();
  void circuitMoved();
  void circuitEnded();
  void oldBulbLeaves(pw::Sprite* bulb, pw::Vec2 at, int routine);
  void dragDusting();
  void dustingDone();
  // One line of the story: fades the line before out, sets the speaker talking and starts the
  // typing and the voice.
  void startLine(int line);
  bool touches(const pw::Node* node) const;
  // A dragged piece follows the touch; true when its box then covers either design point.
  bool dragOnto(pw::Node* piece, std::span<const pw::Vec2, 2> points);
  pw::ActionPtr routine(int n);
};
