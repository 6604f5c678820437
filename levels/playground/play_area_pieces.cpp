// The piece protocol every part of the three builds follows: a touch picks up the ready pieces
// under it (kReady -> kDragged), a move drags them and tests their place, a release sends them
// home (kReturning until they are ready again). The table holds every piece in touch order.
#include "engine/audio/audio.h"
#include "levels/playground/play_area_view.h"

namespace {

using V = pw::Vec2;
using Row = play_area_view::PieceRow;
using Test = play_area_view::Test;
using At = play_area_view::SparkleAt;
using Gate = play_area_view::Gate;
constexpr int kKeep = play_area_view::kKeepZ;

// The third value stays apart from the design position, so a spot can be moved down in pixels
// without changing its x and y.
constexpr play_area_view::Spot low(float x, float y, float px) {
  return {{x, y}, px};
}
// The duration has to stay above 0 when the result serves as a release hint, because releasePieces
// takes 0 to mean that the row's ordinary hint is to be used.
constexpr play_area_view::Hint hint(play_area_view::Spot from, play_area_view::Spot to,
                                    float seconds = 1) {
  return {from, to, seconds};
}
// Adds a third spot and sets the last flag, with the duration fixed at 1. In the table it serves
// only as a release hint, for slide pieces 7, 8, 9 and 12.
constexpr play_area_view::Hint loop(play_area_view::Spot from, play_area_view::Spot to,
                                    play_area_view::Spot back) {
  return {from, to, 1, back, true};
}
// No release hint of its own: the piece's hint is restarted.
constexpr play_area_view::Hint kSame{{}, {}, 0};

// A piece dropped with its box over its outline (meets) or holding its test points.
constexpr Row meets(play_area_view::PieceId id, play_area_view::Spot waiting, V pick, int z,
                    play_area_view::Hint h, V target, play_area_view::Hint release = kSame) {
  // The point list is empty and its count 0, since onTarget compares boxes for these rows. The id
  // must be one for which pieceOutline returns a sprite: onTarget uses that result without a null
  // check.
  return {id, waiting, pick,        z, h,          release, true, target, Test::kMeetsOutline,
          {}, 0,       At::kTarget, 0, Gate::kNone};
}
constexpr Row holds(play_area_view::PieceId id, Test test, play_area_view::Spot waiting, V pick,
                    int z, play_area_view::Hint h, V target, std::array<V, 3> points, int count,
                    play_area_view::Hint release = kSame) {
  // count must equal the number of points filled in. The array has room for three and the rest are
  // zero, so a count of 3 with two points given would also test the design origin, and
  // kContainsAll would then demand it inside the box.
  return {id,     waiting, pick,   z,     h,           release, true,
          target, test,    points, count, At::kTarget, 0,       Gate::kNone};
}

constexpr Test kAny = Test::kContainsAny, kAll = Test::kContainsAll;

// The slide's pieces 4 to 9 wait, and their hints start, 60 pixels lower.
constexpr play_area_view::Spot kSlideLow = low(263, 369, 60), kSlideHintLow = low(169, 385, 60);

std::array<Row, play_area_view::kPieceCount> makeRows() {
  using P = play_area_view;
  const P::Spot swingHome{{170, 340}}, slideHome{{263, 369}}, tentHome{{158, 385}};
  const V handStart{112, 386};
  std::array<Row, P::kPieceCount> r = {
      // the swing: pieces 1 to 8
      meets(P::PieceId(0), swingHome, {306, 386}, kKeep, hint({handStart}, {{306, 386}}, 0.5f),
            {364, 356}),
      meets(P::PieceId(1), swingHome, {807, 386}, 2, hint({handStart}, {{807, 386}}), {867, 356}),
      meets(P::PieceId(2), swingHome, {778, 405}, 2, hint({handStart}, {{778, 405}}), {839, 388}),
      meets(P::PieceId(3), swingHome, {338, 301}, 1, hint({handStart}, {{338, 301}}), {392, 387}),
      holds(P::PieceId(4), kAny, {{568, 42}}, {401, 670}, 2, hint({{264, 69}}, {{401, 670}}),
            {617, 625}, {V{521, 660}, V{709, 657}}, 2),
      meets(P::PieceId(5), swingHome, {473, 444}, 2, hint({handStart}, {{473, 444}}), {531, 436}),
      meets(P::PieceId(6), swingHome, {648, 444}, 2, hint({handStart}, {{648, 444}}), {704, 438}),
      holds(P::PieceId(7), kAny, {{232, 172}}, {558, 261}, 2, hint({{91, 192}}, {{558, 261}}),
            {618, 242}, {V{686, 253}, V{678, 228}}, 2),
      // the slide: pieces 1 to 12
      holds(P::kSlidePart1, kAll, slideHome, {756, 468}, kKeep, hint({{259, 381}}, {{777, 408}}),
            {778, 400}, {V{806, 484}, V{851, 328}}, 2),
      holds(P::PieceId(P::kSlidePart1 + 1), kAll, slideHome, {697, 471}, 2,
            hint({{259, 381}}, {{697, 471}}), {717, 412}, {V{756, 472}, V{796, 291}}, 2),
      holds(P::PieceId(P::kSlidePart1 + 2), kAll, kSlideLow, {619, 591}, kKeep,
            hint(low(148, 391, 60), {{619, 591}}), {691, 573}, {V{673, 577}, V{716, 565}}, 2),
      meets(P::PieceId(P::kSlidePart1 + 3), kSlideLow, {661, 554}, kKeep,
            hint(kSlideHintLow, {{661, 554}}), {740, 544}),
      meets(P::PieceId(P::kSlidePart1 + 4), kSlideLow, {687, 500}, kKeep,
            hint(kSlideHintLow, {{687, 500}}), {770, 489}),
      meets(P::PieceId(P::kSlidePart1 + 5), kSlideLow, {708, 445}, kKeep,
            hint(kSlideHintLow, {{708, 445}}), {798, 430}),
      meets(P::PieceId(P::kSlidePart1 + 6), kSlideLow, {722, 386}, kKeep,
            hint(kSlideHintLow, {{722, 386}}), {813, 368},
            loop(kSlideHintLow, low(722, 386, 60), {{169, 385}})),
      meets(P::PieceId(P::kSlidePart1 + 7), kSlideLow, {740, 321}, kKeep,
            hint(kSlideHintLow, {{740, 321}}), {822, 301},
            loop(kSlideHintLow, low(740, 321, 60), {{169, 385}})),
      meets(P::PieceId(P::kSlidePart1 + 8), kSlideLow, {746, 252}, kKeep,
            hint(kSlideHintLow, {{746, 252}}), {825, 235},
            loop(kSlideHintLow, low(746, 252, 60), {{169, 385}})),
      holds(P::PieceId(P::kSlidePart1 + 9), kAny, slideHome, {512, 559}, kKeep,
            hint({{129, 410}}, {{512, 559}}), {612, 496}, {V{676, 536}, V{620, 475}}, 2),
      holds(P::PieceId(P::kSlidePart1 + 10), kAny, slideHome, {455, 398}, kKeep,
            hint({{149, 432}}, {{455, 398}}), {539, 330}, {V{612, 415}, V{579, 271}}, 2),
      holds(P::kSlidePart12, kAny, slideHome, {400, 184}, kKeep, hint({{116, 404}}, {{400, 184}}),
            {431, 174}, {V{559, 190}, V{515, 128}, V{445, 87}}, 3,
            loop({{149, 432}}, {{400, 184}}, {{116, 404}})),
      // the nails: the hand's fingertip on the nail, then on its hole, where a finger lets it
      // land
      holds(P::kNail1, kAny, {{813, 54}}, {545, 445}, kKeep, hint({P::kNailHint}, {{545, 445}}),
            {633, 416}, {V{622, 415}, V{627, 410}}, 2),
      holds(P::kNail2, kAny, {{813, 54}}, {494, 234}, kKeep, hint({P::kNailHint}, {{494, 234}}),
            {583, 204}, {V{577, 201}, V{568, 205}}, 2),
      // the tent: pieces 1 to 6, the pillow and the tree
      holds(P::kTentPart1, kAny, low(218, 367, 50), {441, 193}, kKeep,
            hint({{96, 402}}, {{441, 193}}), {513, 186}, {V{596, 160}, V{559, 175}}, 2,
            hint(low(96, 402, 50), {{441, 193}})),
      holds(P::PieceId(P::kTentPart1 + 1), kAny, tentHome, {482, 369}, kKeep,
            hint({{48, 414}}, {{482, 369}}), {513, 411}, {V{570, 331}, V{502, 370}}, 2),
      holds(P::PieceId(P::kTentPart1 + 2), kAny, tentHome, {445, 423}, 2,
            hint({{68, 439}}, {{445, 423}}), {513, 363}, {V{612, 481}, V{650, 390}}, 2),
      holds(P::PieceId(P::kTentPart1 + 3), kAny, tentHome, {454, 657}, P::kZOfTentPart3,
            hint({{63, 417}}, {{454, 657}}), {513, 546}, {V{634, 588}, V{624, 514}}, 2),
      holds(P::PieceId(P::kTentPart1 + 4), kAny, tentHome, {436, 386}, 3,
            hint({{68, 439}}, {{436, 386}}), {513, 253}, {V{606, 291}, V{549, 355}}, 2),
      holds(P::kTentPart6, kAny, low(158, 385, 100), {444, 414}, 3, hint({{83, 406}}, {{444, 414}}),
            {513, 412}, {V{537, 411}, V{512, 400}}, 2, hint(low(83, 406, 100), {{444, 414}})),
      holds(P::kPillow, kAny, {{173, 94}}, {475, 210}, 3, hint({{143, 133}}, {{475, 210}}),
            {502, 202}, {V{573, 224}, V{514, 188}}, 2),
      holds(P::kTree, kAny, {{351, 70}}, {475, 210}, 3, hint({{264, 181}}, {{475, 210}}), {},
            {V{573, 224}, V{514, 188}}, 2),
  };
  r[P::kNail2].sparkle = At::kWhereDropped;
  r[P::kNail2].gate = Gate::kSecondNail;
  r[P::kPillow].sparkleDelay = 0.5f;
  r[P::kTree].hasTarget = false;
  r[P::kTree].sparkle = At::kTentDog;
  r[P::kTree].sparkleDelay = 2;
  return r;
}

}  // namespace

