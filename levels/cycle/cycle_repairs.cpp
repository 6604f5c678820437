// The repairs: the chain close-up and its two links, the seat close-up with the cream tube on both
// cracks while the clock ticks, oil on both wheels, and the pump on the right then the left tyre.
// Apart from the chain, every tool keeps its step in its opacity marker.
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "levels/cycle/cycle_view.h"

namespace {

constexpr pw::Vec2 kCloseUpCentre{512, 384};
constexpr pw::Vec2 kLinkHome[] = {{246, 122}, {416, 122}};
constexpr pw::Vec2 kLinkHint{349, 112};
constexpr pw::Vec2 kTubeHome{179, 237}, kTubeHint{87, 220};
constexpr pw::Vec2 kBottleHome{810, 228}, kBottleHint{723, 198};

// One go of the cream tube on a crack: the touch's box must hold one of the crack's two points;
// the tube is then put at `placed`, squeezes while it moves to `squeezeTo`, and goes home fading
// to `after`.
struct CreamGo {
  uint8_t held;
  pw::Vec2 point1, point2;
  pw::Vec2 hideHandAt;
  pw::Vec2 placed, squeezeTo;
  uint8_t after;
};
constexpr CreamGo kCreamGoes[] = {
    {kit::kDragged,
     {373, 447},
     {332, 430},
     kTubeHint,
     {459, 297},
     {595, 244},
     cycle_view::kSecondReady},
    {cycle_view::kSecondDragged,
     {520, 524},
     {518, 489},
     {723, 198},
     {625, 378},
     {767, 385},
     cycle_view::kDone},
};

// One go of the oil bottle on a wheel: its two points, where the hand waits, where the drop
// falls and where it is put back for the next wheel.
struct OilGo {
  uint8_t held;
  pw::Vec2 point1, point2;
  pw::Vec2 hideHandAt;
  pw::Vec2 dropTo, dropBack;
};
constexpr OilGo kOilGoes[] = {
    {kit::kDragged, {617, 214}, {650, 210}, {723, 198}, {638, 213}, {640, 243}},
    {cycle_view::kSecondDragged, {286, 243}, {315, 223}, {741, 175}, {293, 206}, {297, 243}},
};

constexpr float kPumpFrame = 0.2f, kTyreFrame = 0.4f;

pw::IntervalPtr pumpStroke() {
  return pw::animate({"pump-use-1.png", "pump-use-2.png", "pump-use-1.png"}, kPumpFrame);
}
pw::IntervalPtr halfInflate() {
  return pw::animate({"puncture-tyre-1.png", "puncture-tyre-2.png"}, kTyreFrame);
}
pw::IntervalPtr fullInflate() {
  return pw::animate({"puncture-tyre-2.png", "tyre.png"}, kTyreFrame);
}

}  // namespace

// ---- tools with two goes

// A tool held for one of its goes follows the finger; once its box holds one of that go's two
// points the hand hides, waiting at the go's place, and the go is the answer (null until then).
template <class Go>
const Go* cycle_view::reachedPlace(pw::Sprite* tool, std::span<const Go> goes) {
  for (const Go& go : goes) {
    if (tool->opacity() != go.held) continue;
    tool->setPosition(m.touch_point);
    if (!boxHolds(tool, go.point1, go.point2)) return nullptr;
    m.pointer_hand->setVisible(false);
    kit::movePointerHand(m, go.hideHandAt);
    return &go;
  }
  return nullptr;
}

// A touch on a tool with two goes takes it for the go it is ready for, with the hand on the way
// to that go's place.
void cycle_view::takeForItsGo(pw::Sprite* tool, pw::Vec2 firstHint, pw::Vec2 secondHint) {
  if (tool->opacity() == kit::kReady && touches(tool)) {
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, firstHint);
    tool->setOpacity(kit::kDragged);
  }
  if (tool->opacity() == kSecondReady && touches(tool)) {
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, secondHint);
    tool->setOpacity(kSecondDragged);
  }
}

// Let go before it reached its place, it goes home ready for the same go again.
void cycle_view::backForItsGo(pw::Sprite* tool, pw::Vec2 home, pw::Vec2 hint) {
  const uint8_t held = tool->opacity();
  if (held != kit::kDragged && held != kSecondDragged) return;
  kit::toolReturnInstant(m, tool, home, hint);
  tool->setOpacity(held == kit::kDragged ? kit::kReady : kSecondReady);
}

