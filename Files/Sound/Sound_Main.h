// Sounds and audio (SOND, AGRP and AUDO chunks), the audio switches and the sound hardware.
// The null implementation (Sound_Main.cpp) plays nothing: the chunks are accepted and skipped,
// the tables stay empty and no name is found.
#pragma once

#include <cstdint>

struct GameChunk;

void Sound_ResetTable();  // the legacy sounds, before loading
bool Sound_Init(const GameChunk& chunk);      // SOND, legacy engine
bool Audio_Load(const GameChunk& chunk);      // SOND, new engine
bool AudioGroup_Load(const GameChunk& chunk);
bool Audio_WAVs(const GameChunk& chunk);      // AUDO, new engine
bool Wave_Init(const GameChunk& chunk);       // AUDO, legacy engine
bool Sound_Prepare();
void Audio_SetOff(bool off);  // "-noaudio"
bool Audio_IsOff();
void Audio_Update();
void Audio_StopAll();
void SoundHW_Shutdown();
void Sound_FreeAll();  // the legacy sounds
int32_t Sound_FindByName(const char* name);  // -1 when there is none
int32_t Audio_FindByName(const char* name);
