// The game's global state: what screens and levels hand to each other. All zero at load.
#pragma once

#include "engine/core/math.h"
#include "engine/storage/settings.h"

// Window size in pixels at launch, before the design resolution was set.
extern pw::Size ResolutionSize;
// The physical window height in pixels (banner fit and icon-ad placement divide by it).
extern float Device_Resosultion_Height;
// Slot k is the settings store handle for the unlock flag of level k ("level2" for k = 2...).
extern pw::Settings* Level_[8];
// The level finished last (1 to 6); picks what the loading screen opens.
extern int next_level;
// 1 while an exit confirmation popup is open.
extern int open_check;
// Design position of the current screen's icon ad.
extern float StoreiconadX;
extern float StoreiconadY;

// Every global above back at its start value (a new launch in the same process).
void resetGlobals();
