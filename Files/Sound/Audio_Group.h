// Sound assets of the data file (SOND, AGRP and AUDO chunks) and audio groups: sets of sounds
// whose data lives in "audiogroup%d.dat" beside the data file, loaded on a loader thread of
// their own. Group 0 is the data file's own audio chunk and always counts as loaded.
#pragma once

#include <cstdint>

struct GameChunk;

bool Audio_Load(const GameChunk& chunk);       // SOND
bool AudioGroup_Load(const GameChunk& chunk);  // AGRP
bool Audio_WAVs(const GameChunk& chunk);       // AUDO of the data file (group 0)
// At game start: lists the sounds by group and prepares those of group 0.
void Audio_PrepareSounds();

bool AudioGroupLoad(int32_t index);
bool AudioGroupUnload(int32_t index);
bool AudioGroupIsLoaded(int32_t index);
int32_t AudioGroupLoadProgress(int32_t index);
const char* AudioGroupName(int32_t index);
int32_t AudioGroup_Count();

void Audio_SetGroupGain(int32_t group, float gain, int32_t milliseconds);
void Audio_StopGroup(int32_t group);
