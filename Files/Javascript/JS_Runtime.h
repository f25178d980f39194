// Setting up the script object runtime (when the header's information flag 0x8000 asks for it).
// This game's data leaves the flag clear, so the null implementation (JS_RuntimeNull.cpp) sets up
// nothing.
#pragma once

void JS_Runtime_SetUp();
