/*
 * Builds the text of a runtime error from the current event and its trace frames, shows it and
 * keeps it as the last error. Error_ShowAction composes the report and passes it to Error_Show,
 * which decides on the dialog, stores the text and, for a fatal error, requests the quit.
 * Error_Dialog offers the text to the debugger hook first and to the window layer's hook after
 * that. Once the fatal flag is set, both report functions show and store nothing more until it is
 * cleared.
 */
#include "Files/Debug/Debug_Error.h"
#include "Platform/ModuleState.h"

#include <cstdio>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Main.h"
#include "Files/Debug/Debug_EventNames.h"
#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Debug/Debug_ObjectName.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Debug/Debug_TimelineName.h"

namespace {

struct ErrorSettings {
    bool unitTest = false;
    bool showErrors = true;
    bool allFatal = false;
    std::string shaderName;
    bool shaderFragment = false;
};
ErrorSettings g_settings;

struct ErrorState {
    // Owns one reference, which must be released whenever the pointer is replaced or reset.
    SharedString* last = nullptr;
    bool occurred = false;
    bool fatalShown = false;
};
ErrorState g_state;

struct ErrorForm {
    std::string text;
    bool allowIgnore = false;
};
ErrorForm g_form;

ErrorReportHooks g_hooks{};

constexpr int kHeadingText = 32768;
const char kDashLine[] =
    "--------------------------------------------------------------------------------------------";
const char kHashLine[] =
    "############################################################################################";
// sizeof counts the terminating zero, hence 93 for 92 characters.
static_assert(sizeof kDashLine == 93 && sizeof kHashLine == 93, "report lines are 92 characters");

void LeaveFullScreen() {
    if (g_hooks.leaveFullScreen) g_hooks.leaveFullScreen();
}

// The text as the dialog's edit control shows it: CR LF line ends, tabs as seven blanks, under a
// line of underscores. Built in a string sized by its content, so tabs cannot overflow it.
std::string DialogText(const char* message) {
    std::string out = "\r\n";
    out.append(43, '_');
    out += "\r\n";
    std::string line;
    for (const char* p = message; *p; ++p) {
        char c = *p;
        if (c == '\r' || c == '\n') {
            // Looking one character ahead stays inside the text, because the last character is
            // followed by the terminating zero. "\r\n" and "\n\n" both give one line end, so
            // "\n\n\n" followed by a letter gives two.
            if (p[1] == '\r' || p[1] == '\n') ++p;  // two break characters make one break
            out += line;
            out += "\r\n";
            line.clear();
        } else if (c == '\t') {
            line.append(7, ' ');
        } else {
            line.push_back(c);
        }
    }
    // The last line has no break after it and would be lost without this.
    out += line;
    return out;
}

}  // namespace

void Error_SetUnitTestMode(bool unitTest) { g_settings.unitTest = unitTest; }
void Error_SetShowErrors(bool show) { g_settings.showErrors = show; }
bool Error_GetShowErrors() { return g_settings.showErrors; }
void Error_SetAllErrorsFatal(bool allFatal) { g_settings.allFatal = allFatal; }
void Error_SetShaderFailure(const char* name, bool fragment) {
    g_settings.shaderName = name ? name : "";
    g_settings.shaderFragment = fragment;
}
namespace {
bool (*g_debuggerHook)(const char* text) = nullptr;
}  // namespace

void Error_SetHooks(const ErrorReportHooks& hooks) { g_hooks = hooks; }

namespace {
// The condition leaves out showDialog; without that hook Error_Dialog returns false.
const bool kErrorSetHooksListed = Module_RegisterHook("Error_SetHooks",
    [] { return g_hooks.leaveFullScreen && g_hooks.clearInput; });
}  // namespace
void Error_SetDebuggerHook(bool (*takeError)(const char* text)) { g_debuggerHook = takeError; }

const std::string& Error_FormText() { return g_form.text; }
bool Error_FormAllowsIgnore() { return g_form.allowIgnore; }

const char* Error_GetLast() { return g_state.last ? g_state.last->text : nullptr; }
bool Error_Occurred() { return g_state.occurred; }
void Error_ClearOccurred() { g_state.occurred = false; }
void Error_SetOccurred(bool occurred) { g_state.occurred = occurred; }
void Error_SetLast(SharedString* text) {
    // The new reference is taken before the old one is dropped. If text is already the last error
    // with a count of 1, it goes to 2 and back to 1 and is never freed in between.
    if (text) ++text->refCount;
    SharedString* previous = g_state.last;
    g_state.last = text;
    String_Release(previous);
}
bool Error_FatalShown() { return g_state.fatalShown; }
void Error_ClearFatalShown() { g_state.fatalShown = false; }

