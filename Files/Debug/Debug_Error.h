// Runtime error reports: the report of an error in the running event (which event of which object,
// the call stack), its display, the last error, and the orderly end of the game after a fatal one.
#pragma once

#include <string>

struct SharedString;

void Error_ShowAction(const char* message, bool fatal);
void Error_Show(const char* message, bool fatal);
// Shows the "Code Error" dialog; true when the user chose Abort.
bool Error_Dialog(const char* message, bool allowIgnore);

// Switches read by the reports.
void Error_SetUnitTestMode(bool unitTest);     // "-headless": no dialog
void Error_SetShowErrors(bool show);           // off with "-noerrors"
bool Error_GetShowErrors();
void Error_SetAllErrorsFatal(bool allFatal);   // the game's options
// The shader whose compilation failed last; reports made outside any event name it.
void Error_SetShaderFailure(const char* name, bool fragment);

// What the window and input layers supply. Any of them may be null.
struct ErrorReportHooks {
    // Shows the dialog text; returns 1 for Abort and 0 for Ignore.
    int (*showDialog)(const char* text, bool allowIgnore);
    void (*leaveFullScreen)();
    void (*clearInput)();
};
void Error_SetHooks(const ErrorReportHooks& hooks);
// While a debugger is connected it shows the error instead of the dialog: the hook takes the text,
// waits until the debugger resumes and returns true; false when no debugger is connected.
void Error_SetDebuggerHook(bool (*takeError)(const char* text));

// The error-form record: the last dialog text and whether it allowed ignoring.
const std::string& Error_FormText();
bool Error_FormAllowsIgnore();

// The last reported text (null before any), read by error_last.
const char* Error_GetLast();
bool Error_Occurred();
void Error_ClearOccurred();
// error_occurred and error_last written by game code; the text is shared (one more reference).
void Error_SetOccurred(bool occurred);
void Error_SetLast(SharedString* text);
// While set every later report is ignored; a relaunch clears it.
bool Error_FatalShown();
void Error_ClearFatalShown();
// Back to the start: no last error, the default switches, no hooks.
void Error_Reset();
