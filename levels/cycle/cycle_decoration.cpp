// The decoration: three buttons put the next of five pictures on the bicycle (a pattern, a colour)
// or in its carrier, one press a tick. Once each was pressed the level is finished.
#include <cstdio>
#include <string>

#include "app/globals.h"
#include "levels/cycle/cycle_view.h"

namespace {

// The count past the last picture: the button waits for the tick to wrap it to 1.
constexpr int kWrapped = cycle_view::kDecorations + 1;
// The level is finished once every count has moved past its first picture.
constexpr int kUsed = 2;
// After the end the pattern count is put back to this on every touch.
constexpr int kPatternAfterEnd = 3;
constexpr pw::Vec2 kStarAt{475, 289};

std::string numbered(const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, n);
  return name;
}

}  // namespace

// One button press: the press animation, the picture for the count, the sounds, and the tick
// rescheduled every second; the lock holds until that tick.
void cycle_view::decorationBegan() {
  if (decoration_lock != 0) return;
  const float u = kit::uniform(m);
  struct Decoration {
    pw::Sprite* button;
    int* count;
    pw::Sprite* picture;
    const char* pattern;
  };
  const Decoration decorations[] = {
      {pattern_button, &pattern_count, pattern_sprite, "pattern-%d.png"},
      {color_button, &color_count, color_sprite, "color-%d.png"},
      {trolly_button, &trolly_count, trolly_item, "trolly-item-%d.png"},
  };
  for (const Decoration& d : decorations) {
    if (!touches(d.button) || *d.count > kDecorations) continue;
    decoration_lock = 1;
    if (d.button == trolly_button) {
      trolly_particle =
          kit::addParticles(this, m, "progressDoneParticles_final_edit.plist", {932, 224}, 1);
      trolly_particle->setScale(m.scaleY);
      trolly_particle->setAutoRemoveOnFinish(true);
    }
    d.button->runAction(pw::sequence(pw::spawn(pw::scaleTo(0.2f, 0.9f * u), pw::fadeTo(0.2f, 150)),
                                     pw::spawn(pw::scaleTo(0.2f, u), kit::fadeToReady(0.2f))));
    kit::effect("starTouch.mp3");
    kit::effect("coloring_selected.mp3");
    d.picture->setVisible(true);
    if (d.button != trolly_button) starBurst(kStarAt);
    d.picture->setImage(numbered(d.pattern, *d.count));
    ++*d.count;
    scheduleOnce<&cycle_view::sound_Method>(0.1f);
    schedule<&cycle_view::Touch_Method>(1);
  }
}

// Every touch once all three were used: the level is finished again (its sound and next_level),
// and the pattern count goes back to 3. The next button pulses once, however often this runs.
void cycle_view::endCheck() {
  if (pattern_count < kUsed || color_count < kUsed || trolly_count < kUsed) return;
  next_level = 4;
  kit::effect("pop_up_open.mp3");
  if (m.next_button->numberOfRunningActions() == 0) kit::pulseButton(m, m.next_button);
  pattern_count = kPatternAfterEnd;
}

void cycle_view::Touch_Method(float) {
  for (int* count : {&pattern_count, &color_count, &trolly_count})
    if (*count == kWrapped) *count = 1;
  decoration_lock = 0;
}
