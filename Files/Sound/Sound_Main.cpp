#include "Files/Sound/Sound_Main.h"

namespace {
bool g_audioOff = false;
}

void Sound_ResetTable() {}
bool Sound_Init(const GameChunk&) { return true; }
bool Audio_Load(const GameChunk&) { return true; }
bool AudioGroup_Load(const GameChunk&) { return true; }
bool Audio_WAVs(const GameChunk&) { return true; }
bool Wave_Init(const GameChunk&) { return true; }
bool Sound_Prepare() { return true; }
void Audio_SetOff(bool off) { g_audioOff = off; }
bool Audio_IsOff() { return g_audioOff; }
void Audio_Update() {}
void Audio_StopAll() {}
void SoundHW_Shutdown() {}
void Sound_FreeAll() {}
int32_t Sound_FindByName(const char*) { return -1; }
int32_t Audio_FindByName(const char*) { return -1; }
