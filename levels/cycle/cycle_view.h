// The bicycle, level 4: the boy walks in beside his dirty bicycle; the player washes it (hose
// pipe, faucet, nozzle), dries it (towel), mends the chain and the cracked seat, oils both wheels
// and pumps up both tyres; a second story line then opens the decoration buttons (pattern, colour,
// carrier). Washing, drying and the chain follow `cycle_state` (CycleState); the later tools keep
// their step in their opacity (the markers below); the decoration follows its three counts. Timed
// sequences end in `cycle_tool_manage`(n), which brings in the next tool. Entering the scene
// unlocks level 5; once every decoration was used the next button leads to the loading screen.
#pragma once

#include <cstdint>
#include <span>

#include "app/kit.h"
#include "engine/actions/action.h"
#include "engine/core/ref.h"
#include "engine/input/event_dispatcher.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/text/label.h"

class cycle_view : public pw::Layer {
 public:
  // What `cycle_state` waits for. From kSeatReady on it stays put and the markers take over.
  enum CycleState : int {
    kWaitHosePipe = 0,
    kWaitFaucet = 1,
    kWaitNozzle = 2,
    kSpraying = 3,
    kWashed = 4,
    kTowelReady = 5,
    kTowelHeld = 6,
    kDried = 7,
    kChainReady = 8,
    kChainOpen = 9,
    kChainRepaired = 10,
    kSeatReady = 11,
  };

  // Opacity markers besides the kit's kReady (255) and kDragged (254). A tool waiting below 255
  // cannot be touched; a fade to a marker arms the next step only once it has ended.
  static constexpr uint8_t kWaiting = 250;        // hose pipe, faucet, towel, seat crack at first
  static constexpr uint8_t kResting = 245;        // tube, bottle, pump stroke, left tyre at first
  static constexpr uint8_t kSecondReady = 253;    // tube, bottle, pump: ready for their second go
  static constexpr uint8_t kSecondDragged = 252;  // tube, bottle held (the pump: used again)
  static constexpr uint8_t kDone = 251;           // tube and bottle after their second go
  static constexpr uint8_t kOiling = 248;         // the bottle while a wheel is oiled
  static constexpr uint8_t kApplying = 235;       // the tube while cream goes on a crack
  static constexpr uint8_t kLinkPlaced = 253;     // a chain link in the chain
  static constexpr uint8_t kChainMended = 252;    // the first link once both are in
  static constexpr uint8_t kSeatOpened = 251;     // the seat crack once its close-up opened
  // No step tests this value: fades that arm a marker (kit::fadeToMarker) stop here on their way,
  // because a fade passes every value between: the tube coming back to 253 would read 252 ("held
  // for the second crack") in its last frames, the bottle coming in 253 and 254.
  static constexpr uint8_t kOffMarkers = 251;

  // Washing and drying: each counted move adds kProgressStep percent (added in double, stored
  // as float); kProgressDone ends the job.
  static constexpr double kProgressStep = 0.4;
  static constexpr float kProgressDone = 95;
  static constexpr int kDecorations = 5;

  static pw::Scene* createScene();
  static cycle_view* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  // The step dispatcher 1 to 10, 12 and 13; other numbers do nothing.
  void cycle_tool_manage(int n);
  void story_method(float);
  void story_method_finish(float);
  void story_method_second(float);
  void story_method_finish_second(float);
  void Soundcall(float);
  void Soundcall_second(float);
  void type(float);
  void type_second(float);
  // The decoration tick: counts past the fifth picture wrap to 1 and the buttons unlock.
  void Touch_Method(float);
  void sound_Method(float);
  void random_sound_cycle_view();
  void final_playbg(float);

  kit::ActivityMembers m;
  int cycle_state = 0;
  float type_index = 0, type_index_second = 0;
  unsigned shower_sound_id = 0, towel_sound_id = 0;
  int decoration_lock = 0;
  int pattern_count = 1, color_count = 1, trolly_count = 1;
  // The last star burst and carrier sparkle. Finished effects leave the layer by themselves;
  // these handles keep the last of each alive until the next one replaces it.
  pw::RefPtr<pw::ParticleSystem> star_particle, trolly_particle;

