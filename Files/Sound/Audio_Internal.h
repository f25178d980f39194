// Records the audio engine's files share: sounds, voices, emitters, and the engine state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CAudioEmitter;

struct CAudioSound {
    std::string name;
    float gain = 1.0f;
    float pitch = 1.0f;
    const uint8_t* data = nullptr;  // the bytes of its audio entry (past the length word); none until assigned
    uint32_t dataLength = 0;
    int32_t audoIndex = 0;
    uint32_t deviceBuffer = 0xFFFFFFFFu;
    float gainStep = 0.0f;
    int32_t fadeFrames = 0;
    bool streamed = false;
    bool compressed = false;
    bool decompressOnLoad = false;
    const uint8_t* compressedData = nullptr;
    uint32_t compressedLength = 0;
    std::string filePath;
    float length = -1.0f;
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t totalSamples = 0;
    float startOffset = 0.0f;
    int32_t group = 0;
    int32_t bufferId = -1;       // buffer sounds: the byte buffer the data came from
    bool destroyed = false;      // streams: freed once no voice plays them
    int32_t queueFormat = 0;     // play queues: 1 unsigned 8-bit, 4 signed 16-bit
    int32_t queueChannels = 0;   // play queues: 0 mono, 1 stereo, 2 3D
    bool isQueue = false;

    bool Decoded() const { return streamed || compressed; }
    bool HasBuffer() const { return deviceBuffer != 0xFFFFFFFFu && deviceBuffer > 0; }
};

struct CAudioVoice {
    bool loop = false;
    bool active = false;
    int32_t stopCountdown = 0;
    bool decoded = false;
    bool stopped = false;
    int32_t sourceIndex = -1;
    int32_t instanceId = 0;
    int32_t soundId = 0;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    float gainStep = 0.0f;
    int32_t fadeFrames = 0;
    int32_t syncChannel = -1;
    uint32_t listenerMask = 1;
    CAudioEmitter* emitter = nullptr;

    bool Stopping() const { return stopCountdown != 0; }
};

struct CAudioEmitter {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    bool active = false;
    float falloffReference = 100.0f;
    float falloffMaximum = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    uint32_t listenerMask = 1;
    std::vector<CAudioVoice*> voices;

    void AddVoice(CAudioVoice* voice);
    void RemoveVoice(CAudioVoice* voice);
};

// Engine internals reached by the group, emitter and decoder files.
CAudioSound* Audio_GetSound(int32_t id);
int32_t Audio_AssetCount();
std::vector<std::unique_ptr<CAudioVoice>>& Audio_Voices();
uint32_t Audio_Source(int32_t index);  // 0 for an index outside the pool
CAudioVoice* Audio_FindVoice(int32_t instanceId);
CAudioVoice* Audio_AllocVoice(int32_t soundId, float priority);
bool Audio_StartVoice(CAudioSound* sound, CAudioVoice* voice);
void Audio_StopVoice(CAudioVoice* voice, bool immediate);
void Audio_ReleaseVoice(CAudioVoice* voice);
bool Audio_VoiceIsPlaying(const CAudioVoice* voice);
int32_t Audio_TakeInstanceId();
uint32_t Audio_DefaultListenerMask();
void Audio_SetDefaultListenerMask(uint32_t mask);

// Buffer sounds, play queues, streams and recorders (Audio_Buffer): records by id, the
// per-frame steps, and freeing everything at shutdown.
CAudioSound* AudioRuntime_GetSound(int32_t id);
bool Audio_IsQueueId(int32_t id);
// The voice that plays a queue: the first voice of that sound that is not stopping, or none.
CAudioVoice* Audio_FindQueueVoice(int32_t queueId);
void Audio_UnqueueProcessed(CAudioVoice* voice, int32_t soundId, bool shutdown);
void AudioRuntime_FadeSounds(void (*fade)(CAudioSound* sound));  // buffer sounds and queues
void AudioRuntime_Tick();  // recorders, then the queues' finished buffers
void AudioRuntime_FreeDestroyedStreams();
void AudioRuntime_FreeAll();

// Asset table filled by the chunk readers (Audio_Group).
void Audio_SetAssetCount(int32_t count);
void Audio_SetAsset(int32_t index, std::unique_ptr<CAudioSound> sound, const char* assetName);

// Emitters and listener (Audio_Emitter).
void Audio_CreateListener();
void AudioListener_Apply();
void AudioEmitter_Tick();
void AudioEmitter_ClearVoiceLists();
void AudioEmitter_Reset();

// Groups (Audio_Group).
bool AudioGroupIsLoaded(int32_t index);
void AudioGroup_Tick();
void AudioGroup_DestroyAll();
void CAudioSound_Prepare(CAudioSound* sound, int32_t groupIndex);
void CAudioSound_DeleteBuffer(CAudioSound* sound);

// WAV images (Audio_Wav): a device buffer holding the PCM of a RIFF WAVE image, or 0 when the
// image is not 8- or 16-bit PCM, mono or stereo, with chunks inside its bytes.
uint32_t Audio_CreateBufferFromWav(const uint8_t* bytes, uint32_t length);
