// Setting up the script object runtime (when the header's information flag 0x8000 asks for it).
// Stand-in until the script object runtime is built; this game's data leaves the flag clear.
#pragma once

void JS_Runtime_SetUp();
