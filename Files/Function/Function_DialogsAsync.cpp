// The asynchronous dialogs: each is a request of the asynchronous queue and waits in a dialog
// queue of its own, so that dialogs appear one at a time in the order they were asked for. The
// dialogs of this platform block while they are open: a dialog's turn comes when it is asked for
// with no other waiting, or at the drain after the previous dialog's event ran; it is shown then,
// and its answer finishes the request for the same drain to deliver.
#include <cstdlib>
#include <string>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Function_Dialogs.h"
#include "Files/Function/Function_Interaction_Builtins.h"
#include "Files/IO/IO_Main.h"
#include "Files/Run/Run_MessagePump.h"

namespace {

enum DialogKind : int32_t { kInput = 0, kQuestion = 1, kMessage = 2, kLogin = 3 };

int32_t Complete(HTTP_REQ_CONTEXT* request, void*, int32_t* map);
void Release(HTTP_REQ_CONTEXT* request);
void Poll(HTTP_REQ_CONTEXT* request);

struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    DIALOG_REQ_CONTEXT(DialogKind k, const char* one, const char* two, const char* three)
        : HTTP_REQ_CONTEXT(nullptr, 0, Complete, Release, nullptr, false),
          first(one ? one : ""),
          second(two ? two : ""),
          third(three ? three : ""),
          kind(k) {
        on_poll = Poll;
    }

    DIALOG_REQ_CONTEXT* next_dialog = nullptr;
    std::string first;   // caption, or the default user name
    std::string second;  // prompt, or the default password
    std::string third;   // default answer (input only)
    DialogKind kind;
    bool shown = false;
    std::string answer;
    std::string password;
};

// Newest first; the oldest, at the end, is the one whose turn it is.
DIALOG_REQ_CONTEXT* g_dialogs = nullptr;

DIALOG_REQ_CONTEXT* Oldest() {
    DIALOG_REQ_CONTEXT* d = g_dialogs;
    while (d && d->next_dialog) d = d->next_dialog;
    return d;
}

// Shows the dialog and finishes its request with the answer the closing button gives.
void Show(DIALOG_REQ_CONTEXT* d) {
    d->shown = true;
    int32_t status = 0;
    switch (d->kind) {
        case kInput: {
            std::string text;
            if (Dialog_InputQuery(d->first.c_str(), d->second.c_str(), d->third.c_str(), &text)) {
                d->answer = text;
                status = 1;
            }
            break;
        }
        case kQuestion:
            Message_Pump();
            if (Dialog_Question(d->first.c_str(), d->second.c_str())) {
                d->answer = std::string("1");
                status = 1;
            }
            break;
        case kMessage:
            // A message has one way to close: its OK button (also where nothing may be shown).
            Dialog_Message(d->first.c_str(), d->second.c_str());
            d->answer = "OK";
            status = 1;
            break;
        case kLogin: {
            std::string name, secret;
            if (Dialog_Login(d->first.c_str(), d->second.c_str(), &name, &secret)) {
                d->answer = name;
                d->password = secret;
                status = name.empty() ? 0 : int32_t(name.size()) + 1;
            }
            break;
        }
    }
    d->status = status;
    d->state = eAsync_Finished;
}

void Poll(HTTP_REQ_CONTEXT* request) {
    auto* d = static_cast<DIALOG_REQ_CONTEXT*>(request);
    if (!d->shown && d == Oldest()) Show(d);
}

int32_t Complete(HTTP_REQ_CONTEXT* request, void*, int32_t* map) {
    const auto* d = static_cast<DIALOG_REQ_CONTEXT*>(request);
    const double id = d->id, status = d->status;
    switch (d->kind) {
        case kInput:
        case kQuestion: {
            const DsMapPair pairs[] = {{"id", id, nullptr},
                                       {"result", 0, d->answer.c_str()},
                                       {"value", atof(d->answer.c_str()), nullptr},
                                       {"status", status, nullptr}};
            *map = DsMap_CreateFromPairs(4, pairs);
            break;
        }
        case kMessage: {
            const DsMapPair pairs[] = {{"id", id, nullptr}, {"status", status, nullptr}};
            *map = DsMap_CreateFromPairs(2, pairs);
            break;
        }
        case kLogin: {
            const DsMapPair pairs[] = {{"id", id, nullptr},
                                       {"username", 0, d->answer.c_str()},
                                       {"password", 0, d->password.c_str()},
                                       {"status", status, nullptr}};
            *map = DsMap_CreateFromPairs(4, pairs);
            break;
        }
    }
    return kAsyncDialog;
}

// Leaves the dialog queue when the request goes, after its event or when the queue is reset.
void Release(HTTP_REQ_CONTEXT* request) {
    for (DIALOG_REQ_CONTEXT** link = &g_dialogs; *link; link = &(*link)->next_dialog) {
        if (*link == request) {
            *link = (*link)->next_dialog;
            return;
        }
    }
}

int32_t Start(DialogKind kind, const char* one, const char* two, const char* three) {
    auto* d = new DIALOG_REQ_CONTEXT(kind, one, two, three);
    const int32_t id = d->id;
    const bool wasEmpty = g_dialogs == nullptr;
    d->next_dialog = g_dialogs;
    g_dialogs = d;
    if (wasEmpty) Show(d);
    return id;
}

}  // namespace

int32_t Dialog_GetStringAsync(const char* caption, const char* prompt, const char* defaultText) {
    return Start(kInput, caption, prompt, defaultText);
}
int32_t Dialog_QuestionAsync(const char* caption, const char* prompt) {
    return Start(kQuestion, caption, prompt, nullptr);
}
int32_t Dialog_MessageAsync(const char* caption, const char* text) { return Start(kMessage, caption, text, nullptr); }
int32_t Dialog_LoginAsync(const char* defaultName, const char* defaultPassword) {
    return Start(kLogin, defaultName, defaultPassword, nullptr);
}

void F_ShowMessageAsync(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Dialog_MessageAsync(Dialog_Caption(), Dialog_MessageText(&args[0]).c_str()));
    IO_Clear();
}

void F_ShowQuestionAsync(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Dialog_QuestionAsync(Dialog_Caption(), Dialog_MessageText(&args[0]).c_str()));
    IO_Clear();
}

// get_string_async and get_integer_async: the default goes in as text either way.
void F_GetStringAsync(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* prompt = Arg_String(args, 0);
    Value_SetReal(result, Dialog_GetStringAsync(Dialog_Caption(), prompt, Dialog_MessageText(&args[1]).c_str()));
}

void F_GetLoginAsync(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* name = Arg_String(args, 0);
    const char* password = Arg_String(args, 1);
    Value_SetReal(result, Dialog_LoginAsync(name, password));
}
