/*
 * Puts up modal message, question, text and login boxes, and gives scripts the built-ins that open
 * them and wait for the answer. The Dialog_ functions that open a box ask MayShow, leave
 * fullscreen, then use the replacement box in g_boxes if one is set (the login has none) or else
 * the real one. The built-ins turn their arguments into text, keep a connected debugger served
 * while the box blocks, and call IO_Clear afterwards.
 */
#include "Files/Debug/Debug_EventTags.h"
#include "Platform/ModuleState.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Function/Function_Dialogs.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Interaction_Builtins.h"
#include "Files/Function/Function_String.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_Shell.h"
#include "Files/Support/Support_Various.h"
#include "Platform/Host.h"

namespace {

constexpr size_t kAnswerBytes = 8194;  // the answer buffer, its terminating zero included

DialogBoxes g_boxes;

bool MayShow() { return !Console_IsHeadless() && Error_GetShowErrors(); }

}  // namespace

const char* Dialog_Caption() {
    const char* caption = Window_GetCaption();
    return caption && caption[0] ? caption : "Made with Qorvane: Tomsel";
}

std::string Dialog_MessageText(ScriptValue* value) {
    // The block is this function's to free, once its text has been copied.
    char* block = Value_ToTextBlock(value);
    std::string text = block ? block : "";
    Mem_Free(block);
    // The rewriting works in place, so it gets a zero-terminated copy that it may change; building
    // the string from the pointer then stops at the new end.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    String_HashToNewline(buffer.data());
    std::string out(buffer.data());
    // Our boxes break lines at "\n"; the rewriting leaves carriage returns.
    for (char& c : out) {
        if (c == '\r') c = '\n';
    }
    return out;
}

// Replaces the whole set, so a member left null goes back to the real box.
void Dialog_SetBoxes(const DialogBoxes& boxes) { g_boxes = boxes; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelFunction, [] {
    Dialog_SetBoxes({});
});
}  // namespace

void Dialog_Message(const char* caption, const char* text) {
    if (!MayShow()) return;
    Graphics_ExitFullscreen();
    if (g_boxes.message)
        g_boxes.message(caption, text);
    else
        Host_ShowButtonBox(caption, text, false);
}

bool Dialog_Question(const char* caption, const char* prompt) {
    if (!MayShow()) return false;
    Graphics_ExitFullscreen();
    // Only 1 counts as yes; any other answer is logged and returned as a cancel.
    const int answer = g_boxes.question ? g_boxes.question(caption, prompt) : Host_ShowButtonBox(caption, prompt, true);
    Console_Main().Output(answer == 1 ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
    return answer == 1;
}

bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText, std::string* text) {
    std::string answer = defaultText ? defaultText : "";
    if (answer.size() > kAnswerBytes - 1) answer.resize(kAnswerBytes - 1);
    if (!MayShow()) return false;
    Graphics_ExitFullscreen();
    // A replacement box gets the shortened default, but the text it gives back is not cut here.
    if (g_boxes.input) return g_boxes.input(caption, prompt, answer.c_str(), text);
    // Every text is one argument of the program's vector: nothing a script gives reaches a shell.
    std::vector<std::string> argv;
    if (Process_OnPath("zenity")) {
        // Joining an option and its text with "=" keeps a text that begins with dashes from being
        // read as another option.
        argv = {"zenity", "--entry", std::string("--title=") + (caption ? caption : ""),
                std::string("--text=") + (prompt ? prompt : ""), "--entry-text=" + answer};
    } else if (Process_OnPath("kdialog")) {
        argv = {"kdialog", "--title", caption ? caption : "", "--inputbox", prompt ? prompt : "", answer};
    } else {
        return false;
    }
    std::string entered;
    if (!Process_RunCaptured(argv, &entered)) return false;
    if (entered.size() > kAnswerBytes - 1) entered.resize(kAnswerBytes - 1);
    *text = entered;
    return true;
}

bool Dialog_Login(const char* defaultName, const char* defaultPassword, std::string* name, std::string* password) {
    (void)defaultName;  // the desktop's form program cannot fill its fields in advance
    (void)defaultPassword;
    if (!MayShow()) return false;
    Graphics_ExitFullscreen();
    if (!Process_OnPath("zenity")) return false;
    // A line break cannot be typed into either field, so it parts the two answers safely.
    const std::vector<std::string> argv = {"zenity",         "--forms",           "--title=Login",
                                           "--text=Login",   "--add-entry=Username", "--add-password=Password",
                                           "--separator=\n"};
    std::string entered;
    if (!Process_RunCaptured(argv, &entered)) return false;
    // Without a separator the whole output is the name and the password stays empty, since substr
    // accepts npos as a length. Each part is then cut to size on its own.
    const size_t cut = entered.find('\n');
    std::string user = entered.substr(0, cut);
    std::string secret = cut == std::string::npos ? std::string() : entered.substr(cut + 1);
    if (user.size() > kAnswerBytes - 1) user.resize(kAnswerBytes - 1);
    if (secret.size() > kAnswerBytes - 1) secret.resize(kAnswerBytes - 1);
    *name = user;
    *password = secret;
    return true;
}

namespace {
// While a modal dialog blocks the main thread, a connected debugger is served by its poll thread.
class DebuggerServedDialog {
public:
    // The connection state is remembered, so the destructor stops the thread only if the
    // constructor started it, even when the debugger comes or goes while the dialog is open.
    DebuggerServedDialog() : polling_(Debug_IsConnected()) {
        if (polling_) Debug_StartPollThread();
    }
    ~DebuggerServedDialog() {
        if (polling_) Debug_StopPollThread();
    }
    DebuggerServedDialog(const DebuggerServedDialog&) = delete;
    DebuggerServedDialog& operator=(const DebuggerServedDialog&) = delete;

private:
    bool polling_;
};
}  // namespace

void F_ShowMessage(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    {
        // The inner block ends this guard before IO_Clear, so the poll thread has been told to
        // stop by then.
        DebuggerServedDialog served;
        if (Debug_TagsWanted()) Debug_AddEventTag(kDebugTagDialog, "Show modal dialog");
        Dialog_Message(Dialog_Caption(), Dialog_MessageText(&args[0]).c_str());
    }
    IO_Clear();
}

void F_ShowQuestion(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    {
        DebuggerServedDialog served;
        Value_MakeReal(result, Dialog_Question(Dialog_Caption(), Dialog_MessageText(&args[0]).c_str()) ? 1.0 : 0.0);
    }
    IO_Clear();
}

void F_GetString(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The prompt is passed as it stands, while the default goes through Dialog_MessageText, which
    // turns "#" into line breaks.
    const char* prompt = Arg_String(args, 0);
    std::string text;
    bool answered = false;
    {
        DebuggerServedDialog served;
        answered = Dialog_InputQuery(Dialog_Caption(), prompt, Dialog_MessageText(&args[1]).c_str(), &text);
    }
    // A cancel gives an empty string, even if a replacement box wrote some text.
    if (!answered) text.clear();
    Value_MakeString(result, text.c_str());
    IO_Clear();
}

// The answer is read by atof, which takes the leading number and keeps a fraction: "12abc" gives
// 12, "2.5" gives 2.5 and "abc" gives 0.
void F_GetInteger(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* prompt = Arg_String(args, 0);
    std::string text;
    bool answered = false;
    {
        DebuggerServedDialog served;
        answered = Dialog_InputQuery(Dialog_Caption(), prompt, Dialog_MessageText(&args[1]).c_str(), &text);
    }
    // A cancelled dialog leaves the result undefined.
    if (answered) Value_MakeReal(result, atof(text.c_str()));
    IO_Clear();
}
