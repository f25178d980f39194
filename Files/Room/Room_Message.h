// The modal message box of start-up errors and the message built-ins.
#pragma once

// Leaves full screen, then shows the text captioned with the game's display name. Never shown in
// unit-test mode ("-headless") or without a display; the text is logged on the main console
// either way, so it is never lost.
void ShowMessage(const char* text);

// The window layer's box (null until installed). Tests install their own.
using MessageBoxHandler = void (*)(const char* caption, const char* text);
void ShowMessage_SetHandler(MessageBoxHandler handler);
void ShowMessage_SetUnitTestMode(bool unitTest);
