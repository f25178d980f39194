// The modal message, question and input dialogs: SDL message boxes for the message and the
// question, the desktop's dialog program (zenity, else kdialog) for text input. None is shown
// with "-headless" or "-noerrors": the question then answers no and the input is cancelled.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Code/Code_Value.h"

// Shows the text until it is closed.
void Dialog_Message(const char* caption, const char* text);
// True when "Yes" closed the question.
bool Dialog_Question(const char* caption, const char* prompt);
// True on OK, with the text entered in *text; false when cancelled or when no dialog can be
// shown, leaving *text as it was. The default text is cut to the dialog's 8,193 bytes.
bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText, std::string* text);

// The boxes' own implementation; tests script their answers. Null members keep the real one.
struct DialogBoxes {
    void (*message)(const char* caption, const char* text) = nullptr;
    // 1 for Yes, 0 for No.
    int (*question)(const char* caption, const char* prompt) = nullptr;
    // True on OK with the text entered.
    bool (*input)(const char* caption, const char* prompt, const char* defaultText, std::string* text) = nullptr;
};
void Dialog_SetBoxes(const DialogBoxes& boxes);

// A login form; true on OK with the user name and password entered, false when cancelled or
// when no dialog can be shown (both then left as they were).
bool Dialog_Login(const char* defaultName, const char* defaultPassword, std::string* name, std::string* password);

// The asynchronous dialogs: each returns its request's id at once and shows its dialog when the
// dialogs asked for before it have been answered and their events have run; the answer arrives
// as an asynchronous dialog event.
int32_t Dialog_GetStringAsync(const char* caption, const char* prompt, const char* defaultText);
int32_t Dialog_QuestionAsync(const char* caption, const char* prompt);
int32_t Dialog_MessageAsync(const char* caption, const char* text);
int32_t Dialog_LoginAsync(const char* defaultName, const char* defaultPassword);

// A script value as the text of a message: any kind, "#" a line break ("\#" keeps a "#").
std::string Dialog_MessageText(ScriptValue* value);

// The caption every dialog carries: the window caption once the game set one, else the credit.
const char* Dialog_Caption();
