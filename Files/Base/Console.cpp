/*
 * Formats engine messages and sends them to standard output, a log file and an optional debugger
 * callback. The console objects share one set of settings, and m_debugLog picks which of the two
 * log paths a console writes to. The start-up console is switched between a silent and a live
 * object, depending on whether a debug output file is set.
 */
#include "Files/Base/Console.h"
#include "Platform/ModuleState.h"

#include <cstdio>
#include <string>

#include "Files/Base/Common.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int kLogTextSize = 4096;

struct ConsoleSettings {
    bool headless = false;
    std::string outputFile;
    std::string debugOutputFile;
};

// Being built on first use, the settings are ready even for a message sent during static
// initialisation.
ConsoleSettings& Settings() {
    static ConsoleSettings s;
    return s;
}

TConsole g_mainConsole(true);
TConsole g_secondConsole(false);
TConsole g_startUpLive(false);
DummyConsole g_startUpSilent;
tagIConsole* g_startUp = &g_startUpSilent;
void (*g_debuggerCopy)(const char* text) = nullptr;

void AppendToFile(const std::string& path, const char* text, size_t length) {
    if (path.empty()) return;
    // Opened and closed for every message so the log survives a crash.
    FILE* f = fopen(path.c_str(), "a+");
    if (!f) return;
    fwrite(text, 1, length, f);
    fclose(f);
}

// New-format games: CR LF or LF CR pairs become LF, a last unpaired character is dropped,
// then one line break is written.
void WriteNewFormatLine(const char* text, size_t length) {
    std::string out;
    out.reserve(length + 1);
    size_t i = 0;
    while (i < length) {
        char c = text[i];
        // A pair is consumed as a whole, so "a\r\nb\n" comes out as "a\nb\n". A text that ends in
        // a pair gets two line breaks, one from the pair and one from the end.
        if (i + 1 < length && ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r'))) {
            out.push_back('\n');
            i += 2;
            continue;
        }
        if (i + 1 == length) break;
        out.push_back(c);
        ++i;
    }
    out.push_back('\n');
    fwrite(out.data(), 1, out.size(), stdout);
}

// The memory manager lies beneath the consoles: its messages reach the main console through the
// output installed here as the process starts, before any block is handed out.
void MemoryMessage(const char* text) { Console_Main().Output("%s", text); }
[[maybe_unused]] const bool g_memoryMessagesInstalled = (MemoryManager_SetMessageOutput(MemoryMessage), true);

}  // namespace

void TConsole::Output(const char* format, ...) {
    va_list args;
    va_start(args, format);
    OutputV(format, args);
    va_end(args);
}

void TConsole::OutputV(const char* format, va_list args) {
    if (!format) return;
    const ConsoleSettings& s = Settings();
    const bool newFormat = Game_IsNewFormat();
    if (!s.headless && !newFormat) {
        va_list copy;
        // A va_list cannot be read twice, and the formatting into the buffer below still needs
        // args.
        va_copy(copy, args);
        vprintf(format, copy);
        va_end(copy);
    }
    char text[kLogTextSize];
    int n = vsnprintf(text, sizeof text, format, args);
    if (n < 0) n = 0;
    // vsnprintf returns the full length even when it cuts the text, so a 5000-character message is
    // limited to 4095 here. The direct vprintf above has no such limit.
    size_t length = n < kLogTextSize ? size_t(n) : size_t(kLogTextSize - 1);
    // Headless mode silences standard output alone; the log file and the debugger still receive
    // the message.
    AppendToFile(m_debugLog ? s.debugOutputFile : s.outputFile, text, length);
    if (g_debuggerCopy) {
        text[length] = 0;
        g_debuggerCopy(text);
    }
    if (!s.headless && newFormat) WriteNewFormatLine(text, length);
    fflush(stdout);
}

tagIConsole& Console_Main() { return g_mainConsole; }
tagIConsole& Console_Second() { return g_secondConsole; }
tagIConsole& Console_StartUp() { return *g_startUp; }

void Console_SetHeadless(bool headless) { Settings().headless = headless; }
bool Console_IsHeadless() { return Settings().headless; }
void Console_SetOutputFile(const char* path) { Settings().outputFile = path ? path : ""; }

void Console_SetDebugOutputFile(const char* path) {
    Settings().debugOutputFile = path ? path : "";
    // The cast is needed because the two objects have different types and the conditional needs a
    // common one.
    g_startUp = path ? static_cast<tagIConsole*>(&g_startUpLive) : &g_startUpSilent;
}

void Console_SetDebuggerCopy(void (*copy)(const char* text)) { g_debuggerCopy = copy; }

// Closes no file, since none is held open between messages.
void Console_Reset() {
    Settings() = ConsoleSettings{};
    g_debuggerCopy = nullptr;
    g_startUp = &g_startUpSilent;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelBase, Console_Reset);
}  // namespace
