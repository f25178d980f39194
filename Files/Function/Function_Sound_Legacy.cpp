// The legacy engine's "sound_" built-ins, the CD built-ins and the media command. The legacy
// calls do nothing while the new audio engine serves the game or with "-noaudio"; a call naming
// a sound that does not exist says so and does nothing else.
#include <string>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Sound_Builtins.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_CdAudio.h"
#include "Files/Sound/Sound_Legacy.h"
#include "Files/Sound/Sound_Mci.h"

namespace {

bool LegacyOff() { return Audio_NewAudio() || !Audio_HasDevice(); }

// The sound of the first argument, or null after reporting that it does not exist.
CSound* SoundArg(ScriptValue* args) {
    CSound* sound = Sound_Get(Arg_Int32(args, 0));
    if (!sound) Error_ShowAction("Sound does not exist.", false);
    return sound;
}

void Play(ScriptValue* args, bool loop) {
    if (LegacyOff()) return;
    CSound* sound = SoundArg(args);
    if (!sound) return;
    const int32_t slot = SoundGetIndex(sound);
    SoundHW_Play(sound->fileName.c_str(), slot, loop);
    SoundHW_SetVolume(slot, sound->volume, 1);
}

}  // namespace

SOUND_BUILTIN(F_SoundPlay) { Play(args, false); }
SOUND_BUILTIN(F_SoundLoop) { Play(args, true); }

SOUND_BUILTIN(F_SoundStop) {
    if (LegacyOff()) return;
    if (CSound* sound = SoundArg(args)) SoundHW_Stop(sound->fileName.c_str(), SoundGetIndex(sound));
}

SOUND_BUILTIN(F_SoundStopAll) {
    if (!LegacyOff()) SoundHW_StopAll();
}

SOUND_BUILTIN(F_SoundIsPlaying) {
    if (LegacyOff()) return;
    CSound* sound = Sound_Get(Arg_Int32(args, 0));
    Value_SetReal(result, sound && SoundHW_IsPlaying(sound->fileName.c_str(), SoundGetIndex(sound)) ? 1.0 : 0.0);
}

SOUND_BUILTIN(F_SoundVolume) {
    if (LegacyOff()) return;
    CSound* sound = SoundArg(args);
    if (!sound) return;
    sound->volume = Arg_Real(args, 1);
    SoundHW_SetVolume(SoundGetIndex(sound), sound->volume, 1);
}

SOUND_BUILTIN(F_SoundFade) {
    if (LegacyOff()) return;
    if (CSound* sound = SoundArg(args)) SoundHW_SetVolume(SoundGetIndex(sound), Arg_Real(args, 1), Arg_Int32(args, 2));
}

SOUND_BUILTIN(F_SoundPan) {
    if (LegacyOff()) return;
    if (CSound* sound = SoundArg(args)) SoundHW_SetPan(SoundGetIndex(sound), Arg_Real(args, 1));
}

SOUND_BUILTIN(F_SoundBackgroundTempo) {}
SOUND_BUILTIN(F_SoundSetSearchDirectory) {}

SOUND_BUILTIN(F_SoundGlobalVolume) {
    if (!LegacyOff()) SoundHW_SetMasterVolume(Arg_Real(args, 0));
}

SOUND_BUILTIN(F_SoundCheckOnly) {
    if (!LegacyOff()) SoundArg(args);
}

// These three look the sound up whichever engine runs: with the new engine the legacy list is
// empty, so they report the sound missing where their siblings stay silent.
SOUND_BUILTIN(F_SoundCheckUngated) {
    if (Audio_HasDevice()) SoundArg(args);
}

// ---- CD audio and the media command --------------------------------------------------------------

SOUND_BUILTIN(F_CdInit) { CDAudio_Init(); }
SOUND_BUILTIN(F_CdPresent) { Value_SetReal(result, CDAudio_IsPresent() ? 1.0 : 0.0); }
SOUND_BUILTIN(F_CdNumber) { Value_SetReal(result, CDAudio_TrackCount()); }
SOUND_BUILTIN(F_CdPlaying) { Value_SetReal(result, CDAudio_IsPlaying() ? 1.0 : 0.0); }
SOUND_BUILTIN(F_CdPaused) { Value_SetReal(result, CDAudio_IsPaused() ? 1.0 : 0.0); }
SOUND_BUILTIN(F_CdTrack) { Value_SetReal(result, CDAudio_GetTrack()); }
SOUND_BUILTIN(F_CdLength) { Value_SetReal(result, CDAudio_GetLength()); }
SOUND_BUILTIN(F_CdTrackLength) { Value_SetReal(result, CDAudio_GetTrackLength(Arg_Int32(args, 0))); }
SOUND_BUILTIN(F_CdPosition) { Value_SetReal(result, CDAudio_GetPosition()); }
SOUND_BUILTIN(F_CdTrackPosition) { Value_SetReal(result, CDAudio_GetTrackPosition()); }
SOUND_BUILTIN(F_CdPlay) { CDAudio_Play(Arg_Int32(args, 0), Arg_Int32(args, 1)); }
SOUND_BUILTIN(F_CdStop) { CDAudio_Stop(); }
SOUND_BUILTIN(F_CdPause) { CDAudio_Pause(); }
SOUND_BUILTIN(F_CdResume) { CDAudio_Resume(); }
SOUND_BUILTIN(F_CdSetPosition) { CDAudio_SetPosition(Arg_Int32(args, 0)); }
SOUND_BUILTIN(F_CdSetTrackPosition) { CDAudio_SetTrackPosition(Arg_Int32(args, 0)); }
SOUND_BUILTIN(F_CdOpenDoor) { CDAudio_OpenDoor(); }
SOUND_BUILTIN(F_CdCloseDoor) { CDAudio_CloseDoor(); }

SOUND_BUILTIN(F_MciCommand) {
    char reply[256] = {0};
    Mci_SendString(Arg_String(args, 0), reply, sizeof reply);
    Value_SetString(result, reply);
}