  pw::Sprite* background = nullptr;
  pw::SkeletonNode* boy_skeleton = nullptr;
  pw::Label* story_label_second = nullptr;
  pw::Sprite* hose_pipe = nullptr;
  pw::Sprite* trolly_rope = nullptr;
  pw::Sprite* puncture_tyre_1 = nullptr;
  pw::Sprite* puncture_tyre_2 = nullptr;
  pw::Sprite* cycle_sprite = nullptr;
  pw::Sprite* stearing_sprite = nullptr;
  pw::Sprite* color_sprite = nullptr;
  pw::Sprite* seat_crack = nullptr;
  pw::Sprite* chain_sprite = nullptr;
  pw::Sprite* tyres_disk = nullptr;
  pw::Sprite* dust_sprite = nullptr;
  pw::Sprite* water_sprite = nullptr;
  pw::Sprite* faucet = nullptr;
  pw::Sprite* water_hose = nullptr;
  pw::Sprite* hose_water = nullptr;
  pw::Sprite* spray_probe = nullptr;
  pw::Sprite* towel = nullptr;
  pw::Sprite* trolly = nullptr;
  pw::Sprite* chain_popup = nullptr;
  pw::Sprite* popup_chain = nullptr;
  pw::Sprite* chain_part_1 = nullptr;
  pw::Sprite* chain_part_2 = nullptr;
  pw::Sprite* trolly_item = nullptr;
  pw::Sprite* pattern_sprite = nullptr;
  pw::Sprite* pattern_button = nullptr;
  pw::Sprite* color_button = nullptr;
  pw::Sprite* trolly_button = nullptr;
  pw::Sprite* seat_popup = nullptr;
  pw::Sprite* popup_seat_crack_1 = nullptr;
  pw::Sprite* cream_1 = nullptr;
  pw::Sprite* popup_seat_crack_2 = nullptr;
  pw::Sprite* cream_2 = nullptr;
  pw::Sprite* cream_tube = nullptr;
  pw::Sprite* cream_clock = nullptr;
  pw::Sprite* oil_bottle = nullptr;
  pw::Sprite* oil_bottle_use = nullptr;
  pw::Sprite* oil_drop = nullptr;
  pw::Sprite* pump = nullptr;
  pw::Sprite* pump_use = nullptr;
  pw::Sprite* done_button = nullptr;

 private:
  // Washing and drying (cycle_wash.cpp).
  void washBegan();
  void spray();
  void rubDry();
  void nozzleEnded();
  void towelEnded();
  void progressOut();
  // Chain, seat, cream, oil, pump and tyres (cycle_repairs.cpp).
  void chainBegan();
  void seatBegan();
  void creamBegan();
  void oilBegan();
  void pumpBegan();
  void creamMoved();
  void oilMoved();
  void chainMoved();
  void oilEnded();
  void creamEnded();
  void chainEnded();
  template <class Go>
  const Go* reachedPlace(pw::Sprite* tool, std::span<const Go> goes);
  void takeForItsGo(pw::Sprite* tool, pw::Vec2 firstHint, pw::Vec2 secondHint);
  void backForItsGo(pw::Sprite* tool, pw::Vec2 home, pw::Vec2 hint);
  // The end of a story line: the music loops again, the panel goes down, the line fades.
  void lineDone(pw::Label* line);
  // Decoration and the level's end (cycle_decoration.cpp).
  void decorationBegan();
  void endCheck();

  bool touches(const pw::Node* node) const;
  bool boxHolds(const pw::Node* node, pw::Vec2 a, pw::Vec2 b) const;
  pw::ActionPtr tool(int n);
  pw::ActionPtr praise();
  // A star burst at a design point: the level's star effect at scale k x scaleY for `seconds`.
  pw::ParticleSystem* starBurst(pw::Vec2 at, float k = 0.6f, float seconds = 1);
};
