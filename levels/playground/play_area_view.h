// The playground, level 7 and the last: a swing, a slide and a tent are built from parts dragged
// onto their outlines, then the boy walks in and rides, for as long as the scene lives, the swing
// or the slide a popup picks at random. There is no finish: the scene never writes `next_level`,
// shows no next button and stores no unlock flag; only the level button and the back key leave it.
//
// Every draggable piece keeps its state in its opacity (kReady, kDragged, kPlaced, kReturning and
// the tent's own placed values). The pieces are rows of one table in touch order (swing, slide,
// nails, tent); the touch handlers run the common pick-up, drag and return over it and each build
// adds its follow-ups (play_area_swing.cpp, play_area_slide.cpp, play_area_tent.cpp). The step
// routines `hand_manage`, `slide_hand_manage` and `tent_hand_manage` link one step to the next.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/kit.h"
#include "engine/actions/action.h"
#include "engine/input/event_dispatcher.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/progress_bar.h"

class play_area_view : public pw::Layer {
 public:
  // Piece states beyond the kit's kReady and kDragged.
  static constexpr uint8_t kPlaced = 253;
  static constexpr uint8_t kTreePlaced = 251;
  // Released off target while it eases home; also the tent's last part and the pillow placed.
  static constexpr uint8_t kReturning = 250;
  static constexpr uint8_t kWelderArriving = 245;
  // The ride pictures: 250 built and waiting, 255 touchable (a popup asked for that ride).
  static constexpr uint8_t kBackdropBuilt = 250;
  // The finished swing fades out over this while the slide's first part comes in, and back
  // once the slide is finished.
  static constexpr float kMakeRoomSeconds = 1;

  static constexpr int kSwingParts = 8, kSlideParts = 12, kTentParts = 6;
  // Where the hand stands to show a nail waiting at (813, 54): its fingertip, turned 30 degrees
  // at 0.6, lies on the nail, where a finger takes it.
  static constexpr pw::Vec2 kNailHint{735, 81};

  // The pieces, in the order every touch tests them.
  enum PieceId : int {
    kSwingPart1 = 0,
    kSwingPart8 = kSwingPart1 + kSwingParts - 1,
    kSlidePart1,
    kSlidePart12 = kSlidePart1 + kSlideParts - 1,
    kNail1,
    kNail2,
    kTentPart1,
    kTentPart6 = kTentPart1 + kTentParts - 1,
    kPillow,
    kTree,
    kPieceCount
  };

  // A place the game puts something: a design point, lowered by `lowered` window pixels.
  struct Spot {
    pw::Vec2 at;
    float lowered = 0;
  };
  // A hint loop: from `from` the hand moves to `to` over `seconds`, hides, goes back to `back`
  // (`from` when not given) over 0.1 s and shows again, for ever.
  struct Hint {
    Spot from, to;
    float seconds = 1;
    Spot back = {};
    bool hasBack = false;
  };
  // How a dragged piece is found on its place.
  enum class Test { kMeetsOutline, kContainsAny, kContainsAll };
  // Where a placement's sparkle goes.
  enum class SparkleAt { kTarget, kWhereDropped, kTentDog };
  static constexpr int kKeepZ = -1;  // pick-up or placed z-order left as it is
  static constexpr int kZOfTentPart3 = -2;
  enum class Gate { kNone, kSecondNail };  // an extra condition for picking up
  struct PieceRow {
    PieceId id;
    Spot waiting;     // where it waits and where a release sends it
    pw::Vec2 pick;    // where the hand goes when it is picked up
    int pickZ;        // z-order while dragged (kKeepZ, kZOfTentPart3)
    Hint hint;        // its hint, restarted on release ...
    Hint release;     // ... unless this one has a start of its own
    bool hasTarget;   // false: it stays where it was dropped
    pw::Vec2 target;  // where it is set when placed
    Test test;
    std::array<pw::Vec2, 3> points;
    int pointCount;
    SparkleAt sparkle;
    float sparkleDelay;  // the sparkle is hidden until then (0: shown at once)
    Gate gate;
  };
  static const std::array<PieceRow, kPieceCount>& pieceRows();

  static pw::Scene* createScene();
  static play_area_view* create();
  bool init() override;

  bool onTouchBegan(pw::Touch& touch);
  void onTouchMoved(pw::Touch& touch);
  void onTouchEnded(pw::Touch& touch);
  void onKeyReleased(pw::KeyCode key);

