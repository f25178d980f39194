// What the sound code asks of a sound device, and the device it asks. Sources play buffers of PCM
// whole or queued block after block; the listener and the distance model place them; errors are
// taken after a call; capture devices record. Two backends answer: OpenAL Soft's (Audio_OpenAL),
// over the device that Audio_Device opened, and the null one (Audio_Null), which answers as a
// device whose sounds are silent and over as soon as they start. The null one serves with
// "-noaudio" or when start-up finds no device, and then says it has none: the sound code's "no
// device" paths ask HasDevice(). Until start-up opens a device (or after it closes it) a silent
// one of the same kind serves, which says it has one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class EAudioFormat : int32_t { Mono8, Mono16, Stereo8, Stereo16 };
enum class EAudioState : int32_t { Initial, Playing, Paused, Stopped };
// Source numbers, each set and read.
enum class EAudioFloat : int32_t { Gain, Pitch, MaxDistance, ReferenceDistance, Rolloff, SecOffset };
// Source integers: Buffer (0 detaches every buffer), Looping, Relative and SampleOffset are set;
// all are read (Queued and Processed count the buffers of the source's queue).
enum class EAudioInt : int32_t { Buffer, Looping, Relative, SampleOffset, Queued, Processed };
enum class EAudioVector : int32_t { Position, Velocity };
enum class EAudioBufferInfo : int32_t { Size, Bits, Channels, Frequency };
// The distance models in the order the game numbers them.
enum class EAudioDistanceModel : int32_t {
    None,
    Inverse,
    InverseClamped,
    Linear,
    LinearClamped,
    Exponent,
    ExponentClamped
};

class CAudioBackend {
public:
    virtual ~CAudioBackend() = default;

    // False for the null backend: what the game sees when it runs without a sound device.
    virtual bool HasDevice() const = 0;

    // Sources and buffers are numbered from 1; 0 names none.
    virtual void GenSources(int32_t count, uint32_t* out) = 0;
    virtual void DeleteSources(int32_t count, const uint32_t* sources) = 0;
    virtual void SetFloat(uint32_t source, EAudioFloat what, float value) = 0;
    virtual void SetInt(uint32_t source, EAudioInt what, int32_t value) = 0;
    virtual void SetVector(uint32_t source, EAudioVector what, float x, float y, float z) = 0;
    virtual float GetFloat(uint32_t source, EAudioFloat what) = 0;
    virtual int32_t GetInt(uint32_t source, EAudioInt what) = 0;
    virtual EAudioState GetState(uint32_t source) = 0;
    virtual void Play(uint32_t source) = 0;
    virtual void Pause(uint32_t source) = 0;
    virtual void Stop(uint32_t source) = 0;
    virtual void Queue(uint32_t source, int32_t count, const uint32_t* buffers) = 0;
    // Takes the oldest played buffer off the source's queue; 0 when none has played.
    virtual uint32_t Unqueue(uint32_t source) = 0;

    virtual void GenBuffers(int32_t count, uint32_t* out) = 0;
    virtual void DeleteBuffers(int32_t count, const uint32_t* buffers) = 0;
    virtual bool IsBuffer(uint32_t buffer) = 0;
    virtual void BufferData(uint32_t buffer, EAudioFormat format, const void* data, int32_t bytes, int32_t rate) = 0;
    virtual int32_t GetBufferInfo(uint32_t buffer, EAudioBufferInfo what) = 0;

    virtual void SetListenerVector(EAudioVector what, const float* xyz) = 0;
    virtual void SetListenerOrientation(const float* atAndUp) = 0;  // 6 numbers: forward, then up
    virtual void SetListenerGain(float gain) = 0;
    virtual void SetDistanceModel(EAudioDistanceModel model) = 0;

    // The error the calls since the last take raised (the device's own code), or 0.
    virtual int32_t TakeError() = 0;

    // Capture devices by name; a recorder records 16-bit mono at the rate it was opened with.
    virtual std::vector<std::string> CaptureDeviceNames() = 0;
    virtual void* CaptureOpen(const char* name, int32_t rate, int32_t bufferSamples) = 0;  // null: failed
    virtual void CaptureStart(void* recorder) = 0;
    virtual void CaptureClose(void* recorder) = 0;  // stops it first
    virtual int32_t CaptureAvailable(void* recorder) = 0;
    virtual void CaptureRead(void* recorder, void* out, int32_t samples) = 0;
};

// The backend in use: the null one with "-noaudio" (or no device at start-up), else OpenAL's while
// a device is open, else the silent one.
CAudioBackend& Audio_Backend();
inline bool Audio_HasDevice() { return Audio_Backend().HasDevice(); }
// "-noaudio": the null backend serves even while a device is open; start-up then opens none, and
// sets it itself when it finds no device.
void Audio_SetNoAudio(bool off);
bool Audio_IsOff();
// The backends (tests drive the null ones directly).
CAudioBackend& AudioBackend_OpenAL();
CAudioBackend& AudioBackend_Null();
CAudioBackend& AudioBackend_Silent();
// Makes the backend in use follow the device: called when the device opens or closes.
void AudioBackend_Select();
