#include "Files/Base/Message.h"
#include "Platform/ModuleState.h"

#include "Files/Base/Console.h"

namespace {

MessageBoxHook g_messageBox = nullptr;

}  // namespace

int ShowMessage(const char* text) {
    if (!text) text = "";
    // Logged as well, so that a box that cannot be shown (headless runs) loses nothing.
    Console_Main().Output("%s\n", text);
    return g_messageBox ? g_messageBox(text) : 0;
}
void Room_SetMessageBoxHook(MessageBoxHook hook) { g_messageBox = hook; }

namespace {
const bool kRoomSetMessageBoxHookListed = Module_RegisterHook("Room_SetMessageBoxHook",
    [] { return g_messageBox != nullptr; });
}  // namespace
