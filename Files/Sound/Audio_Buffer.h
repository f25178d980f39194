// Sounds made while the game runs: buffer sounds (PCM taken from a byte buffer, ids from 100000),
// play queues (one voice playing buffers one after another, ids from 200000), streams (Ogg
// Vorbis files named at run time, ids from 300000) and recording from capture devices.
#pragma once

#include <cstdint>

constexpr int32_t kAudioBufferSoundBase = 100000;
constexpr int32_t kAudioQueueBase = 200000;
constexpr int32_t kAudioStreamBase = 300000;

int32_t Audio_CreateBufferSound(int32_t bufferId, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channelKind);
int32_t Audio_FreeBufferSound(int32_t soundId);
int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channelKind);
int32_t Audio_QueueSound(int32_t queueId, int32_t bufferId, int32_t offset, int32_t length);
int32_t Audio_FreePlayQueue(int32_t queueId);
int32_t Audio_CreateStream(const char* fileName);
int32_t Audio_DestroyStream(int32_t streamId);

int32_t Audio_GetRecorderCount();
int32_t Audio_GetRecorderInfo(int32_t device);  // a ds_map id, or -1
int32_t Audio_StartRecording(int32_t device);
int32_t Audio_StopRecording(int32_t recorder);

// A finished queued buffer and a captured block are reported as asynchronous events (subtype
// 74 with a map, subtype 73 with a map and a buffer that goes with the event); hooks installed
// here take them instead (tests).
struct AudioEventHooks {
    void (*postMap)(int32_t subtype, int32_t mapId);
    void (*postMapBuffer)(int32_t subtype, int32_t mapId, int32_t bufferId);
};
void Audio_SetEventHooks(const AudioEventHooks& hooks);