const std::array<play_area_view::PieceRow, play_area_view::kPieceCount>&
play_area_view::pieceRows() {
  // Built on the first call and shared from then on, so the pick, drag and release loops walk the
  // same table in the same order.
  static const std::array<PieceRow, kPieceCount> rows = makeRows();
  return rows;
}

// The tests climb through the id ranges, each relying on the earlier ones having returned.
// Reordering them or the ids would index the wrong array. An id of kSlidePart1 + 2 gives
// slide_parts[2], and whatever is left at the end is taken as the tree.
pw::Node* play_area_view::pieceNode(PieceId id) const {
  if (id <= kSwingPart8) return swing_parts[id - kSwingPart1];
  if (id <= kSlidePart12) return slide_parts[id - kSlidePart1];
  if (id == kNail1) return nail_1;
  if (id == kNail2) return nail_2;
  if (id <= kTentPart6) return tent_parts[id - kTentPart1];
  if (id == kPillow) return pillow;
  return tree_skeleton;
}

// Both ends of the slide and tent ranges are tested because the nails lie between them and have no
// outline. Nails, pillow and tree give null, which placePiece checks for.
pw::Sprite* play_area_view::pieceOutline(PieceId id) const {
  if (id <= kSwingPart8) return swing_outlines[id - kSwingPart1];
  if (id >= kSlidePart1 && id <= kSlidePart12) return slide_outlines[id - kSlidePart1];
  if (id >= kTentPart1 && id <= kTentPart6) return tent_outlines[id - kTentPart1];
  return nullptr;
}