// ---- chain

void cycle_view::chainBegan() {
  if (cycle_state == kChainReady && touches(chain_sprite)) {
    kit::effect("Button_Drop_Sound.mp3");
    m.pointer_hand->setVisible(false);
    kit::movePointerHand(m, kLinkHint);
    const kit::PopupPiece pieces[] = {
        {chain_popup, kCloseUpCentre},
        {popup_chain, {514, 448}},
        {chain_part_1, kLinkHome[0]},
        {chain_part_2, kLinkHome[1]},
    };
    kit::openPopup(m, pieces);
    kit::showPointerHandAfter(m, 1);
    cycle_state = kChainOpen;
  }
  // The links can be picked up only once the close-up has finished opening.
  if (cycle_state != kChainOpen || chain_popup->scale() != 1) return;
  if (chain_part_1->opacity() == kit::kReady && touches(chain_part_1)) {
    kit::effect("Button_Drop_Sound.mp3");
    chain_part_1->setOpacity(kit::kDragged);
  }
  if (chain_part_2->opacity() == kit::kReady && touches(chain_part_2)) {
    kit::effect("Button_Drop_Sound.mp3");
    kit::movePointerHand(m, {407, 531});
    chain_part_2->setOpacity(kit::kDragged);
  }
}

void cycle_view::chainMoved() {
  const struct {
    pw::Sprite* part;
    pw::Sprite* other;
  } links[] = {{chain_part_1, chain_part_2}, {chain_part_2, chain_part_1}};
  for (const auto& link : links) {
    if (link.part->opacity() != kit::kDragged) continue;
    link.part->setPosition(m.touch_point);
    if (!link.part->boundingBox().intersectsRect(popup_chain->boundingBox())) continue;
    if (link.part == chain_part_2) m.pointer_hand->setVisible(false);
    random_sound_cycle_view();
    // Whichever link goes in first mends the first gap.
    if (link.other->opacity() == kit::kReady) {
      popup_chain->setImage("popup-chain-2.png");
      starBurst({488, 547}, 0.3f, 0.5f);
    }
    if (link.other->opacity() == kLinkPlaced) {
      popup_chain->setImage("popup-chain-3.png");
      starBurst({576, 547}, 0.3f, 0.5f);
    }
    kit::effect("starTouch.mp3");
    kit::effect("coloring_selected.mp3");
    link.part->setVisible(false);
    link.part->setOpacity(kLinkPlaced);
  }
  if (chain_part_1->opacity() != kLinkPlaced || chain_part_2->opacity() != kLinkPlaced) return;

  // Both links are in: the close-up closes, the carrier appears and the bicycle moves left.
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, {442, 380});
  m.popup_dimmer->setVisible(false);
  chain_popup->runAction(pw::scaleTo(1, 0));
  for (pw::Sprite* piece : {popup_chain, chain_part_1, chain_part_2})
    piece->runAction(pw::spawn(pw::scaleTo(1, 0), pw::moveTo(1, kit::design(m, kCloseUpCentre))));
  trolly->setVisible(true);
  trolly_rope->setVisible(true);
  runAction(pw::sequence(pw::delay(1), tool(4)));
  for (pw::Sprite* layer : {cycle_sprite, stearing_sprite, chain_sprite, tyres_disk})
    layer->setPosition(kit::design(m, 470, 316));
  puncture_tyre_1->setPosition(kit::design(m, 292, 202));
  puncture_tyre_2->setPosition(kit::design(m, 639, 202));
  seat_crack->setPosition(kit::design(m, 530, 382));
  chain_sprite->setImage("cycle-chain-2.png");
  chain_part_1->setOpacity(kChainMended);
  cycle_state = kChainRepaired;
}

void cycle_view::chainEnded() {
  for (int i = 0; i < 2; ++i) {
    pw::Sprite* part = i == 0 ? chain_part_1 : chain_part_2;
    if (part->opacity() != kit::kDragged) continue;
    kit::toolReturnInstant(m, part, kLinkHome[i], kLinkHint);
    part->setOpacity(kit::kReady);
  }
}

// ---- seat and cream

