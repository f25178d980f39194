// The highscore table's start-up and saving. The highscore built-ins are not offered: the null
// implementation (Run_ScoreNull.cpp) keeps no table, so there is nothing to set up or save.
#pragma once

void HighScore_Init();
void HighScore_Save();  // when the table changed
