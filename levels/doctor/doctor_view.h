// The doctor, level 3: the boy itches; the player finds the rash, looks at it through a
// magnifying glass and taps the five germs away, powders the four skin spots, gives him syrup on
// a spoon and a glass of orange juice with a straw and a slice. One `step` (DoctorStep) drives
// the three touch handlers; timed sequences end in `doctor_manage`(n), which opens the next step,
// and the timed checks `germs_manage` and `powder` end the germ and the skin-spot tasks. The
// finish sets `next_level` = 3 and shows the next button. Entering the scene unlocks level 4.
#pragma once

#include <array>

#include "app/kit.h"
#include "engine/actions/action.h"
#include "engine/input/event_dispatcher.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"

class doctor_view : public pw::Layer {
 public:
  // What `step` waits for; each touch handler acts only in the steps written for it.
  enum DoctorStep : int {
    kTouchBoy = 0,
    kRashAppearing = 1,
    kTouchDrawerTwo = 2,
    kTouchMagnifier = 3,
    kDragMagnifier = 4,
    kCloseUpOpening = 5,
    kTouchGerms = 6,
    kTouchDrawerOne = 7,
    kTouchPowder = 8,
    kDragPowder = 9,
    kPuffComing = 10,
    kTouchPuff = 11,
    kDragPuff = 12,
    kPowdering = 13,
    kTouchDrawerOneAgain = 14,
    kTouchSyrup = 15,
    kTouchBottle = 16,
    kDragBottle = 17,
    kPouringSyrup = 18,
    kTouchSpoon = 19,
    kDragSpoon = 20,
    kTakingMedicine = 21,
    kTouchJuiceBubble = 22,
    kJuiceOpening = 23,
    kTouchJug = 24,
    kDragJug = 25,
    kPouringJuice = 26,
    kTouchStraw = 27,
    kDragStraw = 28,
    kTouchOrange = 29,
    kDragOrange = 30,
    kFinished = 31,
    kStory = 100,
  };
  static constexpr int kGerms = 5, kSpots = 4;
  // The syrup bottle, the straw and the orange slice come in at this opacity and can be picked
  // up once their fade-in has brought them to kit::kReady.
  static constexpr uint8_t kFadingIn = 250;
  // A skin spot counts as powdered when its fade has taken it to this opacity.
  static constexpr uint8_t kPowdered = 0;

  static pw::Scene* createScene();
  static doctor_view* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  // The step routines 2 to 18 (17 is the finish); other numbers do nothing.
  void doctor_manage(int n);
  void story_method(float);
  void story_method_second(float);
  void story_finish(float);
  void type(float);
  void type_second(float);
  void Soundcall(float);
  void Soundcall_second(float);
  void final_playbg(float);
  // Every 0.1 s from creation: ends the germ task once all five germs are hidden.
  void germs_manage(float);
  void keepCloseUpOpen();
  // 1.6 s after a spot is powdered: stops the powder sound, ends the task after the fourth.
  void powder(float);
  void random_sound_room_doctor();

  kit::ActivityMembers m;
  int step = 0;
  float type_index = 0, type_index_second = 0;
  pw::Label* story_label_second = nullptr;
  pw::Sprite* current_letter = nullptr;
  pw::ParticleSystem* done_particle = nullptr;
  pw::ParticleSystem* star_particle = nullptr;
  pw::ParticleSystem* ok_particle = nullptr;
  pw::ParticleSystem* finish_stars_1 = nullptr;
  pw::ParticleSystem* finish_stars_2 = nullptr;
  // A germ takes one touch: once killed it shrinks away and further touches pass it by.
  std::array<bool, kGerms> germ_killed{};

  pw::Sprite* background = nullptr;
  pw::SkeletonNode* boy_skeleton = nullptr;
  pw::SkeletonNode* itching_boy_skeleton = nullptr;
  pw::SkeletonNode* mother_skeleton = nullptr;
  pw::SkeletonNode* doctor_boy_skeleton = nullptr;
  pw::Sprite* drawer_2_back = nullptr;
  pw::Sprite* drawer_magnifier = nullptr;
  pw::Sprite* drawer_2_front = nullptr;
  pw::Sprite* body_rash = nullptr;
  pw::Sprite* magnifier_view = nullptr;
  std::array<pw::Sprite*, kGerms> germs{};
  pw::Sprite* drawer_1_back = nullptr;
  pw::Sprite* drawer_syrup = nullptr;
  pw::Sprite* drawer_powder = nullptr;
  pw::Sprite* drawer_1_front = nullptr;
  std::array<pw::Sprite*, kSpots> skin_spots{};
  pw::Sprite* powder_puff = nullptr;
  pw::Sprite* medicine_boy = nullptr;
  pw::Sprite* spoon = nullptr;
  pw::Sprite* spoon_syrup = nullptr;
  pw::Sprite* syrup_bottle = nullptr;
  pw::Sprite* thought_bubble = nullptr;
  pw::Sprite* bubble_juice = nullptr;
  pw::Sprite* table_straw = nullptr;
  pw::Sprite* table_juice = nullptr;
  pw::Sprite* drink_table = nullptr;
  pw::Sprite* table_glass = nullptr;
  pw::Sprite* table_orange = nullptr;
  pw::Sprite* juice_popup = nullptr;
  pw::Sprite* juice_jug = nullptr;
  pw::Sprite* glass_juice = nullptr;
  pw::Sprite* popup_straw = nullptr;
  pw::Sprite* popup_glass = nullptr;
  pw::Sprite* popup_orange = nullptr;

 private:
  // Touch handling of the tasks (doctor_tasks.cpp).
  void taskBegan();
  void taskMoved();
  void taskEnded();
  void killGerms();
  void dabSpots();
  void dropSucceeded();
  bool touches(const pw::Node* node) const;
  bool coversBoth(const pw::Node* node, pw::Vec2 a, pw::Vec2 b) const;
  // True while a skin spot waits for the puff.
  bool spotLeft() const;
  // A drawer's pieces (1: back, front, syrup and powder; 2: back, glass and front) shown or
  // hidden together.
  void showDrawer(int drawer, bool shown);
  // A tool taken up is drawn over the close-up and the drawers; put down, the puff lies with the
  // room under the dimmer and the glass lies in its drawer again.
  void hold(pw::Sprite* piece, bool held);
  void doneParticle(pw::Vec2 at);
  void starBurst(pw::Vec2 at);
  pw::ActionPtr routine(int n);
  // One tick of a typing effect: keeps the letter it reveals in `current_letter`.
  bool typeTick(pw::Label* label, float& index);
};
