#include "Files/Sound/Audio_Device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {
ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
bool g_loopback = false;
bool g_nullOutput = false;  // chosen here for a machine with nothing to play through

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A sound server that takes clients (PulseAudio, or PipeWire, which ALSA's default can reach too).
bool SoundServerRunning() {
    if (getenv("PULSE_SERVER")) return true;
    if (Exists("/run/pulse/native")) return true;  // a system-wide server
    const char* runtime = getenv("XDG_RUNTIME_DIR");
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
    if (getenv("ALSOFT_DRIVERS") || SoundServerRunning() || PlaybackHardwarePresent()) return;
    setenv("ALSOFT_DRIVERS", "null", 1);
    g_nullOutput = true;
}

bool MakeContext(const ALCint* attributes) {
    g_context = alcCreateContext(g_device, attributes);
    if (!g_context || !alcMakeContextCurrent(g_context)) {
        AudioDevice_Close();
        return false;
    }
    return true;
}
}  // namespace

bool AudioDevice_OpenDefault() {
    AudioDevice_Close();
    ChooseNullOutputWhenNothingPlays();
    g_device = alcOpenDevice(nullptr);
    if (!g_device) return false;
    g_loopback = false;
    const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
    return MakeContext(attributes);
}

bool AudioDevice_OpenLoopback(int32_t rate) {
    AudioDevice_Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    g_device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!g_device) return false;
    g_loopback = true;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    return MakeContext(attributes);
}

void AudioDevice_Render(float* out, int32_t frames) {
    if (g_device && g_loopback) alcRenderSamplesSOFT(g_device, out, frames);
}

bool AudioDevice_IsOpen() { return g_context != nullptr; }

bool AudioDevice_IsNullOutput() { return g_nullOutput; }

void AudioDevice_Close() {
    if (g_context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_context);
        g_context = nullptr;
    }
    if (g_device) alcCloseDevice(g_device);
    g_device = nullptr;
    g_loopback = false;
}
