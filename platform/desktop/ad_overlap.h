// The check that no ad covers a control: every rectangle the ad stand-in shows over the game (the
// top or bottom banner, the rectangle banner, the icon ad) against every touchable control and
// meter of the running scene. On a phone these ads are views over the game that take the touches
// on them, so a button under one cannot be pressed, and a meter under one cannot be seen.
//
// A control is a node that is drawn (it and its parents visible, not transparent) and not a
// backdrop (half the screen or more), and is one of: a button widget, a progress bar, a sprite
// whose picture is a button or a meter ("...btn...", "...button...", "progress..."), a level
// icon of level selection ("level-screen-..." skeletons), or a piece of the parental gate. While
// the exit popup or the parental gate is up only its own controls count: they take every touch.
// A control counts once it is in its place: where it was at the check before (a button sliding
// in may pass under an ad on its way; one that pulses in place stays where it is). The
// full-window pages (interstitial, more apps) and the alert box are not counted: they are meant
// to cover the game while they are up. Nor is the loading screen's bar
// ("progress-...-loading"), which only shows how far the loading has come and takes no touch.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace desktop {

class AdStandin;

struct AdOverlap {
  std::string ad;              // "top banner", "rectangle banner", "icon ad"...
  std::string control;         // what it covers: its picture (or kind) and the scene's class
  pw::Rect adBox, controlBox;  // design points
};

// The ad rectangles on screen now, in design points (origin bottom left).
std::vector<std::pair<std::string, pw::Rect>> adRectangles(const AdStandin& ads);
// Checks the running scene frame after frame.
class AdOverlapWatch {
 public:
  // Every control of the running scene, in its place, that an ad rectangle overlaps by more than
  // half a design point each way (boxes that only touch, or meet within the pixel rounding, do
  // not count).
  std::vector<AdOverlap> check(const AdStandin& ads);

 private:
  std::map<const void*, pw::Vec2> lastCentres_;  // the controls of the check before
};
// One line for a fault report.
std::string describe(const AdOverlap& o);

}  // namespace desktop
