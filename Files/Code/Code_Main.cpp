/*
 * Holds the state of running scripts: how errors end, and the chain of trace frames that the
 * call-stack function turns into an array. Script_Error either records a caught error, sends a
 * child game back or ends the process, depending on two flags set beforehand. A growing text
 * buffer that collects formatted output is kept here too.
 */
#include "Files/Code/Code_Main.h"
#include "Platform/ModuleState.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Text.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Code/Code_Pending.h"
#include "Platform/MemoryManager.h"

bool g_scriptErrorPending = false;
// The innermost frame; previous leads outwards to the callers.
TraceFrame* g_traceHead = nullptr;

namespace {

struct ErrorFlags {
    bool catchErrors = false;
    bool childGame = false;
};
ErrorFlags g_errorFlags;

constexpr int kScriptErrorText = 1024;
constexpr int32_t kErrStreamCapacity = 102400;
constexpr int kErrStreamScratch = 16384;

}  // namespace

void Script_SetCatchErrors(bool catchErrors) { g_errorFlags.catchErrors = catchErrors; }
bool Script_CatchErrors() { return g_errorFlags.catchErrors; }
void Script_SetChildGame(bool childGame) { g_errorFlags.childGame = childGame; }
bool Script_IsChildGame() { return g_errorFlags.childGame; }

void Script_ResetErrorState() {
    g_errorFlags = ErrorFlags{};
    g_scriptErrorPending = false;
    // The frames are only unlinked, not freed.
    g_traceHead = nullptr;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelCode, Script_ResetErrorState);
}  // namespace

void Script_Error(const char* format, ...) {
    // A caught error drops its message unformatted. Here and in a child game the function returns,
    // so callers must be able to go on after it.
    if (g_errorFlags.catchErrors) {
        g_scriptErrorPending = true;
        return;
    }
    char text[kScriptErrorText];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);

    Error_ShowAction(text, true);

    if (g_errorFlags.childGame) {
        // Back to the game that started this one once the frame is over.
        Run_SetPendingRoom(kPendingRoomEnd);
        return;
    }
    // exit, not _exit: the logs are flushed by their exit handlers.
    fflush(stdout);
    exit(1);
}

// ---------------------------------------------------------------------------------------------

TErrStreamConsole::TErrStreamConsole()
    : m_capacity(kErrStreamCapacity), m_text(static_cast<char*>(Code_Alloc(uint32_t(kErrStreamCapacity)))) {
    // Output finds the end with strlen, so the buffer needs a terminator from the start.
    m_text[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole() { Mem_Free(m_text); }

void TErrStreamConsole::Output(const char* format, ...) {
    char scratch[kErrStreamScratch];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(scratch, sizeof scratch, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the full length wanted, even when it cut the text; one call adds at most
    // 16383 characters.
    int32_t added = n < kErrStreamScratch ? n : kErrStreamScratch - 1;
    int32_t length = int32_t(strlen(m_text));
    // At length 102000, adding 500 reaches the first capacity of 102400, which grows to 103924.
    // Growing by the added length plus 1024 makes one step enough.
    if (length + added + 2 >= m_capacity) {
        m_capacity += added + 1024;
        m_text = static_cast<char*>(Code_Realloc(m_text, uint32_t(m_capacity)));
    }
    // The extra byte copies the terminator.
    memcpy(m_text + length, scratch, size_t(added) + 1);
}

// ---------------------------------------------------------------------------------------------

void F_DebugGetCallstack(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // The chain is walked twice: once to size the row, once to fill it.
    int32_t frames = 0;
    for (TraceFrame* f = g_traceHead; f; f = f->previous) ++frames;

    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
    ValueArray* array = result->arr;
    array->rows = static_cast<ArrayRow*>(Code_AllocClear(sizeof(ArrayRow)));
    array->rowCount = 1;
    ArrayRow& row = array->rows[0];
    // Three frames give four items, the last being the number 0.
    row.length = frames + 1;
    row.items = static_cast<ScriptValue*>(Code_AllocClear(uint32_t(frames + 1) * sizeof(ScriptValue)));

    TextBuffer text{};
    int32_t k = 0;
    for (TraceFrame* f = g_traceHead; f; f = f->previous, ++k) {
        // Only the length is reset, so one buffer serves all frames.
        text.length = 0;
        TextBuffer_AppendString(&text, f->name ? f->name : "");
        if (f->line >= 0) {
            TextBuffer_AppendString(&text, ":");
            TextBuffer_AppendInt(&text, f->line + 1);
        }
        Value_SetString(&row.items[k], text.text ? text.text : "");
    }
    TextBuffer_Free(&text);
    Value_MakeReal(&row.items[frames], 0.0);
}
