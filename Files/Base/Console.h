// Console log output: every message of the engine goes through one of these.
#pragma once

#include <cstdarg>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    // Kept for the interface's shape; nothing calls it.
    virtual bool Query(int, int) { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Writes to standard output and, when asked on the command line, appends to a log file.
// debugLog selects the "-debugoutput" file; clear selects the "-output" file.
struct TConsole final : tagIConsole {
    constexpr explicit TConsole(bool debugLog) : m_debugLog(debugLog) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputV(const char* format, va_list args);

private:
    bool m_debugLog;
};

// Swallows everything.
struct DummyConsole final : tagIConsole {
    void Output(const char*, ...) override {}
};

// The three consoles. The start-up console is silent until "-debugoutput" turns it on.
tagIConsole& Console_Main();
tagIConsole& Console_Second();
tagIConsole& Console_StartUp();

// Settings taken from the command line and the data file.
void Console_SetHeadless(bool headless);
void Console_SetOutputFile(const char* path);       // "-output"; null turns it off
void Console_SetDebugOutputFile(const char* path);  // "-debugoutput"; also turns the start-up console on
bool Console_IsHeadless();
// While set, the text of every console message is also handed here (the remote debugger's log).
void Console_SetDebuggerCopy(void (*copy)(const char* text));
// Back to the start: no files, not headless, the start-up console silent.
void Console_Reset();