void cycle_view::seatBegan() {
  if (cycle_state != kSeatReady || seat_crack->opacity() != kit::kReady || !touches(seat_crack))
    return;
  m.pointer_hand->setVisible(false);
  kit::movePointerHand(m, kTubeHint);
  // The creams ride along at scale 0: they grow only when the tube reaches their crack.
  const kit::PopupPiece pieces[] = {
      {chain_popup, kCloseUpCentre},    {seat_popup, {523, 481}}, {popup_seat_crack_1, {600, 502}},
      {popup_seat_crack_2, {419, 388}}, {cream_1, {502, 508}, 0}, {cream_2, {338, 410}, 0},
      {cream_clock, {806, 188}, 0.8f},
  };
  kit::openPopup(m, pieces);
  cream_tube->runAction(
      pw::sequence(pw::delay(1), pw::spawn(pw::moveTo(1, kit::design(m, kTubeHome)),
                                           kit::fadeToMarker(1, kit::kReady, kOffMarkers))));
  kit::showPointerHandAfter(m, 2);
  // The close-up opens once: the crack never gets back to ready.
  seat_crack->runAction(pw::fadeTo(1, kit::kDragged));
  seat_crack->setOpacity(kSeatOpened);
}

void cycle_view::creamBegan() {
  takeForItsGo(cream_tube, {284, 416}, {450, 500});
}

void cycle_view::creamMoved() {
  const float u = kit::uniform(m);
  if (const CreamGo* reached = reachedPlace<CreamGo>(cream_tube, kCreamGoes)) {
    const CreamGo& go = *reached;
    const bool first = go.held == kit::kDragged;
    cream_tube->setPosition(kit::design(m, go.placed));
    std::vector<std::string> squeeze(5, "tube-2.png");
    squeeze.push_back("tube-1.png");
    cream_tube->runAction(pw::sequence(pw::spawn(pw::animate(std::move(squeeze), 0.2f),
                                                 pw::moveTo(1, kit::design(m, go.squeezeTo))),
                                       pw::spawn(pw::moveTo(1, kit::design(m, kTubeHome)),
                                                 kit::fadeToMarker(1, go.after, kOffMarkers))));
    pw::Sprite* cream = first ? cream_2 : cream_1;
    if (!first) {
      // The second crack starts the clock; when it has run, the seat is mended.
      cream_clock->runAction(pw::sequence(
          pw::delay(2),
          pw::spawn(pw::animate(pw::frameNames("clock-%d.png", 0, 12), 0.2f), tool(13), tool(12)),
          pw::delay(0.2f), tool(5)));
    }
    cream->runAction(pw::sequence(pw::spawn(pw::scaleTo(1, u), tool(9)), praise()));
    if (first) kit::showPointerHandAfter(m, 2);
    cream_tube->setOpacity(kApplying);
  }
}

void cycle_view::creamEnded() {
  backForItsGo(cream_tube, kTubeHome, kTubeHint);
}

// ---- oil

void cycle_view::oilBegan() {
  takeForItsGo(oil_bottle, {571, 204}, {220, 202});
}

void cycle_view::oilMoved() {
  if (const OilGo* reached = reachedPlace<OilGo>(oil_bottle, kOilGoes)) {
    const OilGo& go = *reached;
    const bool first = go.held == kit::kDragged;
    oil_bottle->setVisible(false);
    oil_bottle_use->setVisible(true);
    oil_bottle_use->runAction(pw::repeat(
        pw::sequence(pw::scaleTo(0.5f, 0.9f * m.scaleX), pw::scaleTo(0.5f, 1), pw::delay(0.1f)),
        2));
    // Two drops fall on the wheel; after the first wheel the drop waits over the second.
    auto drop = [&] {
      return pw::spawn(pw::moveTo(0.5f, kit::design(m, go.dropTo)), pw::fadeOut(0.5f), tool(10));
    };
    std::vector<pw::ActionPtr> drops;
    drops.push_back(kit::fadeToReady(0.5f));
    drops.push_back(drop());
    drops.push_back(pw::moveTo(0.1f, kit::design(m, go.dropBack)));
    drops.push_back(kit::fadeToReady(0.5f));
    drops.push_back(drop());
    if (first) drops.push_back(pw::moveTo(0.1f, kit::design(m, 297, 243)));
    oil_drop->runAction(pw::sequenceOf(std::move(drops)));
    oil_bottle_use->runAction(
        pw::sequence(pw::delay(3.1f), pw::hide(), pw::moveTo(0.1f, kit::design(m, 365, 316))));
    const uint8_t after = first ? kSecondReady : kDone;
    std::vector<pw::ActionPtr> back;
    back.push_back(pw::delay(3.1f));
    back.push_back(pw::show());
    back.push_back(pw::spawn(pw::moveTo(0.5f, kit::design(m, kBottleHome)),
                             kit::fadeToMarker(0.5f, after, kOffMarkers)));
    if (!first) {
      // Both wheels are oiled: the bottle leaves and the pump comes in.
      back.push_back(pw::moveTo(1, kit::design(m, 1200, 228)));
      back.push_back(tool(6));
    }
    oil_bottle->runAction(pw::sequenceOf(std::move(back)));
    if (first) kit::showPointerHandAfter(m, 3.6f);
    oil_bottle->setOpacity(kOiling);
  }
}

