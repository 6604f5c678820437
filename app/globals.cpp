#include "app/globals.h"

pw::Size ResolutionSize;
float Device_Resosultion_Height = 0;
pw::Settings* Level_[8] = {};
int next_level = 0;
int open_check = 0;
float StoreiconadX = 0;
float StoreiconadY = 0;

void resetGlobals() {
  ResolutionSize = pw::Size();
  Device_Resosultion_Height = 0;
  for (auto*& slot : Level_) slot = nullptr;
  next_level = 0;
  open_check = 0;
  StoreiconadX = StoreiconadY = 0;
}
