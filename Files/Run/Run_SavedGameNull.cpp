/*
 * Answers the frame step's restore call with false, changing no running state.
 */
#include "Files/Run/Run_SavedGame.h"

bool Game_ProcessQueuedLoad() { return false; }
