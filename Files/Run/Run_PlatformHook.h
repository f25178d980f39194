// The platform module's part of every frame step, installed at start-up (none by default).
#pragma once

void Run_SetPlatformFrameHook(void (*hook)());
