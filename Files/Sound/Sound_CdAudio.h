// Audio CD control and the music of the legacy engine, both over the media command layer
// (Sound_Mci.h).
#pragma once

#include <cstdint>

void CDAudio_Init();
bool CDAudio_IsPresent();
int32_t CDAudio_TrackCount();
bool CDAudio_IsPlaying();
bool CDAudio_IsPaused();
int32_t CDAudio_GetTrack();
int32_t CDAudio_GetLength();
int32_t CDAudio_GetTrackLength(int32_t track);
int32_t CDAudio_GetPosition();
int32_t CDAudio_GetTrackPosition();
void CDAudio_Play(int32_t first, int32_t last);
void CDAudio_Stop();
void CDAudio_Pause();
void CDAudio_Resume();
void CDAudio_SetPosition(int32_t milliseconds);
void CDAudio_SetTrackPosition(int32_t milliseconds);
void CDAudio_OpenDoor();
void CDAudio_CloseDoor();

// MP3 music: one file at a time under a numbered alias.
void MP3_Play(const char* name, bool loop);
void MP3_Stop();
bool MP3_IsActive();
bool MP3_IsPlaying();
void MP3_SetVolume(float volume);
void MP3_Shutdown();
int32_t MP3_AliasNumber();
void MP3_Reset();
