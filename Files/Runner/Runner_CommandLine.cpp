/*
 * Turns a launch text into tokens and the tokens into settings. Runner_ParseCommandLine walks the
 * list once, records the tokens in g_state for lookup by index, and passes most switches straight
 * to setters of other modules; a few values stay in g_state for the getters near the end. Each
 * switch acts at the moment it is met, so the order of the tokens matters. CommandLine_Join goes
 * the other way, from tokens back to text.
 */
#include "Files/Runner/Runner_CommandLine.h"
#include "Platform/ModuleState.h"

#include <cstdlib>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_Mode.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/IO/IO_Main.h"
#include "Files/Networking/Network_Main.h"
#include "Files/Physics/Physics_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Run/Run_Graphics.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Steam/Steam_Main.h"
#include "Files/Support/Support_Paths.h"
#include "Platform/Thread.h"

namespace {

struct CommandLineState {
    std::vector<std::string> parameters;
    bool unitTest = false;
    // Kept apart from exitGame because "-exit" as the last token still counts as given, with an
    // empty text.
    bool hasExitGame = false;
    std::string exitGame;
    std::string dir;
    std::string launchArgs;
};
CommandLineState g_state;

void AddParameter(const std::string& token) {
    // Tokens beyond the limit are left out of the list only; the parser still acts on them as
    // switches.
    if (int32_t(g_state.parameters.size()) < kParameterListMax) g_state.parameters.push_back(token);
}

void SetUnitTestMode() {
    g_state.unitTest = true;
    Console_SetHeadless(true);
    Memory_SetHeadless(true);
    Error_SetUnitTestMode(true);
}

// "vizezozo://args/" and "vizezozo:args": the arguments without one trailing "/".
std::string LaunchArguments(const std::string& token) {
    static const char kLong[] = "vizezozo://";
    static const char kShort[] = "vizezozo:";
    std::string rest = token.compare(0, sizeof kLong - 1, kLong) == 0 ? token.substr(sizeof kLong - 1)
                                                                         : token.substr(sizeof kShort - 1);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    return rest;
}

}  // namespace

// Quotes may open and close inside a token: the text a "b c"d gives the two tokens a and b cd.
// Null or blank text gives an empty list.
std::vector<std::string> CommandLine_Tokenize(const char* text) {
    std::vector<std::string> tokens;
    if (!text) return tokens;
    const char* p = text;
    for (;;) {
        while (*p && uint8_t(*p) < uint8_t('!')) ++p;
        if (!*p) break;
        std::string token;
        bool quoted = false;
        // The cast keeps bytes from 0x80 up, such as UTF-8 text, as token characters; where char
        // is signed they would compare as negative and split the token. An unclosed quote runs to
        // the end of the text.
        while (*p && (quoted || uint8_t(*p) >= uint8_t('!'))) {
            if (*p == '"') {
                quoted = !quoted;
            } else if (int32_t(token.size()) < kCommandLineTokenMax) {
                token.push_back(*p);
            }
            // Moves on even when the token is full, so surplus characters are dropped instead of
            // starting another token.
            ++p;
        }
        // Pushed even when empty, so a pair of quotes with nothing between them still counts as a
        // token.
        tokens.push_back(token);
    }
    return tokens;
}

std::string CommandLine_Join(const std::vector<std::string>& tokens) {
    std::string line;
    // Starts at 1 to leave out the program itself.
    for (size_t i = 1; i < tokens.size(); ++i) {
        if (i > 1) line += ' ';
        const std::string& token = tokens[i];
        // A token that does not begin with '-' is quoted even without blanks, so -game and my.win
        // become -game "my.win". The empty test comes first, so token[0] is read only when there
        // is a character.
        bool quote = token.empty() || token.find_first_of(" \t\"") != std::string::npos || token[0] != '-';
        line += quote ? "\"" + token + "\"" : token;
    }
    return line;
}

