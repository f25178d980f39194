#include "Files/Sound/Audio_Backend.h"

#include "Files/Sound/Audio_Device.h"

namespace {
bool g_noAudio = false;  // "-noaudio"
CAudioBackend* g_backend = nullptr;
}  // namespace

CAudioBackend& Audio_Backend() { return g_backend ? *g_backend : AudioBackend_Null(); }

void AudioBackend_Select() {
    g_backend = !g_noAudio && AudioDevice_IsOpen() ? &AudioBackend_OpenAL() : &AudioBackend_Null();
}

void Audio_SetNoAudio(bool off) {
    g_noAudio = off;
    AudioBackend_Select();
}

bool Audio_IsOff() { return g_noAudio; }