void Error_ShowAction(const char* message, bool fatal) {
    if (!message) message = "";
    const char* heading = fatal ? "FATAL " : "";
    // Reports count actions from 1, so index 0 prints as action number 1.
    const int action = Event_GetAction() + 1;

    // Call stack, innermost first.
    TErrStreamConsole stack;
    stack.Output("%s\n", kDashLine);
    for (TraceFrame* f = TraceFrame_Head(); f; f = f->previous) {
        const char* name = f->name ? f->name : "";
        if (f->line < 0) {
            stack.Output("called from - %s\n", name);
        } else {
            stack.Output("called from - %s (line %d)\n", name, f->line);
        }
    }

    // Static storage keeps these 32 KB off the call stack. A longer message is cut at 32767
    // characters; the list of callers is added separately and takes no room here.
    static char text[kHeadingText];
    const EventContext event = Event_GetCurrent();
    // Outside any event the report names the shader set by Error_SetShaderFailure. It reads FATAL
    // ERROR whatever the fatal argument says; that argument still decides whether the game ends.
    if (event.type == -1) {
        snprintf(text, sizeof text, "%s%s\n\n\n%s\n",
                 g_settings.shaderFragment ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                           : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ",
                 g_settings.shaderName.c_str(), message);
    } else if (event.type == kEventTypeTimeline) {
        // For a time line, event.number is the time step and event.object selects the time line.
        snprintf(text, sizeof text, "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", heading,
                 action, event.number, Timeline_GetName(event.object), message);
    } else {
        snprintf(text, sizeof text, "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", heading, action,
                 Event_GetName(event.type, event.number), Object_GetName(event.object), message);
    }

    TErrStreamConsole report;
    report.Output("%s\n", kHashLine);
    report.Output("%s\n", text);
    report.Output("%s\n", kHashLine);
    report.Output("%s", stack.Text());

    if (!g_state.fatalShown) Error_Show(report.Text(), fatal);
}

void Error_Show(const char* message, bool fatal) {
    if (g_state.fatalShown) return;
    if (!message) message = "";
    // This comes before the dialog so that an error made fatal by the setting is also shown
    // without the choice to ignore it.
    if (g_settings.allFatal) fatal = true;

    // In unit test mode the screen mode is left alone and no dialog opens, but the text is still
    // stored and a fatal error still ends the game.
    if (!g_settings.unitTest) {
        LeaveFullScreen();
        if (g_settings.showErrors) {
            if (fatal) {
                // The answer does not matter here: the error stays fatal even when a debugger took
                // it.
                Error_Dialog(message, false);
            } else if (Error_Dialog(message, true)) {
                fatal = true;
            }
        }
    }

    // Keys held when the dialog opened must not stay held.
    if (g_hooks.clearInput) g_hooks.clearInput();

    SharedString* previous = g_state.last;
    // The new string is made before the old one is released, because message may be the pointer
    // that Error_GetLast handed out.
    g_state.last = SharedString_New(message);
    String_Release(previous);

    // Script_CatchErrors only silences the console line; the last error and the occurred flag are
    // set either way.
    if (!Script_CatchErrors()) Console_Main().Output("ERROR!!! :: %s\n", message);
    g_state.occurred = true;

    if (fatal) {
        // Set before the quit is requested, so that errors raised while the game winds down open
        // no further dialogs.
        g_state.fatalShown = true;
        Run_SetPendingRoom(kPendingRoomQuit);
        Run_RequestQuit();
    }
}

bool Error_Dialog(const char* message, bool allowIgnore) {
    LeaveFullScreen();
    // Kept in the form record rather than a local, so Error_FormText can still return it after the
    // dialog has closed.
    g_form.text = DialogText(message ? message : "");
    g_form.allowIgnore = allowIgnore;
    // An error taken by the debugger counts as ignored, so a nonfatal one lets the game go on.
    if (g_debuggerHook && g_debuggerHook(g_form.text.c_str())) return false;
    // The window layer shows the "Code Error" dialog; without one there is nothing to abort.
    if (!g_hooks.showDialog) return false;
    return g_hooks.showDialog(g_form.text.c_str(), allowIgnore) == 1;
}

void Error_Reset() {
    // Must come before the state is overwritten, or the reference would be lost.
    String_Release(g_state.last);
    g_state = ErrorState{};
    g_settings = ErrorSettings{};
    g_form = ErrorForm{};
    g_hooks = ErrorReportHooks{};
    g_debuggerHook = nullptr;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelDebug, Error_Reset);
}  // namespace
