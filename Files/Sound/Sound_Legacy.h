// The older sound engine, used when the data file's new-audio option is off: sounds by index
// (from the SOND chunk or added at run time), each mapped to a slot of hardware sounds. A
// hardware sound is one device buffer played by four sources in turn, so one sound can overlap
// itself four times. MP3 and MIDI file names are played as music through the media command
// layer (Sound_CdAudio.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameChunk;

struct CSound {
    int32_t kind = 0;  // 0 normal, 1 background music, 2 3D, 3 multimedia
    std::string fileType;
    std::string fileName;
    std::vector<uint8_t> stream;  // the file's bytes when added at run time
    bool hasStream = false;
    bool preload = true;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t slot = -1;
    const uint8_t* entry = nullptr;  // its audio entry's bytes (past the length word); none until assigned
    uint32_t entryLength = 0;
    int32_t audoIndex = 0;

    // A script's file name, found in the save area or the program's folder.
    bool LoadFromFile(const char* name, int32_t kind, bool preload);
    int32_t Prepare();
    void PrepareIfPreload();
    void Unprepare();
    void Free();
};

// The sound list.
bool Sound_LegacyInit(const GameChunk& chunk);  // SOND
bool Sound_LegacyWaves(const GameChunk& chunk);  // AUDO
void Sound_PrepareAll();
CSound* Sound_Get(int32_t index);  // null for an invalid or empty index
bool Sound_Exists(int32_t index);
const char* Sound_GetName(int32_t index);
int32_t Sound_GetCount();
int32_t Sound_Add(const char* file, int32_t kind, bool preload);
bool Sound_Replace(int32_t index, const char* file, int32_t kind, bool preload);
void Sound_Delete(int32_t index);
void Sound_Clear();
// The slot of the sound, preparing it first when it has none.
int32_t SoundGetIndex(CSound* sound);

// The platform layer.
int32_t SoundHW_NewSlot(int32_t kind);
void SoundHW_Play(const char* fileName, int32_t slot, bool loop);
void SoundHW_Stop(const char* fileName, int32_t slot);
bool SoundHW_IsPlaying(const char* fileName, int32_t slot);
void SoundHW_StopAll();
void SoundHW_SetVolume(int32_t slot, double volume, int32_t milliseconds);
void SoundHW_SetMasterVolume(double volume);
void SoundHW_SetPan(int32_t slot, double pan);

// The back-end: opened by the sound hardware's start-up, ticked every frame.
void SoundHardware_Tick();
// The frame rate volume fades count in (30 when none is installed).
void SoundHardware_SetFrameRateLookup(int32_t (*rate)());
// The volume of a slot's hardware sound and whether one of its four sources plays (tests).
float SoundHW_SlotVolume(int32_t slot);
int32_t SoundHW_SlotSourcesPlaying(int32_t slot);
// Back to the state before start-up: no sounds, no slots, no music (tests).
void Sound_LegacyReset();
