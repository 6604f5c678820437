// The activity scene kit: the steps every screen and level repeats, as helpers each class (a plain
// pw::Layer with an ActivityMembers of its own) calls with its own values. Positions given to the
// kit are design points (1024 x 768, origin bottom left); sizes are k x u with the uniform scale u.
// The per-scene values (HUD, icon-ad slot, praise clips, unlock flags) live in kit_tables.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace pw {
class Label;
class ProgressBar;
class ParticleSystem;
class SkeletonNode;
}  // namespace pw

namespace kit {

// Opacity markers of draggable pieces: ready to be picked up, being dragged. Levels name their
// own later steps below these (253, 252, ...).
inline constexpr uint8_t kReady = 255;
inline constexpr uint8_t kDragged = 254;

// z-order of the exit popup on top of a level, and of the finish effects and icon-ad frame.
inline constexpr int kExitPopupZ = 100;
inline constexpr int kEffectsZ = 10;

// The icon ad is 100 x 100 design units and shown only beside a banner of at least 21 pixels.
inline constexpr float kIconAdSize = 100;
inline constexpr int kMinBannerForIcon = 21;

inline constexpr const char* kBackgroundMusic = "background2_2final.mp3";
inline constexpr const char* kButtonTouch = "button_touch.mp3";

// The members every activity scene declares (each class embeds its own copy). All node pointers
// are non-owning: the scene graph owns the nodes once they are added.
struct ActivityMembers {
  pw::Size win_size;
  float scaleX = 0, scaleY = 0;
  pw::Vec2 touch_point;
  pw::Sprite* level_button = nullptr;
  pw::Sprite* more_games_button = nullptr;
  pw::Sprite* next_button = nullptr;
  pw::Sprite* icon_ad_frame = nullptr;
  pw::Sprite* pointer_hand = nullptr;
  pw::Sprite* story_panel = nullptr;
  pw::Label* story_label = nullptr;  // levels with several lines declare the others themselves
  pw::Sprite* progress_back = nullptr;
  pw::ProgressBar* progress_bar = nullptr;
  pw::Sprite* popup_dimmer = nullptr;
};

// ---- design space

// Reads win_size and computes scaleX = width / 1024, scaleY = height / 768.
void readWindow(ActivityMembers& m);
// The node position of design point (x, y): (width x (1/1024) x x, height / 768 x y).
pw::Vec2 design(const ActivityMembers& m, float x, float y);
inline pw::Vec2 design(const ActivityMembers& m, pw::Vec2 p) {
  return design(m, p.x, p.y);
}
// The uniform scale u = (scaleX + scaleY) x 0.5.
float uniform(const ActivityMembers& m);
// k x u for HUD buttons and the pointer hand: (scaleX + scaleY) x k x 0.5 in double, rounded once.
float hudScale(const ActivityMembers& m, float k);

// ---- layer and scene factories

// The layer factory every class uses: reports the class to the observers (so a trace shows the
// creation's calls after it), allocates the object value-initialised, runs its init() and yields
// it, or null when init() fails (the object then goes with the frame's autorelease pool).
template <class T>
T* createLayer(const char* className);
// The scene factory: an empty scene named after the class with the layer added; null when the
// layer could not be made.
pw::Scene* sceneWith(pw::Layer* layer, const char* className);
template <class T>
pw::Scene* createScene(const char* className) {
  return sceneWith(createLayer<T>(className), className);
}
// The lookups by class name are defined by the navigation table (game/scene_table.cpp), which
// sits above the screens and levels, so that nothing here includes them.
// A layer made by class name through the navigation table (the exit popup is made this way).
pw::Layer* createLayerByName(const std::string& className);
// Replaces the running scene with the scene of that class (nothing when it does not exist).
void goTo(const std::string& className);
// True when the navigation table has a row for the class.
bool hasScene(const std::string& className);

// ---- creation steps

// Banner fit once now, then for ever every second (GameApplication::GetBannerHeight).
void startBannerFit(pw::Layer* layer);
// The ad calls of a level's creation: optionally hide the icon ad, then hide the rectangle
// banner and show the top banner.
void levelAds(bool hideIconAdFirst = false);
// Writes the unlock flag of the level after this scene (unlock table), if it has one.
void unlockOnEntry(std::string_view sceneClass);
// Registers a one-by-one touch listener with the three handlers, tied to the layer. A scene
// follows one finger at a time: the first finger that goes down while it follows none is followed
// until it lifts (its moves and its end, or its cancel, reach the handlers), so a piece it takes
// moves and drops with it alone. Every other finger that goes down meanwhile reaches only the HUD
// checks (for a scene with the kit's members), and its moves and end go nowhere. A scene whose
// fingers may also work side by side says what its followed finger holds with a member
// `bool holdsPiece() const`: while that is false, every finger reaches the handlers.
template <class T>
void listenTouches(T* self, bool (T::*began)(pw::Touch&), void (T::*moved)(pw::Touch&),
                   void (T::*ended)(pw::Touch&), bool swallow = true);
// Registers the key-released handler, tied to the layer.
template <class T>
void listenKeys(T* self, void (T::*released)(pw::KeyCode));
// The creation steps of a level that stops no effects and preloads nothing first, in their
// order: banner fit, the level's ads, the image cache purged, the unlock flag, the window read,
// then the class's three touch handlers and its key handler.
template <class T>
void openLevel(T* self, ActivityMembers& m, std::string_view sceneClass,
               bool hideIconAdFirst = false);
// A touch in a layer's own space: its view location converted to GL, then to the layer's space
// (so hit tests stay in design coordinates after the banner fit). `previous`: where it was at the
// event before.
pw::Vec2 touchInLayer(const pw::Node* layer, const pw::Touch& touch, bool previous = false);
// Stores touchInLayer in touch_point and returns it.
pw::Vec2 storeTouch(pw::Node* layer, ActivityMembers& m, const pw::Touch& touch);

// ---- HUD

// Adds level_button, more_games_button and next_button (scale 0, hidden or visible) of the scene's
// row of the HUD table, at z-order 0. A scene without a row gets none.
void addHudButtons(pw::Layer* layer, ActivityMembers& m, std::string_view sceneClass);
// The HUD checks at the start of every level's touch-began handler, in order, none ending it:
// next button (visible and hit: to Loading_AD), level button (sound, pause all, exit popup when
// none is open), more-games button (sound, more apps). The scene's HUD row gives its options:
// moreAppsFirst asks for the page before the sound (the bicycle level); nextNeedsSize is for a
// scene whose next button stays visible at scale 0 until it rises, which must not take a touch
// on its very point. Returns false when the exit popup is open after the checks: the level's own
// handling must not run under it.
struct HudOptions {
  bool moreAppsFirst = false;
  bool nextNeedsSize = false;
};
bool hudChecks(pw::Layer* layer, ActivityMembers& m);
// The level button's action: sound, the level's touches ended, pause music, effects and engine,
// then the popup if none is open.
void levelButtonPressed(pw::Layer* layer);
// The key-released handler of every level: nothing while a popup is open, else the level's
// touches ended, music, effects and engine paused and the exit popup opened.
void backKey(pw::Layer* layer);
// What the exit popup does to the level under it, before it pauses: every touch the level holds
// ends as a cancelled touch (a held piece goes home and its loop stops as on a let-go), while
// sounds can still be paused with the rest.
void endLevelTouches(pw::Layer* layer);
// Adds the exit confirmation popup on top of the layer at z-order 100, the layer's touches ended.
void openExitPopup(pw::Layer* layer);
// The icon-ad slot of the scene's row of the icon-ad table: frame and icon ad when an icon ad is
// loaded and the banner is at least 21 pixels (Loading_AD skips that test); StoreiconadX/Y set
// in every case.
void iconAdSlot(pw::Layer* layer, ActivityMembers& m, std::string_view sceneClass);
// The ad SDK's banner height for placing the icon ad, clamped to 0 to the screen's height in
// pixels (the SDK's text can say anything up to INT_MAX).
int bannerHeightOnScreen();

// ---- hint hand, story panel and dialogue

// Creates pointer_hand "pointer-hand.png" hidden at design point `at` with the rotation and scale k
// (k x u), pulsing for ever between lo x u and hi x u every 0.2 s; added at z. Without `pulse` it
// stays still (for levels that run it along a path of their own).
pw::Sprite* addPointerHand(pw::Layer* layer, ActivityMembers& m, pw::Vec2 at, float rotation,
                           float k, int z, float lo = 0.6f, float hi = 0.8f, bool pulse = true);
// Shows pointer_hand after `delay` seconds (a [delay, show] sequence).
void showPointerHandAfter(ActivityMembers& m, float delay);
// Moves pointer_hand to a design point.
void movePointerHand(ActivityMembers& m, pw::Vec2 at);
// Creates story_panel "story-panel.png" at design point `at` (below the window), scale u, at z.
pw::Sprite* addStoryPanel(pw::Layer* layer, ActivityMembers& m, int z, pw::Vec2 at = {517, -100});
// Moves story_panel to a design point over `seconds` (in: (517, 47) over 1 s).
void moveStoryPanel(ActivityMembers& m, pw::Vec2 to, float seconds);
inline void storyPanelIn(ActivityMembers& m, float seconds = 1.0f) {
  moveStoryPanel(m, {517, 47}, seconds);
}
// A dialogue line: "arial.ttf" at `size` (35, or 30 for long lines), 800 x 80, at design
// (540, 40), black, opacity 0, added to the layer `overPanel` z above the story panel (one, or
// none for a level whose lines share the panel's z and draw after it as added).
pw::Label* addStoryLabel(pw::Layer* layer, ActivityMembers& m, const std::string& text,
                         float size = 35, int overPanel = 1);
// One tick of a typed line (the body of a `type...` callback every 0.1 s): reveals the letter at
// index `counter` (black, opaque; spaces have none) and advances it. Returns true when the line
// is done: the counter is then reset to 0 and the caller unschedules itself.
bool typeLetter(pw::Label* label, float& counter);
// Types a line every `interval` seconds with its own counter, stopping by itself. The timer is the
// label's own (key: the label), so it goes with the label if the line is removed early.
void typeLine(pw::Label* label, float interval = 0.1f);
// The spoken line: plays the voice clip as background music, not looping (at the voices' volume).
void speakLine(const std::string& clip);
// Plays the voice clip once after `delay` seconds (a [delay, callback] action on owner).
void speakLineAfter(pw::Node* owner, const std::string& clip, float delay);

// ---- sounds and music

// The praise voice of the scene's row of the praise table: clip r mod N for a random r.
// Returns the clip played ("" when the scene has no row).
std::string praiseVoice(std::string_view sceneClass);
// final_playbg: stop the music, play the background music looping, resume, music volume 0.4,
// effects volume 1.0 (both times the grown-ups' choice, app/grown_ups.h).
void restartMusic();
// Only the looping music again: play the background music looping, then resume.
void restartMusicLoop();
// Plays a sound effect once at pitch 1, pan 0, gain 1.
void effect(const std::string& file);

// ---- level end, tools, progress bar, popups

// Makes `button` show and pulse for ever between 0.5 x u and 0.6 x u every 0.2 s. The next
// button's pulse readies the loading screen it opens (nextButtonOffered).
void pulseButton(const ActivityMembers& m, pw::Node* button);
// The scene that comes after this one gets its pictures ready, from kPrepareNextDelay after now
// (a scene calls it as it is made): by then the scene's own prepared pictures are uploaded (a
// new preparation drops what the last one still holds), and the picture headers a preparation
// reads stay out of the scene's first frame. The preparation goes with the owner.
inline constexpr float kPrepareNextDelay = 0.5f;
void prepareNext(pw::Node* owner, const std::string& className);
// The next button is on offer: the loading screen it opens gets its pictures ready meanwhile.
// A level that raises its next button its own way calls this as it raises it.
void nextButtonOffered();
// The three particle effects of a finish celebration, for levels that keep them.
struct FinishEffects {
  pw::ParticleSystem* tick = nullptr;   // "okicon.plist"
  pw::ParticleSystem* stars = nullptr;  // "effect_juqing01_star01.plist", for ever
  pw::ParticleSystem* burst = nullptr;  // "effect_juqing03_star01.plist"
};
// The finish celebration: next_level = level, next button pulses, the three particle effects at
// z 10 and the clapping and cheering. pulseLevelButton also pulses level_button; a level that
// cheers otherwise gives its own sounds, played in order. The effects are handed back for levels
// that keep them.
inline constexpr const char* kFinishCheer[] = {"Claping.mp3", "cheer.mp3"};
FinishEffects finishCelebration(pw::Layer* layer, ActivityMembers& m, int level,
                                bool pulseLevelButton = false,
                                std::span<const char* const> sounds = kFinishCheer);
// A particle effect at a design point with a duration (-1 for ever), added at z.
pw::ParticleSystem* addParticles(pw::Node* parent, const ActivityMembers& m,
                                 const std::string& plist, pw::Vec2 at, float duration,
                                 int z = kEffectsZ);
// Tool return, eased (levels 5 to 7): "return_tool.mp3"; the hand moves to the hint point, hides
// and shows again after 0.3 s (unless moveHand is false: a step that gives no hint); the item
// eases home over `seconds` and `marker` (the item itself unless another piece keeps the item's
// step) fades to 255. With a `returning` marker (0 to 253, a value no step tests) the marker holds
// it until the item is home and then takes 255 at once: the item cannot be picked up, nor dragged
// by a finger already down, on the way, and no other marker shows.
struct EasedReturn {
  pw::Node* marker = nullptr;
  float seconds = 0.3f;
  int returning = -1;
  bool moveHand = true;
};
void toolReturnEased(ActivityMembers& m, pw::Node* item, pw::Vec2 home, pw::Vec2 hint,
                     EasedReturn options = {});
// A fade that arms a step: it fades to `via`, a value no step tests, and takes `marker` in the
// frame it ends, so no marker above `via` shows on the way (a fade passes every value between)
// and a piece on its way in is neither pickable nor taken by a finger already down. A node at
// the marker already stays there; one above `via` waits at `via` until the end.
pw::ActionPtr fadeToMarker(float seconds, uint8_t marker, uint8_t via);
// The common case: kReady, by way of 253 (never kDragged); a level whose steps test 253 gives a
// value of its own.
pw::ActionPtr fadeToReady(float seconds, uint8_t via = kDragged - 1);
// Tool return, instant (levels 1 to 4): "woosh.mp3"; the item is put home at once (rotation reset
// to `rotation` when the level rotated it) and the hand moves to the hint point.
void toolReturnInstant(ActivityMembers& m, pw::Node* item, pw::Vec2 home, pw::Vec2 hint,
                       bool resetRotation = false, float rotation = 0);
// The task progress bar: progress_back at (-40, 387) and progress_bar over "progress-bar-up.png"
// at `barAt` ((20, 198); the playground (-40, 198)), filling bottom up from 0, at z.
void addProgressBar(pw::Layer* layer, ActivityMembers& m, int z, pw::Vec2 barAt = {20, 198});
// popup_dimmer "trans-bg.png" at (512, 384), scale u, hidden, at z.
pw::Sprite* addPopupDimmer(pw::Layer* layer, ActivityMembers& m, int z);
// A piece of a close-up popup: where it goes (design point) and its full scale k (k x u).
struct PopupPiece {
  pw::Node* node;
  pw::Vec2 at;
  float k = 1;
};
// Opens a close-up popup: dimmer shown, "pop_up_open.mp3", pieces scale from 0 to k x u over 1 s
// while moving to their places.
void openPopup(ActivityMembers& m, std::span<const PopupPiece> pieces);
// Closes it: "pop_up_close.mp3", dimmer hidden (kept when another close-up stays open behind),
// pieces scale to 0 over 1 s.
void closePopup(ActivityMembers& m, std::span<pw::Node* const> pieces, bool hideDimmer = true);

// ---- layout tables

// The start state of a layout row.
struct Start {
  uint8_t opacity = 255;
  bool visible = true;
  float rotation = 0;
  bool flipX = false;
  pw::Vec2 anchor{0.5f, 0.5f};
};
// One sprite of a scene's layout: where to keep it (may be null), its picture, design point,
// scale k (k x u), z-order and start state. Rows read like the layout table:
//   {&bath_tub, "tub.png", {512, 300}, 1, 2, {.visible = false}},
struct LayoutRow {
  pw::Sprite** member;
  const char* image;
  pw::Vec2 at;
  float k = 1;
  int z = 0;
  Start start = {};
};
// Creates every row's sprite in order and adds it to parent.
void buildLayout(pw::Node* parent, const ActivityMembers& m, std::span<const LayoutRow> rows);
// The same for screens scaled per axis: position (fx X, fy Y), scale (fx k, fy k).
void buildLayout(pw::Node* parent, std::span<const LayoutRow> rows, float fx, float fy);

// One Spine character of a layout: member (may be null), files (base name of the .json and, unless
// `atlas` names another, the .atlas), design point, data scale k (k x u), z, time scale, the
// animation it loops on track 0 from the start (none if null) and visibility.
struct SkeletonRow {
  pw::SkeletonNode** member;
  const char* files;
  pw::Vec2 at;
  float k = 1;
  int z = 0;
  float timeScale = 1;
  const char* animation = nullptr;
  bool visible = true;
  const char* atlas = nullptr;
};
// Creates every row's skeleton in order and adds it to parent.
void buildSkeletons(pw::Node* parent, const ActivityMembers& m, std::span<const SkeletonRow> rows);
// How a character changes what it does: clear the tracks, set the setup pose, then loop
// `animation` on track 0 at `timeScale` (without one, the current time scale is kept).
void switchAnimation(pw::SkeletonNode* skeleton, const char* animation, float timeScale);
void switchAnimation(pw::SkeletonNode* skeleton, const char* animation);

// ---- per-scene data tables (kit_tables.cpp), keyed by the scene class name

struct HudRow {
  const char* scene;
  pw::Vec2 level, more;
  float k;
  bool hasNext;
  pw::Vec2 next;
  bool nextVisible;
  HudOptions options;
};
struct IconAdRow {
  const char* scene;
  pw::Vec2 frame, icon;
  bool skipHeightTest;
};
struct PraiseRow {
  const char* scene;
  const char* function;  // the member that plays it
  std::span<const char* const> clips;
};
struct UnlockRow {
  const char* scene;
  int level;  // flag "level<level>" through Level_[level]
};
const HudRow* hudRow(std::string_view scene);
const IconAdRow* iconAdRow(std::string_view scene);
const PraiseRow* praiseRow(std::string_view scene);
const UnlockRow* unlockRow(std::string_view scene);

// ---- template bodies

void announceLayer(const char* className);

template <class T>
T* createLayer(const char* className) {
  announceLayer(className);
  T* layer = new T();
  layer->setName(className);
  if (!layer->init()) return nullptr;  // the autorelease pool frees it at the end of the frame
  return layer;
}

void addTouchHandlers(pw::Node* owner, pw::TouchListener l);
void addKeyHandler(pw::Node* owner, pw::KeyListener l);
// A finger that goes down while another is followed: the HUD checks at its point, touch_point
// left as the followed finger had it.
void hudOnly(pw::Layer* layer, ActivityMembers& m, const pw::Touch& touch);

// Which fingers a scene's listener follows (listenTouches).
struct Fingers {
  static constexpr int kNone = -1;
  int followed = kNone;
  std::vector<int> onHud;  // fingers that went down beside a held piece: the HUD had them
  bool isHudOnly(int id) const;
  void forget(int id);
};

template <class T>
bool holdsPiece(const T* self) {
  if constexpr (requires { self->holdsPiece(); }) {
    return self->holdsPiece();
  } else {
    return true;
  }
}

template <class T>
void listenTouches(T* self, bool (T::*began)(pw::Touch&), void (T::*moved)(pw::Touch&),
                   void (T::*ended)(pw::Touch&), bool swallow) {
  auto fingers = std::make_shared<Fingers>();
  // Whether a finger other than the followed one must keep off the level.
  auto keptOff = [self, fingers](int id) {
    return fingers->isHudOnly(id) ||
           (fingers->followed != Fingers::kNone && fingers->followed != id && holdsPiece(self));
  };
  pw::TouchListener l;
  l.began = [self, began, fingers, keptOff](pw::Touch& t) {
    fingers->forget(t.id());
    if (keptOff(t.id())) {
      fingers->onHud.push_back(t.id());
      if constexpr (requires { self->m; }) hudOnly(self, self->m, t);
      return true;
    }
    fingers->followed = t.id();
    if ((self->*began)(t)) return true;
    if (fingers->followed == t.id()) fingers->followed = Fingers::kNone;
    return false;
  };
  l.moved = [self, moved, keptOff](pw::Touch& t) {
    if (!keptOff(t.id())) (self->*moved)(t);
  };
  l.ended = [self, ended, fingers, keptOff](pw::Touch& t) {
    bool off = keptOff(t.id());
    fingers->forget(t.id());
    if (off) return;
    (self->*ended)(t);
  };
  l.swallow = swallow;
  addTouchHandlers(self, std::move(l));
}

template <class T>
void listenKeys(T* self, void (T::*released)(pw::KeyCode)) {
  addKeyHandler(self, pw::KeyListener{[self, released](pw::KeyCode k) { (self->*released)(k); }});
}

// openLevel's steps up to the window read.
void openLevelSteps(pw::Layer* layer, ActivityMembers& m, std::string_view sceneClass,
                    bool hideIconAdFirst);

template <class T>
void openLevel(T* self, ActivityMembers& m, std::string_view sceneClass, bool hideIconAdFirst) {
  openLevelSteps(self, m, sceneClass, hideIconAdFirst);
  listenTouches(self, &T::onTouchBegan, &T::onTouchMoved, &T::onTouchEnded);
  listenKeys(self, &T::onKeyReleased);
}

}  // namespace kit
