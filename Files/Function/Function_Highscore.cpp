// The highscore built-ins of the interaction group: the table of ten places kept by the runner,
// and its drawing. The table is never shown in a window of its own on this platform.
#include <cstdio>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Code/Code_Value.h"
#include "Files/Font/Font_Text.h"
#include "Files/Function/Function_Interaction_Builtins.h"
#include "Files/IO/IO_Main.h"
#include "Files/Run/Run_Score.h"

// Script calls work on a score table kept behind the HighScore_ functions: some handlers add or
// clear entries, others read a place's name or value, and the drawing walks the places in order.
// Places count from 1 to kHighScoreCount. The handler asked to show the table only clears the
// input.
void F_HighscoreShow(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { IO_Clear(); }

// Only the second argument is read, as the name for places nobody holds.
void F_HighscoreSetStrings(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    HighScore_SetNobody(Arg_String(args, 1));
}

void F_HighscoreClear(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { HighScore_Clear(); }

void F_HighscoreAdd(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    HighScore_Add(Arg_String(args, 0), Arg_Int32(args, 1));
}

void F_HighscoreAddCurrent(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    HighScore_Add("DEFAULT", int32_t(Run_GetScore()));
    IO_Clear();
}

void F_HighscoreValue(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, HighScore_GetValue(Arg_Int32(args, 0)));
}

void F_HighscoreName(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeString(result, HighScore_GetName(Arg_Int32(args, 0)));
}

void F_DrawHighscore(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t x1 = Arg_Int32(args, 0), y1 = Arg_Int32(args, 1);
    const int32_t x2 = Arg_Int32(args, 2), y2 = Arg_Int32(args, 3);
    // Whole-number spacing: with ten places, y1 = 0 and y2 = 205 give 20, so the last row starts
    // at 180. A y2 above y1 makes the step negative and the rows climb.
    const int32_t step = (y2 - y1) / kHighScoreCount;
    int32_t y = y1;
    for (int32_t place = 1; place <= kHighScoreCount; ++place, y += step) {
        Text_Draw(float(x1), float(y), HighScore_GetName(place), -1, -1);
        char score[16];
        snprintf(score, sizeof score, "%d", HighScore_GetValue(place));
        // Subtracting the text's width makes each score end at x2.
        Text_Draw(float(x2 - Text_Width(score, -1, -1)), float(y), score, -1, -1);
    }
}