  // 1 to 8: hints for swing part n + 1 and the welder; 9 the second weld's hint; 10 the swing
  // finish. Other numbers do nothing.
  void hand_manage(int n);
  // 1 to 13: hints for slide parts and nail 1; 14 to 18: the nailing counter; 19, 20: a nail
  // driven in; 21 the slide finish; 22 the hammer's sound.
  void slide_hand_manage(int n);
  // 1 to 7: hints for the tent parts, the pillow and the tree; 8 the tent finish; 9 the boy's
  // entrance; 10 the hand pulses; 11 tent piece 1's hint; 12, 13 the popup's sounds.
  void tent_hand_manage(int n);
  void random_popup_play_view();
  void all_swing_fade_out(float);
  void all_slide_fade_out(float);
  void stopmethod(float);
  void final_playbg(float);
  void random_sound_play_view();

  kit::ActivityMembers m;
  int hammer_count = 0;
  unsigned weld_sound_id = 0;
  pw::ParticleSystem* sparkle = nullptr;

  pw::Sprite* background = nullptr;
  pw::Sprite* overlay = nullptr;
  std::array<pw::Sprite*, kSwingParts> swing_outlines{};
  std::array<pw::Sprite*, kSwingParts> swing_parts{};
  pw::Sprite* welding_spot_1 = nullptr;
  pw::Sprite* welding_spot_2 = nullptr;
  pw::Sprite* welder = nullptr;
  pw::Sprite* welder_fire = nullptr;
  pw::Sprite* welder_tip = nullptr;
  pw::Sprite* swing_outline = nullptr;
  pw::Sprite* swing_backdrop = nullptr;
  std::array<pw::Sprite*, kSlideParts> slide_outlines{};
  std::array<pw::Sprite*, kSlideParts> slide_parts{};
  pw::Sprite* nail_hole_1 = nullptr;
  pw::Sprite* nail_hole_2 = nullptr;
  pw::Sprite* nail_1 = nullptr;
  pw::Sprite* nail_2 = nullptr;
  pw::Sprite* hammer = nullptr;
  pw::Sprite* slide_backdrop = nullptr;
  std::array<pw::Sprite*, kTentParts> tent_outlines{};
  std::array<pw::Sprite*, kTentParts> tent_parts{};
  pw::Sprite* pillow = nullptr;
  pw::Sprite* tent_dog = nullptr;
  pw::Sprite* tent_backdrop = nullptr;
  pw::SkeletonNode* walking_dog = nullptr;
  pw::SkeletonNode* tree_skeleton = nullptr;
  pw::SkeletonNode* swing_ride = nullptr;
  pw::SkeletonNode* slide_ride = nullptr;
  // The two ride popups' pictures, held for the scene's life: a popup goes once it has closed,
  // and each new one would decode and upload its picture again on the frame it opens.
  std::array<pw::ImagePtr, 2> popup_pictures;
  pw::SkeletonNode* walking_boy = nullptr;

  // The piece's node and its outline (null for pieces without one).
  pw::Node* pieceNode(PieceId id) const;
  pw::Sprite* pieceOutline(PieceId id) const;

 private:
  // The piece protocol (play_area_pieces.cpp).
  void pickPieces();
  void dragPieces();
  void releasePieces();
  bool onTarget(const PieceRow& row, const pw::Node* piece) const;
  void placePiece(const PieceRow& row, pw::Node* piece);
  // Each build's part of a placement, after the common steps (one file per build).
  void swingPlaced(int part);
  void slidePlaced(int part);
  void nailPlaced(PieceId nail);
  void tentPlaced(int part);
  void pillowPlaced();
  void treePlaced();

  // The welding torch and the hammer (play_area_swing.cpp, play_area_slide.cpp).
  void weldBegan();
  void weldMoved();
  void weldEnded();
  void hammerStrokes();

  // The ride loop (play_area_view.cpp).
  void rideBegan();
  void rideFadeOut(pw::SkeletonNode* ride);

  // The hand's hint loop, shown first unless told otherwise.
  void runHint(const Hint& hint, bool showFirst = true);
  void runPieceHint(PieceId id, bool showFirst = true);
  // Stops whatever the hand does and puts it at a spot (shown or hidden).
  void handAt(Spot spot, bool visible);
  void hideHand();
  void addSparkle(pw::Vec2 at, float showAfter = 0);
  pw::Vec2 pos(Spot spot) const;
  pw::Vec2 designOf(Spot spot) const;
  bool touches(const pw::Node* node) const;
  pw::ActionPtr swingStep(int n);
  pw::ActionPtr slideStep(int n);
  pw::ActionPtr tentStep(int n);
};