// The loop does not stop at the first hit, so one touch can take up several overlapping ready
// pieces. The weld and hammer steps run on every call, whether or not a piece was taken.
void play_area_view::pickPieces() {
  for (const PieceRow& row : pieceRows()) {
    pw::Node* piece = pieceNode(row.id);
    if (piece->opacity() != kit::kReady || !touches(piece)) continue;
    // The second nail cannot be taken until hammer_count is exactly 4; at 3 the touch passes over
    // it.
    if (row.gate == Gate::kSecondNail && hammer_count != 4) continue;
    kit::effect("Button_Drop_Sound.mp3");
    handAt({row.pick}, true);
    // A piece is ready while it still comes in: taken up, it stops coming, so that where the
    // finger places it is where it stays.
    piece->stopAllActions();
    // kZOfTentPart3 is a marker, not a depth: the piece takes whatever order the third tent part
    // has at this moment. kKeepZ leaves the order alone, and other values are set directly.
    if (row.pickZ == kZOfTentPart3)
      piece->setLocalZOrder(tent_parts[2]->localZOrder());
    else if (row.pickZ != kKeepZ)
      piece->setLocalZOrder(row.pickZ);
    // Opacity carries the piece's state, so this comes after the actions are stopped. A fade still
    // running would overwrite the value and dragPieces would no longer recognise the piece.
    piece->setOpacity(kit::kDragged);
  }
  weldBegan();
  hammerStrokes();
}