void cycle_view::oilEnded() {
  backForItsGo(oil_bottle, kBottleHome, kBottleHint);
}

// ---- pump and tyres

// The right tyre takes two strokes, then the pump moves to the left tyre for two more; the last
// stroke starts the second story. Each stroke waits for the fade that arms the next.
void cycle_view::pumpBegan() {
  pw::Sprite* hand = m.pointer_hand;
  // Taking the pump puts its pumping picture at the tyre, and the hand on its handle.
  auto takePump = [&](pw::Vec2 hint) {
    kit::effect("Button_Drop_Sound.mp3");
    hand->setRotation(100);
    kit::movePointerHand(m, hint);
    random_sound_cycle_view();
    pump_use->setVisible(true);
    pump->setVisible(false);
  };
  if (pump->opacity() == kit::kReady && touches(pump)) {
    takePump({776, 432});
    pump->setPosition(kit::design(m, 419, 168));
    pump_use->runAction(kit::fadeToMarker(0.5f, kit::kReady, kOffMarkers));
    pump->setOpacity(kit::kDragged);
  }
  if (pump_use->opacity() == kit::kReady && touches(pump_use)) {
    kit::effect("pumping_air.mp3");
    hand->setVisible(false);
    pump_use->runAction(pw::sequence(pumpStroke(), praise(), pw::fadeTo(0.5f, kit::kDragged)));
    puncture_tyre_2->runAction(halfInflate());
    kit::showPointerHandAfter(m, 1.1f);
    pump_use->setOpacity(kResting);
  }
  if (pump_use->opacity() == kit::kDragged && touches(pump_use)) {
    kit::effect("pumping_air.mp3");
    hand->setVisible(false);
    hand->setRotation(0);
    kit::movePointerHand(m, {347, 138});
    pump_use->runAction(pw::sequence(pumpStroke(), praise(), pw::hide(),
                                     pw::moveTo(0.1f, kit::design(m, 411, 230)), tool(7)));
    puncture_tyre_2->runAction(fullInflate());
    pump_use->setOpacity(kResting);
  }
  if (pump->opacity() == kSecondReady && touches(pump)) {
    takePump({426, 424});
    // Armed once the half second is over: a fade from 255 down to 254 would read 254 from its
    // first frame on.
    puncture_tyre_1->runAction(pw::sequence(
        pw::delay(0.5f), pw::callback([this] { puncture_tyre_1->setOpacity(kit::kDragged); })));
    pump->setOpacity(kSecondDragged);
  }
  if (puncture_tyre_1->opacity() == kit::kDragged && touches(pump_use)) {
    kit::effect("pumping_air.mp3");
    hand->setVisible(false);
    pump_use->runAction(pw::sequence(pumpStroke(), praise()));
    puncture_tyre_1->runAction(halfInflate());
    kit::showPointerHandAfter(m, 1);
    puncture_tyre_1->setOpacity(kResting);
    puncture_tyre_1->runAction(pw::fadeTo(1, kSecondReady));
  }
  if (puncture_tyre_1->opacity() == kSecondReady && touches(pump_use)) {
    kit::effect("pumping_air.mp3");
    hand->setVisible(false);
    pump_use->runAction(
        pw::sequence(pumpStroke(), praise(), pw::moveTo(1, kit::design(m, -200, 230)), tool(8)));
    puncture_tyre_1->runAction(fullInflate());
    puncture_tyre_1->setOpacity(kResting);
  }
}
