// The sound side of start-up, the frame and shutdown: the sound hardware (the device the
// audio engine plays through), the chunk readers the data-file walker calls, and "-noaudio".
#pragma once

#include <cstdint>

#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Main.h"

struct GameChunk;

void Sound_ResetTable();  // the legacy sounds, before loading
bool Sound_Init(const GameChunk& chunk);      // SOND, legacy engine
bool Wave_Init(const GameChunk& chunk);       // AUDO, legacy engine
// At game preparation: opens the sound hardware once, then prepares the sounds of group 0.
bool Sound_Prepare();
void Audio_SetOff(bool off);  // "-noaudio" (Audio_IsOff reads it)
// Chooses the sound backend and starts the audio engine: OpenAL's over the default device, or the
// null one with "-noaudio" or when no device opens, and the game runs silent.
void SoundHW_Init();
void SoundHW_Tick();
void SoundHW_Shutdown();
// The hard stop of every voice at the end of the game.
void Sound_StopAllAtGameEnd();
void Sound_FreeAll();  // the sounds of the data file, of both engines
int32_t Sound_FindByName(const char* name);  // -1 when there is none
