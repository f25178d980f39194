// The audio engine: sound assets addressed by id, a pool of voices (one per device source) that
// play them, fades, pitch, stopping and the per-frame update. Ids 0 .. 99999 name sound assets;
// ids from 400000 up name playing instances (the first play gets 400001).
#pragma once

#include <cstdint>

#include "Files/Sound/Audio_Backend.h"

constexpr int32_t kAudioInstanceBase = 400000;

// The data file's new-audio option ("-noaudio" and the device: Audio_Backend).
bool Audio_NewAudio();
bool Audio_Enabled();  // new audio on, with a sound device

// Plays through the backend in use (Audio_Backend). newAudio: the data file's option bit.
void Audio_Init(bool newAudio);
void Audio_CreateSources(int32_t count);
void Audio_SetChannelCount(int32_t count);
int32_t Audio_SourceCount();
void Audio_Tick();
void Audio_Shutdown();
// Empties the asset table and the groups that the data file's chunks filled (their sounds point
// into the data). The shut-down deletes the device's buffers first when the device ran.
void Audio_FreeAssets();
// Returns every table, voice, group, emitter and switch to the state before start-up (tests).
void Audio_Reset();

// Frame rate that fades count in; installed at start-up (30 when none is installed).
void Audio_SetFadeRateLookup(int32_t (*rate)());

int32_t Audio_PlaySimpleSound(int32_t soundId, double priority, int32_t loop);
int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double reference, double maximum,
                          double factor, int32_t loop, double priority);

void Audio_StopSound(int32_t id);
void Audio_StopAll(bool immediate);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeAll();
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
bool Audio_SoundExists(int32_t id);
int32_t Audio_GetType(int32_t id);
void Audio_SetGain(int32_t id, float gain, int32_t milliseconds);
float Audio_GetGain(int32_t id);
void Audio_SetPitch(int32_t id, float pitch);
float Audio_GetPitch(int32_t id);
float Audio_SoundLength(int32_t id);
void Audio_SetTrackPosition(int32_t id, float seconds);
float Audio_GetTrackPos(int32_t id);
const char* Audio_GetName(int32_t id);
int32_t Audio_FindByName(const char* name);
void Audio_SetFalloffModel(int32_t model);
// Prints a pending device error with the tag (or without one when tag is null).
void Audio_CheckError(const char* tag);
