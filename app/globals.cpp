/*
 * Gives the globals that screens share their single storage.
 */
#include "app/globals.h"

pw::Size ResolutionSize;
float Device_Resosultion_Height = 0;
pw::Settings* Level_[8] = {};
int next_level = 0;
int open_check = 0;
float StoreiconadX = 0;
float StoreiconadY = 0;
