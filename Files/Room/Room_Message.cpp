/*
 * Logs a message on the main console first, then passes it to the installed box handler unless
 * unit-test mode is on.
 */
#include "Files/Room/Room_Message.h"

#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/Runner/Runner_DeviceSeam.h"

namespace {
MessageBoxHandler g_handler = nullptr;
bool g_unitTest = false;
}  // namespace

void ShowMessage(const char* text) {
    // A null pointer is not valid for %s below.
    if (!text) text = "";
    Console_Main().Output("%s\n", text);
    if (g_unitTest || !g_handler) return;
    RunnerDevice_ExitFullscreen();
    g_handler(Header_DisplayName(), text);
}

void ShowMessage_SetHandler(MessageBoxHandler handler) { g_handler = handler; }
void ShowMessage_SetUnitTestMode(bool unitTest) { g_unitTest = unitTest; }
