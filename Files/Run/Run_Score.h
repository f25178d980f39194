// The highscore table: the ten best scores with a name each, kept between runs in "hiscore.dat"
// of the save area. It is reset at start-up, read when the highscore built-ins are registered
// and written back at shutdown when it changed.
#pragma once

#include <cstdint>

constexpr int32_t kHighScoreCount = 10;

// Every place (the empty-place name, 0), as highscore_clear.
void HighScore_Init();
void HighScore_Clear();
// Place 1 to 10 gets its own copy of the name (an absent name gives an empty text) and the score.
void HighScore_SetEntry(int32_t place, const char* name, int32_t score);
// The new entry goes before the first place with a lower score; nothing when there is none.
void HighScore_Add(const char* name, int32_t score);
// Place 1 to 10; 0 and an empty name for any other place.
int32_t HighScore_GetValue(int32_t place);
const char* HighScore_GetName(int32_t place);
// highscore_set_strings: the name later clears give to empty places ("<nobody>" at first).
void HighScore_SetNobody(const char* name);
bool HighScore_Changed();
// The place (0 to 9) of the entry added last, -1 before any.
int32_t HighScore_LastPlace();
// "hiscore.dat" of the save area.
void HighScore_Load();
void HighScore_Save();  // when the table changed
// A file of the save area by name: a missing or damaged file leaves the table as it is (entries
// read before the damage are kept).
void HighScore_ReadFile(const char* name);
void HighScore_WriteFile(const char* name);
// Back to the start of a run (tests).
void HighScore_Reset();
