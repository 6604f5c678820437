// Washing and drying the bicycle: the hose pipe, the faucet, the nozzle dragged from side to side
// over the dust, then the towel over the wet bicycle. Each counted move fills the progress bar by
// the same step; 95 percent ends the job.
#include "engine/audio/audio.h"
#include "engine/ui/progress_bar.h"
#include "levels/cycle/cycle_view.h"

namespace {

constexpr pw::Vec2 kStarAt{558, 289};
constexpr pw::Vec2 kTowelHome{923, 202};
// The hand's fingertip on the towel at home, at both ends of its pulse.
constexpr pw::Vec2 kTowelHint{831, 184};
// The nozzle moves only sideways, inside this band (design x); a drag past the right end leaves
// it at kNozzleRightStop, a little inside the band.
constexpr float kNozzleLeft = 430, kNozzleRight = 721, kNozzleRightStop = 719;
// The spray lands this far from the nozzle, in layer points.
constexpr pw::Vec2 kSprayOffset{-30, 250};
// Dust and water go while their opacity is above this.
constexpr int kStillDirty = 5;
constexpr float kDustFade = 0.2f, kWaterDry = 0.19f;

// One counted move takes `by` off the opacity, truncated (one step lower each time).
uint8_t lowered(uint8_t opacity, float by) {
  return static_cast<uint8_t>(opacity - by);
}

}  // namespace

void cycle_view::washBegan() {
  pw::Sprite* hand = m.pointer_hand;
  if (cycle_state == kWaitHosePipe && touches(hose_pipe) && hose_pipe->opacity() == kit::kReady) {
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, {936, 529});
    random_sound_cycle_view();
    hose_pipe->setPosition(kit::design(m, 905, 320));
    hose_pipe->setImage("water-hose-pipe-2.png");
    water_hose->setPosition(kit::design(m, 569, 38));
    water_hose->setVisible(true);
    faucet->setOpacity(kit::kReady);
    cycle_state = kWaitFaucet;
  }
  if (cycle_state == kWaitFaucet && touches(faucet) && faucet->opacity() == kit::kReady) {
    kit::effect("Button_Drop_Sound.mp3");
    m.progress_back->runAction(pw::moveTo(0.3f, kit::design(m, 40, 387)));
    hand->setRotation(0);
    kit::movePointerHand(m, {471, 216});
    random_sound_cycle_view();
    faucet->setImage("faucet-2.png");
    hose_water->setVisible(true);
    cycle_state = kWaitNozzle;
  }
  if (cycle_state == kWaitNozzle && touches(water_hose)) {
    kit::effect("Button_Drop_Sound.mp3");
    // The spray sound loops from the first move that reaches the dust; until then it waits paused.
    shower_sound_id = pw::Audio::playEffect("shower.mp3", true);
    pw::Audio::pauseEffect(shower_sound_id);
    hose_water->runAction(pw::repeatForever(
        pw::animate({"cycle_water-hose-water-1.png", "cycle_water-hose-water-2.png"}, 0.1f)));
    hand->setVisible(false);
    cycle_state = kSpraying;
  }
  if (cycle_state == kTowelReady && towel->opacity() == kit::kReady && touches(towel)) {
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, {408, 318});
    towel_sound_id = pw::Audio::playEffect("salting.mp3", true);
    pw::Audio::pauseEffect(towel_sound_id);
    cycle_state = kTowelHeld;
  }
}

// The progress bar slides out of view, empty, once a job is done.
void cycle_view::progressOut() {
  m.progress_back->runAction(pw::moveTo(1, kit::design(m, -50, 387)));
  m.progress_bar->runAction(pw::moveTo(1, kit::design(m, -50, 198)));
  m.progress_bar->setPercentage(0);
}

void cycle_view::spray() {
  // The probe marks where the spray lands, from where the nozzle was before this move.
  spray_probe->setPosition(water_hose->position() + kSprayOffset);
  const float x = water_hose->positionX() / m.scaleX;
  if (x >= kNozzleLeft && x <= kNozzleRight) water_hose->setPositionX(m.touch_point.x);
  if (water_hose->positionX() / m.scaleX >= kNozzleRight)
    water_hose->setPositionX(kit::design(m, kNozzleRightStop, 0).x);
  if (water_hose->positionX() / m.scaleX <= kNozzleLeft)
    water_hose->setPositionX(kit::design(m, kNozzleLeft, 0).x);

  if (spray_probe->boundingBox().intersectsRect(dust_sprite->boundingBox()) &&
      dust_sprite->opacity() > kStillDirty) {
    pw::Audio::resumeEffect(shower_sound_id);
    dust_sprite->setOpacity(lowered(dust_sprite->opacity(), kDustFade));
    water_sprite->setOpacity(static_cast<uint8_t>(water_sprite->opacity() + 1));
    m.progress_bar->setPercentage(static_cast<float>(m.progress_bar->percentage() + kProgressStep));
  }
  if (m.progress_bar->percentage() < kProgressDone) return;

  // Washed: the hose pipe leaves and the bicycle stands wet.
  pw::Audio::stopEffect(shower_sound_id);
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, kTowelHint);
  progressOut();
  hose_pipe->runAction(pw::sequence(pw::moveTo(1, kit::design(m, 1200, 320)), tool(2)));
  faucet->setImage("faucet-1.png");
  water_hose->setVisible(false);
  water_sprite->setOpacity(kit::kReady);
  random_sound_cycle_view();
  kit::effect("star.mp3");
  starBurst(kStarAt);
  dust_sprite->setOpacity(0);
  hose_water->setVisible(false);
  cycle_state = kWashed;
}

void cycle_view::rubDry() {
  towel->setPosition(m.touch_point);
  if (towel->boundingBox().intersectsRect(water_sprite->boundingBox()) &&
      water_sprite->opacity() > kStillDirty) {
    pw::Audio::resumeEffect(towel_sound_id);
    water_sprite->setOpacity(lowered(water_sprite->opacity(), kWaterDry));
    m.progress_bar->setPercentage(static_cast<float>(m.progress_bar->percentage() + kProgressStep));
  }
  if (m.progress_bar->percentage() < kProgressDone) return;

  // Dry: the towel leaves and the chain's turn comes.
  water_sprite->setOpacity(0);
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, {505, 228});
  progressOut();
  towel->setPosition(kit::design(m, kTowelHome));
  towel->runAction(pw::sequence(pw::moveTo(1, kit::design(m, 1200, 202)), tool(3)));
  random_sound_cycle_view();
  kit::effect("star.mp3");
  pw::Audio::stopEffect(towel_sound_id);
  starBurst(kStarAt);
  cycle_state = kDried;
}

// A nozzle let go of (or its touch cancelled) before the bicycle is clean stays where it is: the
// spray stops with its loop, and the next touch on the nozzle starts them again, paused until
// the spray reaches the dust. The bar and the dust keep what was done.
void cycle_view::nozzleEnded() {
  if (cycle_state != kSpraying) return;
  pw::Audio::stopEffect(shower_sound_id);
  hose_water->stopAllActions();
  hose_water->setImage("cycle_water-hose-water-1.png");
  cycle_state = kWaitNozzle;
}

// A towel let go of before the bicycle is dry goes back; the next touch starts a new rub sound.
void cycle_view::towelEnded() {
  if (cycle_state != kTowelHeld) return;
  kit::toolReturnInstant(m, towel, kTowelHome, kTowelHint);
  pw::Audio::stopEffect(towel_sound_id);
  cycle_state = kTowelReady;
}
