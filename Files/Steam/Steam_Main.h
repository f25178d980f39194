// The storefront client: loaded from its library beside the program when the game data names a
// storefront application id, started while the built-ins are registered, given its turn once a
// frame and taken down at exit. Without the library every "steam_" built-in answers as for a
// client that is not running, and the game runs on.
#pragma once

void Steam_SetEnabled(bool enabled);  // "-steam", the header flag 0x1000, a child game

// Starts the client (once per run), then registers every "steam_" built-in.
void Steam_RegisterFunctions();
void Steam_Init();
bool Steam_IsInitialised();
bool Steam_LoadLibrary();
void Steam_FreeLibrary();
// The client's callbacks and any pending statistics upload, once a frame.
void Steam_RunFrame();
void Steam_Update();
void Steam_Shutdown();
// Back to the start state (tests): the client taken down and a failed start forgotten.
void Steam_Reset();
