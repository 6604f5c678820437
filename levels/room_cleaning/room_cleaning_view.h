// The room cleaning, level 2: the boy walks into his untidy room and says he will help; then the
// player mops the shoe prints, puts three books back on the shelf, cleans and polishes the shoes,
// repairs the lamp, puts the pillows back and stands the vase up. Touches act only in the `step`
// (CleanStep) they are written for, and the two close-ups are worked through opacity markers on
// their pieces; timed sequences end in `tool_manage`(n), which opens the next step. The finish
// sets `next_level` = 2 and shows the next button, which leads to the loading screen.
#pragma once

#include <array>
#include <initializer_list>

#include "app/kit.h"
#include "engine/input/event_dispatcher.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"
#include "engine/ui/progress_bar.h"

class room_cleaning_view : public pw::Layer {
 public:
  // What `step` waits for; touch handlers act only in the steps they are written for.
  enum CleanStep : int {
    kTouchMop = 0,
    kMopping = 1,
    kMopLeaving = 2,
    kTouchBookshelf = 3,
    kBooks = 4,
    kBookshelfClosing = 5,
    kTouchShoeRack = 6,
    kShoePopupOpening = 7,
    kTouchDirtyShoes = 8,
    kTowelComing = 9,
    kTouchTowel = 10,
    kWiping = 11,
    kBrushComing = 12,
    kTouchBrush = 13,
    kBrushing = 14,
    kShoePopupClosing = 15,
    kTouchBrokenLamp = 16,
    kLampPopupOpened = 17,
    kTouchPillowOne = 18,
    kDragPillowOne = 19,
    kTouchVase = 20,
    kTouchPillowTwo = 21,
    kDragPillowTwo = 22,
    kFinished = 23,
    kOpening = 100,
  };
  // Opacity markers below the kit's kReady (255) and kDragged (254).
  static constexpr uint8_t kInSlot = 253, kDone = 252, kNotYet = 251, kUsed = 250;
  static constexpr int kPrints = 6, kBooksInPopup = 5, kShelfSlots = 3, kDustSpots = 4;
  // The meters: each counted move adds its step (32-bit float, as the bar keeps it); a print or
  // spot counts while its opacity is at least kStillDirty.
  static constexpr float kMopStep = 0.2f, kTowelStep = 0.1f, kBrushStep = 0.4f, kClean = 95;
  static constexpr uint8_t kStillDirty = 6;

  static pw::Scene* createScene();
  static room_cleaning_view* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  // The step routines 1 to 19 but 13; other numbers do nothing.
  void tool_manage(int n);
  void walk_sound_stop(float);
  void final_playbg(float);
  void Soundcall(float);
  void type(float);
  void random_sound_room_cleaning_();

  kit::ActivityMembers m;
  int step = 0;
  float type_index = 0;
  pw::Sprite* current_letter = nullptr;
  unsigned scrub_sound_id = 0;
  unsigned brush_sound_id = 0;
  // Set only by a touch that began on the ready new lamp top: a finger already down when its
  // fade-in passes the drag marker does not take it up.
  bool new_top_held = false;
  // The lamp close-up opens once. The step waits at the broken lamp while the close-up is open
  // and until the repaired lamp's routines have run, and the hidden broken lamp keeps its box,
  // which holds pillow 1 and the lower pole: a touch there must not open it again.
  bool lamp_popup_opened = false;

  pw::ParticleSystem* star_particle = nullptr;
  pw::ParticleSystem* done_particle = nullptr;
  pw::ParticleSystem* electric_particle = nullptr;
  pw::ParticleSystem* sparkle_particle = nullptr;

  pw::Sprite* background = nullptr;
  pw::Sprite* shoe_rack = nullptr;
  pw::Sprite* small_shoe = nullptr;
  std::array<pw::Sprite*, kPrints> shoe_prints{};
  pw::Sprite* pillow_1 = nullptr;
  pw::Sprite* pillow_2 = nullptr;
  pw::Sprite* photo_frame = nullptr;
  pw::Sprite* broken_lamp = nullptr;
  pw::Sprite* lamp = nullptr;
  pw::Sprite* pillow_1_shadow = nullptr;
  pw::Sprite* pillow_2_shadow = nullptr;
  pw::Sprite* lamp_shadow = nullptr;
  pw::Sprite* table = nullptr;
  pw::Sprite* background_front = nullptr;
  pw::Sprite* vase_upright = nullptr;
  pw::Sprite* vase_knocked = nullptr;
  pw::Sprite* bookshelf = nullptr;
  std::array<pw::Sprite*, kShelfSlots> dropped_books{};
  pw::Sprite* chair = nullptr;
  pw::SkeletonNode* boy_skeleton = nullptr;
  pw::Sprite* mop = nullptr;
  pw::Sprite* bookshelf_popup = nullptr;
  pw::Sprite* popup_bookshelf = nullptr;
  std::array<pw::Sprite*, kBooksInPopup> popup_books{};  // popup_books[0] is book 1
  std::array<pw::Sprite*, kShelfSlots> book_shadows{};
  pw::Sprite* polish_popup = nullptr;
  pw::Sprite* popup_shoe_rack = nullptr;
  pw::Sprite* dirty_shoes = nullptr;
  pw::Sprite* popup_shoe = nullptr;
  std::array<pw::Sprite*, kDustSpots> shoe_dust{};
  pw::Sprite* polish_towel = nullptr;
  pw::Sprite* polish_cream = nullptr;
  pw::Sprite* polish_brush = nullptr;
  pw::Sprite* polish_coat = nullptr;
  pw::Sprite* chain_popup = nullptr;
  pw::Sprite* lamp_popup = nullptr;
  pw::Sprite* lamp_wire = nullptr;
  pw::Sprite* old_lamp_top = nullptr;
  pw::Sprite* new_lamp_top = nullptr;

 private:
  // Touch handling of the tasks (room_cleaning_tasks.cpp).
  void taskBegan();
  void lampChecks();
  void laterSteps();
  void taskMoved();
  void taskEnded();
  void mopMove();
  void towelMove();
  void brushMove();
  void pillowMove();
  void booksMove();
  void closeBookshelf();
  void openBookshelf();
  void openLampPopup();
  bool touches(const pw::Node* node) const;
  bool holds(const pw::Node* node, pw::Vec2 point) const;
  pw::ActionPtr routine(int n);
  // Scales each of the close-up's pieces to `to` over the popups' one second, after `delay`.
  void scaleAll(std::initializer_list<pw::Node*> nodes, float to, float delay = 0);
  void doneParticle(pw::Vec2 at);
  void starBurst(pw::Vec2 at, float scale, float seconds);
  void finish();
};
