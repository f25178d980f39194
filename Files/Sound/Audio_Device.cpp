#include "Files/Sound/Audio_Device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace {
ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
bool g_loopback = false;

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
