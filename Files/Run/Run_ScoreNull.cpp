/*
 * Lets highscore reset and save be called with no effect: no table, no file.
 */
#include "Files/Run/Run_Score.h"

void HighScore_Init() {}
void HighScore_Save() {}
