#include "Files/Sound/Audio_Backend.h"

#include <atomic>

#include "Files/Sound/Audio_Device.h"

namespace {
bool g_noAudio = false;  // "-noaudio", or start-up found no device
// Read by the stream threads too; changed only as the device opens or closes, or by the switch.
std::atomic<CAudioBackend*> g_backend{nullptr};
}  // namespace

CAudioBackend& Audio_Backend() {
    CAudioBackend* backend = g_backend.load(std::memory_order_acquire);
    return backend ? *backend : AudioBackend_Silent();
}

void AudioBackend_Select() {
    CAudioBackend* backend = &AudioBackend_Silent();
    if (g_noAudio) {
        backend = &AudioBackend_Null();
    } else if (AudioDevice_IsOpen()) {
        backend = &AudioBackend_OpenAL();
    }
    g_backend.store(backend, std::memory_order_release);
}

void Audio_SetNoAudio(bool off) {
    g_noAudio = off;
    AudioBackend_Select();
}

bool Audio_IsOff() { return g_noAudio; }
