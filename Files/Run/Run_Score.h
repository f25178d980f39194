// The highscore table. Stand-in: the start-up and shutdown calls with the least body until the
// highscore module is built.
#pragma once

void HighScore_Init();
void HighScore_Save();  // when the table changed
