// The OpenAL Soft backend and the device it plays through: the only code that speaks to OpenAL.
#include "Files/Sound/Audio_Device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Sound/Audio_Backend.h"

namespace {
// Opens either the default output or a loopback device that renders into memory, and translates
// the engine's audio calls into OpenAL ones. One device and one context exist at a time, held in
// the variables below: opening closes the previous pair first, and a failed open leaves none
// behind. Backend calls name no device, as OpenAL applies them to the current context, so a
// context has to be made before sources and buffers are used. AudioBackend_Select runs after each
// successful open and each close.
ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
// Tells which kind of device g_device is; alcRenderSamplesSOFT may be used on a loopback device
// only.
bool g_loopback = false;
bool g_nullOutput = false;  // chosen here for a machine with nothing to play through

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A sound server that takes clients (PulseAudio, or PipeWire, which ALSA's default can reach too).
bool SoundServerRunning() {
    if (getenv("PULSE_SERVER")) return true;
    if (Exists("/run/pulse/native")) return true;  // a system-wide server
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    // Without a runtime directory there is no per-user socket to look for, and the answer is
    // false.
    return runtime && (Exists(std::string(runtime) + "/pulse/native") || Exists(std::string(runtime) + "/pipewire-0"));
}

// An ALSA playback device (/dev/snd/pcmC<card>D<device>p) or an OSS one.
bool PlaybackHardwarePresent() {
    if (Exists("/dev/dsp")) return true;
    DIR* folder = opendir("/dev/snd");
    if (!folder) return false;
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        // The last letter gives the direction: pcmC0D0p is for playback and matches, while
        // pcmC0D0c is for capture and does not.
        if (name.compare(0, 4, "pcmC") == 0 && name.back() == 'p') {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}

// OpenAL Soft takes the first of its backends that starts, and the ALSA backend starts wherever
// its library is installed: on a machine without a card its open then fails, and libasound and
// OpenAL both print their errors into the player's terminal. So unless the player has chosen the
// drivers, a machine with nothing to play through gets OpenAL's null output, chosen before
// OpenAL first reads its driver list (once per process).
void ChooseNullOutputWhenNothingPlays() {
    static bool decided = false;
    if (decided) return;
    decided = true;
    // A variable that is set but empty also counts as the player's choice, since getenv then
    // returns a pointer that is not null.
    if (getenv("ALSOFT_DRIVERS") || SoundServerRunning() || PlaybackHardwarePresent()) return;
    setenv("ALSOFT_DRIVERS", "null", 1);
    g_nullOutput = true;
}

// Expects g_device to be open. If the context cannot be made or made current, the device is closed
// too, so a caller that gets false has nothing to clean up.
bool MakeContext(const ALCint* attributes) {
    g_context = alcCreateContext(g_device, attributes);
    if (!g_context || !alcMakeContextCurrent(g_context)) {
        AudioDevice_Close();
        return false;
    }
    AudioBackend_Select();
    return true;
}
}  // namespace

bool AudioDevice_OpenDefault() {
    AudioDevice_Close();
    ChooseNullOutputWhenNothingPlays();
    g_device = alcOpenDevice(nullptr);
    if (!g_device) return false;
    g_loopback = false;
    // Pairs of name and value ended by a 0. HRTF, the filtering meant for headphones, is switched
    // off explicitly because OpenAL Soft may otherwise enable it by itself.
    const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
    return MakeContext(attributes);
}

bool AudioDevice_OpenLoopback(int32_t rate) {
    AudioDevice_Close();
    // The loopback functions belong to an extension, so its presence is checked before the first
    // of them is called.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    g_device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!g_device) return false;
    g_loopback = true;
    // A loopback device has no hardware to take a format from, so channels, sample type and rate
    // must all be given. They also fix the layout that AudioDevice_Render writes: interleaved
    // stereo floats.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    return MakeContext(attributes);
}

void AudioDevice_Render(float* out, int32_t frames) {
    // The buffer needs two floats a frame: 512 frames fill 1024 floats. Without a loopback device
    // nothing is written and the buffer keeps its contents.
    if (g_device && g_loopback) alcRenderSamplesSOFT(g_device, out, frames);
}

bool AudioDevice_IsOpen() { return g_context != nullptr; }

bool AudioDevice_IsNullOutput() { return g_nullOutput; }

void AudioDevice_Close() {
    if (g_context) {
        // The order matters: a context is released as the current one before it is destroyed, and
        // a device cannot be closed while it still has a context.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_context);
        g_context = nullptr;
    }
    if (g_device) alcCloseDevice(g_device);
    g_device = nullptr;
    // g_nullOutput is left as it is, because the driver choice behind it holds for the whole
    // process.
    g_loopback = false;
    AudioBackend_Select();
}

// ---- the backend ---------------------------------------------------------------------------

namespace {

ALenum FormatOf(EAudioFormat format) {
    switch (format) {
        case EAudioFormat::Mono8: return AL_FORMAT_MONO8;
        case EAudioFormat::Mono16: return AL_FORMAT_MONO16;
        case EAudioFormat::Stereo8: return AL_FORMAT_STEREO8;
        case EAudioFormat::Stereo16: return AL_FORMAT_STEREO16;
    }
    return AL_FORMAT_MONO16;
}

ALenum FloatParam(EAudioFloat what) {
    switch (what) {
        case EAudioFloat::Gain: return AL_GAIN;
        case EAudioFloat::Pitch: return AL_PITCH;
        case EAudioFloat::MaxDistance: return AL_MAX_DISTANCE;
        case EAudioFloat::ReferenceDistance: return AL_REFERENCE_DISTANCE;
        case EAudioFloat::Rolloff: return AL_ROLLOFF_FACTOR;
        case EAudioFloat::SecOffset: return AL_SEC_OFFSET;
    }
    return AL_GAIN;
}

ALenum IntParam(EAudioInt what) {
    switch (what) {
        case EAudioInt::Buffer: return AL_BUFFER;
        case EAudioInt::Looping: return AL_LOOPING;
        case EAudioInt::Relative: return AL_SOURCE_RELATIVE;
        case EAudioInt::SampleOffset: return AL_SAMPLE_OFFSET;
        case EAudioInt::Queued: return AL_BUFFERS_QUEUED;
        case EAudioInt::Processed: return AL_BUFFERS_PROCESSED;
    }
    return AL_BUFFER;
}

ALenum VectorParam(EAudioVector what) { return what == EAudioVector::Position ? AL_POSITION : AL_VELOCITY; }

EAudioState StateOf(ALint state) {
    switch (state) {
        case AL_PLAYING: return EAudioState::Playing;
        case AL_PAUSED: return EAudioState::Paused;
        case AL_STOPPED: return EAudioState::Stopped;
        // Covers AL_INITIAL, the state of a source that has not been played yet.
        default: return EAudioState::Initial;
    }
}

// The interface passes recorders as void pointers to keep OpenAL types out of it; a recorder is
// the device that CaptureOpen returned.
ALCdevice* CaptureDevice(void* recorder) { return static_cast<ALCdevice*>(recorder); }

class COpenALBackend final : public CAudioBackend {
public:
    bool HasDevice() const override { return true; }

    void GenSources(int32_t count, uint32_t* out) override { alGenSources(count, out); }
    void DeleteSources(int32_t count, const uint32_t* sources) override { alDeleteSources(count, sources); }
    void SetFloat(uint32_t source, EAudioFloat what, float value) override {
        alSourcef(source, FloatParam(what), value);
    }
    void SetInt(uint32_t source, EAudioInt what, int32_t value) override {
        // Flags go over as the device's own true and false.
        if (what == EAudioInt::Looping || what == EAudioInt::Relative) value = value ? AL_TRUE : AL_FALSE;
        alSourcei(source, IntParam(what), value);
    }
    void SetVector(uint32_t source, EAudioVector what, float x, float y, float z) override {
        alSource3f(source, VectorParam(what), x, y, z);
    }
    float GetFloat(uint32_t source, EAudioFloat what) override {
        ALfloat value = 0.0f;
        alGetSourcef(source, FloatParam(what), &value);
        return value;
    }
    int32_t GetInt(uint32_t source, EAudioInt what) override {
        // A failed query leaves the variable untouched, so the caller gets 0. For a count of
        // queued or processed buffers that means a loop over them does nothing.
        ALint value = 0;
        alGetSourcei(source, IntParam(what), &value);
        return value;
    }
    EAudioState GetState(uint32_t source) override {
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return StateOf(state);
    }
    void Play(uint32_t source) override { alSourcePlay(source); }
    void Pause(uint32_t source) override { alSourcePause(source); }
    void Stop(uint32_t source) override { alSourceStop(source); }
    void Queue(uint32_t source, int32_t count, const uint32_t* buffers) override {
        alSourceQueueBuffers(source, count, buffers);
    }
    uint32_t Unqueue(uint32_t source) override {
        // OpenAL gives back only buffers that have been played through, which is why a source is
        // stopped before its whole queue is emptied. If none can be taken off, the result is 0,
        // which names no buffer.
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        return buffer;
    }

    void GenBuffers(int32_t count, uint32_t* out) override { alGenBuffers(count, out); }
    // OpenAL refuses to delete a buffer still attached to a source, so it has to be unqueued or
    // its source deleted first.
    void DeleteBuffers(int32_t count, const uint32_t* buffers) override { alDeleteBuffers(count, buffers); }
    bool IsBuffer(uint32_t buffer) override { return alIsBuffer(buffer) == AL_TRUE; }
    void BufferData(uint32_t buffer, EAudioFormat format, const void* data, int32_t bytes, int32_t rate) override {
        // OpenAL copies the samples before returning, so the caller may overwrite its memory at
        // once, as the sync groups do with their mix blocks.
        alBufferData(buffer, FormatOf(format), data, bytes, rate);
    }
    int32_t GetBufferInfo(uint32_t buffer, EAudioBufferInfo what) override {
        // Indexed by the enumerator's value, so the entries must stay in the order of
        // EAudioBufferInfo.
        static const ALenum kInfo[] = {AL_SIZE, AL_BITS, AL_CHANNELS, AL_FREQUENCY};
        ALint value = 0;
        alGetBufferi(buffer, kInfo[int32_t(what)], &value);
        return value;
    }

    void SetListenerVector(EAudioVector what, const float* xyz) override { alListenerfv(VectorParam(what), xyz); }
    // Takes six floats: the direction the listener faces, then the up direction.
    void SetListenerOrientation(const float* atAndUp) override { alListenerfv(AL_ORIENTATION, atAndUp); }
    void SetListenerGain(float gain) override { alListenerf(AL_GAIN, gain); }
    void SetDistanceModel(EAudioDistanceModel model) override {
        // Indexed by the value of EAudioDistanceModel; an enumerator added or moved there needs
        // the same change here.
        static const ALenum kModels[] = {AL_NONE,
                                         AL_INVERSE_DISTANCE,
                                         AL_INVERSE_DISTANCE_CLAMPED,
                                         AL_LINEAR_DISTANCE,
                                         AL_LINEAR_DISTANCE_CLAMPED,
                                         AL_EXPONENT_DISTANCE,
                                         AL_EXPONENT_DISTANCE_CLAMPED};
        alDistanceModel(kModels[int32_t(model)]);
    }

    // Reading the error also clears it, so a second call straight afterwards reports none unless
    // something else has failed.
    int32_t TakeError() override { return alGetError(); }

    std::vector<std::string> CaptureDeviceNames() override {
        std::vector<std::string> names;
        const ALCchar* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
        // The names lie one after another, each ended by a zero byte, with an empty name closing
        // the list. For "A", "BC" the pointer moves on by 2, then by 3, and meets the closing
        // zero. A null list gives no names.
        for (const ALCchar* name = list; name && *name; name += strlen(name) + 1) names.emplace_back(name);
        return names;
    }
    void* CaptureOpen(const char* name, int32_t rate, int32_t bufferSamples) override {
        // Records 16-bit mono, so a sample is two bytes and bufferSamples takes twice that number
        // of bytes. The result is null when the device cannot be opened.
        return alcCaptureOpenDevice(name, ALCuint(rate), AL_FORMAT_MONO16, bufferSamples);
    }
    void CaptureStart(void* recorder) override { alcCaptureStart(CaptureDevice(recorder)); }
    void CaptureClose(void* recorder) override {
        alcCaptureStop(CaptureDevice(recorder));
        alcCaptureCloseDevice(CaptureDevice(recorder));
    }
    int32_t CaptureAvailable(void* recorder) override {
        ALCint samples = 0;
        alcGetIntegerv(CaptureDevice(recorder), ALC_CAPTURE_SAMPLES, 1, &samples);
        return samples;
    }
    void CaptureRead(void* recorder, void* out, int32_t samples) override {
        // Asking for more samples than CaptureAvailable reports is an error in OpenAL and delivers
        // none, so the count has to be checked first. The output needs two bytes for each sample.
        alcCaptureSamples(CaptureDevice(recorder), out, samples);
    }
};

}  // namespace

CAudioBackend& AudioBackend_OpenAL() {
    // Built on the first call and shared by all callers. It has no fields of its own, so it stays
    // usable when the device is closed and another opened.
    static COpenALBackend backend;
    return backend;
}
