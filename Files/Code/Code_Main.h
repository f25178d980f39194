// The execution core's error path: trace frames of running code, Script_Error, the error-stream
// console in which reports are assembled, and the call-stack built-in.
#pragma once

#include <cstdint>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Value.h"

// One frame of the trace chain. Compiled functions keep one in their own stack frame.
struct TraceFrame {
    TraceFrame* previous;
    const char* name;  // trace name; a built-in's record starts with its name
    int32_t line;      // line of the running statement, -1 for frames without lines
};

// The head of the chain (read through TraceFrame_Head); every compiled function pushes and pops
// a frame, so the two are inline.
extern TraceFrame* g_traceHead;
inline TraceFrame* TraceFrame_Head() { return g_traceHead; }
// The head's own address, for the compiled module's link record.
inline TraceFrame** TraceFrame_HeadSlot() { return &g_traceHead; }
inline void TraceFrame_Push(TraceFrame* frame, const char* name, int32_t line = 0) {
    frame->name = name;
    frame->line = line;
    frame->previous = g_traceHead;
    g_traceHead = frame;
}
// Makes the frame's previous frame the head again.
inline void TraceFrame_Pop(TraceFrame* frame) { g_traceHead = frame->previous; }

// Keeps a trace frame on the chain for the lifetime of a compiled function's scope, so that every
// exit pops it.
class CTraceScope {
public:
    explicit CTraceScope(const char* name) { TraceFrame_Push(&m_frame, name, 0); }
    ~CTraceScope() { TraceFrame_Pop(&m_frame); }
    CTraceScope(const CTraceScope&) = delete;
    CTraceScope& operator=(const CTraceScope&) = delete;
    void SetLine(int32_t line) { m_frame.line = line; }
    TraceFrame* Frame() { return &m_frame; }

private:
    TraceFrame m_frame{};
};

// The runtime error of script code: shows the report and ends the process with exit code 1 (or
// ends the game in a child game). While errors are caught it only marks an error as pending.
void Script_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Error flags.
void Script_SetCatchErrors(bool catchErrors);  // set by the debugger while it evaluates
bool Script_CatchErrors();
extern bool g_scriptErrorPending;  // read and cleared through the two below
inline bool Script_ErrorPending() { return g_scriptErrorPending; }
inline void Script_ClearErrorPending() { g_scriptErrorPending = false; }
void Script_SetChildGame(bool childGame);  // this game returns to the game that started it
// Back to the start: errors not caught, none pending, not a child game, no trace frames.
void Script_ResetErrorState();
bool Script_IsChildGame();

// Collects text; reports are assembled in it.
struct TErrStreamConsole final : tagIConsole {
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* Text() const { return m_text; }

private:
    int32_t m_capacity;
    char* m_text;
};

// debug_get_callstack(): an array of "name:line" texts from the innermost frame outwards, then 0.
void F_DebugGetCallstack(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
