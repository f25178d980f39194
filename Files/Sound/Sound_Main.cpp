#include "Files/Sound/Sound_Main.h"
#include "Platform/ModuleState.h"

#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sound/Audio_Device.h"
#include "Files/Sound/Sound_CdAudio.h"
#include "Files/Sound/Sound_Legacy.h"

namespace {
bool g_hardwareStarted = false;

// Fades count frames of the game speed in the newer format, else of the running room's speed.
int32_t FadeRate() {
    if (Header_MajorVersion() > 1) return int32_t(Header_GameSpeed());
    int32_t speed = 30;
    return Room_GetCurrentSpeed(&speed) ? speed : 30;
}
}  // namespace

void Sound_ResetTable() { Sound_Clear(); }
bool Sound_Init(const GameChunk& chunk) { return Sound_LegacyInit(chunk); }
bool Wave_Init(const GameChunk& chunk) { return Sound_LegacyWaves(chunk); }

bool Sound_Prepare() {
    SoundHW_Init();
    if (Audio_HasDevice()) Sound_PrepareAll();
    Audio_PrepareSounds();
    return true;
}

void Audio_SetOff(bool off) { Audio_SetNoAudio(off); }

void SoundHW_Init() {
    if (g_hardwareStarted) return;
    g_hardwareStarted = true;
    // "-noaudio" opens no device. Without one the null backend serves and the engine is off; on
    // OpenAL's null output the engine runs and nothing is heard.
    if (!Audio_IsOff()) {
        const bool opened = AudioDevice_OpenDefault();
        if (!opened || AudioDevice_IsNullOutput())
            Console_Main().Output("No sound device could be opened: the game runs without sound\n");
        if (!opened) Audio_SetNoAudio(true);
    }
    Audio_SetFadeRateLookup(FadeRate);
    SoundHardware_SetFrameRateLookup(FadeRate);
    Audio_Init(Option_Is(kOptionNewAudio));
}

void SoundHW_Tick() {
    if (!Audio_HasDevice()) return;
    if (g_hardwareStarted) SoundHardware_Tick();
    Audio_Tick();
}

void SoundHW_Shutdown() {
    if (!g_hardwareStarted) return;
    Audio_Shutdown();
    MP3_Shutdown();
    Sound_LegacyReset();
    AudioDevice_Close();
    g_hardwareStarted = false;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelSound, [] {
    SoundHW_Shutdown();
    Audio_SetNoAudio(false);
    Sound_LegacyReset();
});
}  // namespace

void Sound_StopAllAtGameEnd() { Audio_StopAll(true); }
void Sound_FreeAll() {
    Sound_Clear();
    Audio_FreeAssets();
}