void Runner_ParseCommandLine(const std::vector<std::string>& tokens) {
    Debug_SetDebugMode(false);
    Extension_SetCallsDisabled(false);
    IO_SetRecordFile(nullptr);
    IO_SetPlaybackFile(nullptr);
    Code_SetExecutionSelector(1);
    Audio_SetOff(false);
    Header_SetInAWindow(false);
    Debug_SetOutputFlags(0);
    // An empty list ends here, before the parameter list is cleared, so parameters read earlier
    // remain.
    if (tokens.empty()) return;

    g_state.parameters.clear();
    size_t i = 0;
    // Takes the token after the switch as its value and moves i past it, so the loop does not read
    // it as a switch, even if it starts with '-'. The value still enters the parameter list. At
    // the end of the list the result is an empty string.
    auto value = [&]() -> std::string {
        if (i + 1 >= tokens.size()) return std::string();
        AddParameter(tokens[++i]);
        return tokens[i];
    };
    for (; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        AddParameter(token);
        if (token == "-debug") {
            // The path is tested at this point of the walk, so what matters is whether it is set
            // when "-debug" is met, not after the whole list is read.
            if (Runner_GetDataFilePath().empty()) {
                Debug_SetDebugMode(true);
                Debug_SetOutputFlags(kDebugOutputDebug);
                Physics_SetAssertHook(true);
            }
        } else if (token == "-trace") {
            VM_SetTraceMode(true);
        } else if (token == "-ext") {
            Extension_SetCallsDisabled(true);
        } else if (token == "-noerrors") {
            Error_SetShowErrors(false);
        } else if (token == "-oldexec") {
            Code_SetExecutionSelector(0);
        } else if (token == "-noaudio") {
            Audio_SetOff(true);
        } else if (token == "-inawindow") {
            Header_SetInAWindow(true);
        } else if (token == "-game") {
            Runner_SetDataFilePath(value());
        } else if (token == "-exit") {
            g_state.exitGame = value();
            g_state.hasExitGame = true;
        } else if (token == "-dir") {
            g_state.dir = value();
        } else if (token == "-record") {
            const std::string file = value();
            IO_SetRecordFile(file.c_str());
        } else if (token == "-steam") {
            Steam_SetEnabled(true);
        } else if (token == "-software") {
            RunnerGraphics_SetSoftwareVertexProcessing(true);
        } else if (token == "-intel") {
            RunnerGraphics_SetIntelWorkarounds(true);
        } else if (token == "-audiodebug") {
            // Adds its bit to the current flags, so "-debug -audiodebug" keeps the debug output
            // too.
            Debug_SetOutputFlags(Debug_GetOutputFlags() | kDebugOutputAudio);
        } else if (token == "-networkdebug") {
            Network_SetPacketLogging(true);
        } else if (token == "-vanillaGFX") {
            RunnerGraphics_SetAdapterDetection(false);
        } else if (token == "-playback") {
            const std::string file = value();
            IO_SetPlaybackFile(file.c_str());
        } else if (token == "-output") {
            const std::string file = value();
            Console_SetOutputFile(file.c_str());
        } else if (token == "-debugoutput") {
            const std::string file = value();
            Console_SetDebugOutputFile(file.c_str());
        } else if (token == "-headless") {
            SetUnitTestMode();
        } else if (token == "-profiledump") {
            // Two separate statements fix the order, file first and then interval; as arguments of
            // one call they could be evaluated either way round.
            const std::string file = value();
            const std::string interval = value();
            Profiler_SetDump(file.c_str(), atoi(interval.c_str()));
        } else if (token == "-remotedebug") {
            // The remote debugger's port on the loopback address; the game waits for it.
            const std::string port = value();
            Debug_SetRemotePort(atoi(port.c_str()));
        } else if (token.compare(0, 9, "vizezozo:") == 0) {
            g_state.launchArgs = LaunchArguments(token);
        } else if (token == "-sleepmargin") {
            Timer_FixSleepMargin(atoi(value().c_str()));
        } else if (token == "-multivb") {
            RunnerGraphics_FixVertexBufferMethod(1);
        } else if (token == "-novb") {
            RunnerGraphics_FixVertexBufferMethod(2);
        } else if (token == "-compresstextures") {
            RunnerGraphics_SetCompressTextures(true);
        } else if (token == "-manualvsync") {
            RunnerGraphics_FixAlternateSync();
        } else if (token == "-nodirectinput") {
            IO_SetDirectInput(false);
        }
    }
}

int32_t Runner_ParameterCount() { return int32_t(g_state.parameters.size()); }

// The pointer refers to text owned by g_state, so it must not be kept across the next parse or
// reset.
const char* Runner_Parameter(int32_t index) {
    if (index < 0 || index >= Runner_ParameterCount()) return nullptr;
    return g_state.parameters[size_t(index)].c_str();
}

bool Runner_IsUnitTestMode() { return g_state.unitTest; }
bool Runner_HasExitGame() { return g_state.hasExitGame; }
const std::string& Runner_GetExitGame() { return g_state.exitGame; }

void Runner_ClearExitGame() {
    g_state.hasExitGame = false;
    g_state.exitGame.clear();
}

const std::string& Runner_GetDirSwitch() { return g_state.dir; }
const std::string& Runner_GetLaunchArgs() { return g_state.launchArgs; }

void CommandLine_Reset() { g_state = CommandLineState{}; }

namespace {
// The constant exists so that its initialiser registers the reset during static initialisation.
const bool kResetRegistered = Module_RegisterReset(kLevelRunner, CommandLine_Reset);
}  // namespace
