// --check-assets: makes every scene class the game has, one after another, and runs each for a
// while headless, so that every picture, sound, skeleton, particle effect and font its creation
// and its first seconds name is loaded; then lists every problem the asset layer recorded.
#pragma once

namespace desktop {

// Returns the exit status: 0 when no file had a problem, 1 otherwise.
int checkAssets();

}  // namespace desktop