void play_area_view::dragPieces() {
  for (const PieceRow& row : pieceRows()) {
    pw::Node* piece = pieceNode(row.id);
    if (piece->opacity() != kit::kDragged) continue;
    // The piece moves before the test, so onTarget sees its box at the current finger position and
    // not at the one before.
    piece->setPosition(m.touch_point);
    if (onTarget(row, piece)) placePiece(row, piece);
  }
  weldMoved();
}

void play_area_view::releasePieces() {
  for (const PieceRow& row : pieceRows()) {
    pw::Node* piece = pieceNode(row.id);
    if (piece->opacity() != kit::kDragged) continue;
    // Picking up already stopped earlier actions, so this ends those begun on a nail during the
    // drag, before the return starts.
    if (row.id == kNail1 || row.id == kNail2) piece->stopAllActions();
    // Swing piece 1 has no release hint, so its seconds are 0 and its 0.5 second hint runs again.
    // Slide piece 7 has one lasting 1 second, and that is used instead.
    const Hint& h = row.release.seconds > 0 ? row.release : row.hint;
    kit::toolReturnEased(m, piece, designOf(row.waiting), designOf(h.from),
                         {.seconds = 0.5f, .returning = kReturning});
    handAt(h.from, true);
    runHint(h);
  }
  weldEnded();
}

// Points are converted from design coordinates before being compared with the box. With two points
// and one inside, kContainsAll fails (1 is not 2) while kContainsAny passes (1 is above 0).
bool play_area_view::onTarget(const PieceRow& row, const pw::Node* piece) const {
  const pw::Rect box = piece->boundingBox();
  // Overlap of the two bounding rectangles is enough, so the piece is accepted before it lines up
  // with its outline; placePiece then snaps it into position.
  if (row.test == Test::kMeetsOutline)
    return box.intersectsRect(pieceOutline(row.id)->boundingBox());
  int inside = 0;
  for (int i = 0; i < row.pointCount; ++i)
    if (box.containsPoint(kit::design(m, row.points[i]))) ++inside;
  return row.test == Test::kContainsAll ? inside == row.pointCount : inside > 0;
}

// The steps every placement shares, then the build's own.
void play_area_view::placePiece(const PieceRow& row, pw::Node* piece) {
  // The sparkle's place is worked out before the piece snaps to its target, or the second nail's
  // drop position would be lost. Node positions are divided by the layer's scale to match the
  // design coordinates of row.target: at a scaleX of 1.5, an x of 900 becomes 600.
  pw::Vec2 at = row.target;
  if (row.sparkle == SparkleAt::kWhereDropped)
    at = {piece->positionX() / m.scaleX, piece->positionY() / m.scaleY};
  else if (row.sparkle == SparkleAt::kTentDog)
    at = {tent_dog->positionX() / m.scaleX, tent_dog->positionY() / m.scaleY};
  addSparkle(at, row.sparkleDelay);
  // Both were raised to 3 when picked up, and go back down to 0 once placed.
  if (row.id == kPillow || row.id == kTree) piece->setLocalZOrder(0);
  kit::effect("coloring_selected.mp3");
  random_sound_play_view();
  hideHand();
  if (pw::Sprite* outline = pieceOutline(row.id)) outline->setVisible(false);
  if (row.hasTarget) piece->setPosition(kit::design(m, row.target));

  // This ladder depends on the id order in the same way as pieceNode. Swing, slide and tent steps
  // receive numbers counted from 1, so kSlidePart1 + 2 calls slidePlaced(3), while nailPlaced
  // receives the id itself. The piece has already snapped when these run.
  if (row.id <= kSwingPart8)
    swingPlaced(row.id - kSwingPart1 + 1);
  else if (row.id <= kSlidePart12)
    slidePlaced(row.id - kSlidePart1 + 1);
  else if (row.id <= kNail2)
    nailPlaced(row.id);
  else if (row.id <= kTentPart6)
    tentPlaced(row.id - kTentPart1 + 1);
  else if (row.id == kPillow)
    pillowPlaced();
  else
    treePlaced();
}
