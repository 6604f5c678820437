// Level selection: seven animated icons on one picture. Level 1 is always open; level k (2 to 7)
// is open when its stored flag "level<k>" is true, and a locked level wears a grey picture of
// itself. A tap on an open icon sparkles, plays a sound and 0.5 s later shows the interstitial and
// opens the level. A locked card wears a lock sign; a tap on it wiggles the card with a soft click.
// The back key returns to the main menu. The stored flags are only read here.
#pragma once

#include <array>

#include "engine/input/event_dispatcher.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "screens/screen_kit.h"

class level_screen : public pw::Layer {
 public:
  static constexpr int kLevels = 7;

  static pw::Scene* createScene();
  static level_screen* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);
  // Shows the interstitial and opens level n's first scene; a level that is not there (yet) or
  // any other number changes nothing.
  void scene_change(int n);
  // The locked card of level k rocks and clicks softly.
  void wiggle(int k);

  // The kit's shared members this screen uses: win_size, scaleX, scaleY and touch_point.
  kit::ActivityMembers m;
  pw::Sprite* level_background;
  // Index k - 1 for level k; level 1 has no grey picture (level_locks[0] stays null).
  std::array<pw::SkeletonNode*, kLevels> level_icons;
  std::array<pw::Sprite*, kLevels> level_locks;
  pw::ParticleSystem* tap_sparkle;
};
