// The "audio_" built-ins: thin wrappers over the audio engine. Every one returns at once, leaving
// its result as the caller set it, when the game runs without a sound device or with "-noaudio"
// (stopping a recording excepted, so that a capture device is always let go).
#include <cstdio>

#include "Files/Base/Console.h"
#include "Platform/ModuleState.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Function/Function_Sound_Builtins.h"
#include "Files/Sound/Audio_Buffer.h"
#include "Files/Sound/Audio_Emitter.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Ogg.h"

// A macro rather than a function because its return has to leave the built-in that uses it. It
// relies on the parameter names that SOUND_BUILTIN gives, and the casts quiet warnings about
// unused ones. It expands to two statements and ends without a semicolon, so it belongs on a line
// of its own at the top of a body, before any argument is read.
#define AUDIO_GATE()                     \
    (void)self, (void)other, (void)argc; \
    if (!Audio_HasDevice()) return

namespace {

// Only prints to the console; the calling script goes on.
void Deprecated(const char* name) { Console_Main().Output("%s :: deprecated function\n", name); }

}  // namespace

// The displays' bits live in the overlay's flag word, which each setter assigns whole.
uint32_t Sound_DebugOverlayFlags() { return DebugOverlay_GetFlags(); }
// -1 means that no sync group is being shown.
int32_t Sound_DebugSyncGroup() { return Audio_DebugSyncGroup(); }
// Puts back only the chosen sync group; the overlay's flag word is not touched here.
void Sound_ResetDebugOverlay() { Audio_SetDebugSyncGroup(-1); }

namespace {
// The constant exists for its initialiser: it registers the reset during static initialisation,
// before main runs, so no start-up code has to call it.
const bool kResetRegistered = Module_RegisterReset(kLevelFunction, Sound_ResetDebugOverlay);
}  // namespace

// ---- listener and emitters -------------------------------------------------------------------

SOUND_BUILTIN(F_AudioListenerPosition) {
    AUDIO_GATE();
    // The calls without an index act on listener 0. F_AudioListenerSetPosition and its neighbours
    // take the index as argument 0, which moves the coordinates up by one.
    Audio_SetListenerPosition(0, Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2));
}
SOUND_BUILTIN(F_AudioListenerVelocity) {
    AUDIO_GATE();
    Audio_SetListenerVelocity(0, Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2));
}
SOUND_BUILTIN(F_AudioListenerOrientation) {
    AUDIO_GATE();
    // Six components in two groups of three, passed on in the order the script gives them.
    Audio_SetListenerOrientation(0, Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                                 Arg_Float(args, 4), Arg_Float(args, 5));
}
SOUND_BUILTIN(F_AudioEmitterPosition) {
    AUDIO_GATE();
    // The emitter's index comes first and the three coordinates follow; the velocity call has the
    // same layout.
    Audio_SetEmitterPosition(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3));
}
SOUND_BUILTIN(F_AudioEmitterVelocity) {
    AUDIO_GATE();
    Audio_SetEmitterVelocity(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3));
}
SOUND_BUILTIN(F_AudioSystem) {
    AUDIO_GATE();
    // Yes-or-no answers go back to scripts as the reals 1 and 0, here and in the other queries
    // below.
    Value_SetReal(result, Audio_NewAudio() ? 1.0 : 0.0);
}
SOUND_BUILTIN(F_AudioEmitterCreate) {
    AUDIO_GATE();
    // The number stored here is what the other emitter calls expect as their argument 0.
    Value_SetReal(result, Audio_CreateEmitter());
}
SOUND_BUILTIN(F_AudioEmitterFree) {
    AUDIO_GATE();
    Audio_FreeEmitter(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioEmitterExists) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_EmitterExists(Arg_Int32(args, 0)) ? 1.0 : 0.0);
}
SOUND_BUILTIN(F_AudioEmitterGain) {
    AUDIO_GATE();
    Audio_SetEmitterGain(Arg_Int32(args, 0), Arg_Float(args, 1));
}
SOUND_BUILTIN(F_AudioEmitterPitch) {
    AUDIO_GATE();
    Audio_SetEmitterPitch(Arg_Int32(args, 0), Arg_Float(args, 1));
}
SOUND_BUILTIN(F_AudioEmitterFalloff) {
    AUDIO_GATE();
    Audio_SetEmitterFalloff(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3));
}
SOUND_BUILTIN(F_AudioEmitterGetGain) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetEmitterGain(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioEmitterGetPitch) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetEmitterPitch(Arg_Int32(args, 0)));
}

namespace {
// Shared body of the six getters below. It tests the device itself because AUDIO_GATE needs self,
// other and argc, which are not in scope here. The whole vector is fetched and one component kept.
void EmitterComponent(ScriptValue* result, ScriptValue* args, bool velocity, int component) {
    if (!Audio_HasDevice()) return;
    // Starts at zero so that the result is defined even if the engine writes nothing for the
    // index.
    float values[3] = {0.0f, 0.0f, 0.0f};
    if (velocity) {
        Audio_GetEmitterVelocity(Arg_Int32(args, 0), values);
    } else {
        Audio_GetEmitterPosition(Arg_Int32(args, 0), values);
    }
    Value_MakeReal(result, values[component]);
}
}  // namespace

// The flag picks velocity over position and the number picks the axis: F_AudioEmitterGetVy passes
// true and 1, so it reads values[1] of the velocity.
SOUND_BUILTIN(F_AudioEmitterGetX) { EmitterComponent(result, args, false, 0); }
SOUND_BUILTIN(F_AudioEmitterGetY) { EmitterComponent(result, args, false, 1); }
SOUND_BUILTIN(F_AudioEmitterGetZ) { EmitterComponent(result, args, false, 2); }
SOUND_BUILTIN(F_AudioEmitterGetVx) { EmitterComponent(result, args, true, 0); }
SOUND_BUILTIN(F_AudioEmitterGetVy) { EmitterComponent(result, args, true, 1); }
SOUND_BUILTIN(F_AudioEmitterGetVz) { EmitterComponent(result, args, true, 2); }

SOUND_BUILTIN(F_AudioListenerSetPosition) {
    AUDIO_GATE();
    Audio_SetListenerPosition(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3));
}
SOUND_BUILTIN(F_AudioListenerSetVelocity) {
    AUDIO_GATE();
    Audio_SetListenerVelocity(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3));
}
SOUND_BUILTIN(F_AudioListenerSetOrientation) {
    AUDIO_GATE();
    Audio_SetListenerOrientation(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                                 Arg_Float(args, 4), Arg_Float(args, 5), Arg_Float(args, 6));
}
SOUND_BUILTIN(F_AudioListenerGetData) {
    AUDIO_GATE();
    // Left uninitialised, so it may be read only once Audio_GetListenerValues has succeeded; on
    // failure the script gets -1 and no map is made.
    float v[12];
    if (!Audio_GetListenerValues(Arg_Int32(args, 0), v)) {
        Value_SetReal(result, -1.0);
        return;
    }
    // The keys are matched to v by position alone, so their order has to follow the order in which
    // the engine fills the array: v[4] goes under "vy" and v[9] under "up_x".
    static const char* const kKeys[12] = {"x",        "y",        "z",        "vx",   "vy",   "vz",
                                          "lookat_x", "lookat_y", "lookat_z", "up_x", "up_y", "up_z"};
    DsMapPair pairs[12];
    // A null third member marks the pair as a number; a string there makes it a text value, as
    // "name" shows in F_AudioGetListenerInfo.
    for (int i = 0; i < 12; ++i) pairs[i] = DsMapPair{kKeys[i], double(v[i]), nullptr};
    // Each successful call creates another map and hands its index to the script.
    Value_SetReal(result, DsMap_CreateFromPairs(12, pairs));
}
SOUND_BUILTIN(F_AudioGetListenerInfo) {
    AUDIO_GATE();
    // Only index 0 is described; any other gives -1 instead of a map.
    if (Arg_Int32(args, 0) != 0) {
        Value_SetReal(result, -1.0);
        return;
    }
    // The contents are fixed and not read from the engine. The 0.0 beside "default" only fills the
    // number's place, since that pair carries text.
    const DsMapPair pairs[3] = {{"name", 0.0, "default"}, {"mask", 1.0, nullptr}, {"index", 0.0, nullptr}};
    Value_SetReal(result, DsMap_CreateFromPairs(3, pairs));
}
SOUND_BUILTIN(F_AudioGetListenerCount) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetListenerCount());
}
SOUND_BUILTIN(F_AudioGetListenerMask) {
    AUDIO_GATE();
    // A double holds every 32-bit integer exactly, so no bit of a mask is lost on its way to the
    // script.
    Value_SetReal(result, double(Audio_GetListenerMask()));
}
SOUND_BUILTIN(F_AudioSetListenerMask) {
    AUDIO_GATE();
    // Read as unsigned so that a mask with the top bit set, such as 2147483648, is not taken for a
    // value out of the signed range.
    Audio_SetListenerMask(Arg_UInt32(args, 0));
}
SOUND_BUILTIN(F_AudioSoundGetListenerMask) {
    AUDIO_GATE();
    Value_SetReal(result, double(Audio_GetSoundListenerMask(Arg_Int32(args, 0))));
}
SOUND_BUILTIN(F_AudioSoundSetListenerMask) {
    AUDIO_GATE();
    Audio_SetSoundListenerMask(Arg_Int32(args, 0), Arg_UInt32(args, 1));
}
SOUND_BUILTIN(F_AudioEmitterGetListenerMask) {
    AUDIO_GATE();
    Value_SetReal(result, double(Audio_GetEmitterListenerMask(Arg_Int32(args, 0))));
}
SOUND_BUILTIN(F_AudioEmitterSetListenerMask) {
    AUDIO_GATE();
    Audio_SetEmitterListenerMask(Arg_Int32(args, 0), Arg_UInt32(args, 1));
}

// ---- playing and control -----------------------------------------------------------------------

SOUND_BUILTIN(F_AudioPlaySound) {
    AUDIO_GATE();
    // The real argument stands second here but last in F_AudioPlaySoundOn and F_AudioPlaySoundAt,
    // so argument lists cannot be copied from one to another.
    Value_SetReal(result, Audio_PlaySimpleSound(Arg_Int32(args, 0), Arg_Real(args, 1), Arg_Int32(args, 2)));
}
SOUND_BUILTIN(F_AudioPlaySoundOn) {
    AUDIO_GATE();
    // Here argument 0 is not the sound alone as in F_AudioPlaySound: two indices come first, then
    // an integer and the real.
    Value_SetReal(result, Audio_PlaySound(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Real(args, 3)));
}
SOUND_BUILTIN(F_AudioPlaySoundAt) {
    AUDIO_GATE();
    // Nine arguments: an index, six reals, an integer and a last real. The mix of Arg_Int32 and
    // Arg_Real has to follow that order.
    Value_SetReal(result, Audio_PlaySoundAt(Arg_Int32(args, 0), Arg_Real(args, 1), Arg_Real(args, 2), Arg_Real(args, 3),
                                   Arg_Real(args, 4), Arg_Real(args, 5), Arg_Real(args, 6), Arg_Int32(args, 7),
                                   Arg_Real(args, 8)));
}
SOUND_BUILTIN(F_AudioFalloffSetModel) {
    AUDIO_GATE();
    Audio_SetFalloffModel(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioStopSound) {
    AUDIO_GATE();
    Audio_StopSound(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioStopAll) {
    AUDIO_GATE();
    Audio_StopAll(false);
}
SOUND_BUILTIN(F_AudioPauseSound) {
    AUDIO_GATE();
    Audio_PauseSound(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioResumeSound) {
    AUDIO_GATE();
    Audio_ResumeSound(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioPauseAll) {
    AUDIO_GATE();
    Audio_PauseAll();
}
SOUND_BUILTIN(F_AudioResumeAll) {
    AUDIO_GATE();
    Audio_ResumeAll();
}
SOUND_BUILTIN(F_AudioIsPlaying) {
    AUDIO_GATE();
    // Whatever index the script holds is passed on unchecked; deciding what it names is left to
    // the engine, as in the other calls of this section.
    Value_SetReal(result, Audio_IsPlaying(Arg_Int32(args, 0)) ? 1.0 : 0.0);
}
SOUND_BUILTIN(F_AudioIsPaused) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_IsPaused(Arg_Int32(args, 0)) ? 1.0 : 0.0);
}
SOUND_BUILTIN(F_AudioExists) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_SoundExists(Arg_Int32(args, 0)) ? 1.0 : 0.0);
}
SOUND_BUILTIN(F_AudioGetType) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetType(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioGetName) {
    AUDIO_GATE();
    Value_SetString(result, Audio_GetName(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioMasterGain) {
    AUDIO_GATE();
    // The older one-argument form is fixed to index 0; F_AudioSetMasterGain takes the index from
    // the script.
    Audio_SetMasterGain(0, Arg_Float(args, 0));
}
SOUND_BUILTIN(F_AudioSetMasterGain) {
    AUDIO_GATE();
    Audio_SetMasterGain(Arg_Int32(args, 0), Arg_Float(args, 1));
}
SOUND_BUILTIN(F_AudioGetMasterGain) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetMasterGain(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioChannelNum) {
    AUDIO_GATE();
    Audio_SetChannelCount(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioSoundGain) {
    AUDIO_GATE();
    // The gain is a float, while the argument after it is cut to an integer, as in
    // F_AudioGroupSetGain.
    Audio_SetGain(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Int32(args, 2));
}
SOUND_BUILTIN(F_AudioSoundGetGain) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetGain(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioSoundPitch) {
    AUDIO_GATE();
    Audio_SetPitch(Arg_Int32(args, 0), Arg_Float(args, 1));
}
SOUND_BUILTIN(F_AudioSoundGetPitch) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetPitch(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioSoundLength) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_SoundLength(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioSoundSetTrackPosition) {
    AUDIO_GATE();
    Audio_SetTrackPosition(Arg_Int32(args, 0), Arg_Float(args, 1));
}
SOUND_BUILTIN(F_AudioSoundGetTrackPosition) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetTrackPos(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioDebug) {
    AUDIO_GATE();
    // Assigns the whole word, so switching this display on also hides the sync group display, and
    // a value of 0 or less clears both.
    DebugOverlay_SetFlags(Arg_Real(args, 0) > 0.0 ? kOverlayAudioVoices : 0u);
}

// The music calls of an older version are kept only to say they are gone.
SOUND_BUILTIN(F_AudioPlayMusic) {
    AUDIO_GATE();
    // Comes after the gate, so nothing is printed when there is no device.
    Deprecated("audio_play_music");
}
SOUND_BUILTIN(F_AudioStopMusic) {
    AUDIO_GATE();
    Deprecated("audio_stop_music");
}
SOUND_BUILTIN(F_AudioPauseMusic) {
    AUDIO_GATE();
    Deprecated("audio_pause_music");
}
SOUND_BUILTIN(F_AudioResumeMusic) {
    AUDIO_GATE();
    Deprecated("audio_resume_music");
}
SOUND_BUILTIN(F_AudioMusicIsPlaying) {
    AUDIO_GATE();
    Deprecated("audio_music_is_playing");
    // The one query among the music calls, so it also needs an answer: scripts that wait for music
    // to end see it as not playing.
    Value_SetReal(result, 0.0);
}
SOUND_BUILTIN(F_AudioMusicGain) {
    AUDIO_GATE();
    Deprecated("audio_music_gain");
}

// ---- groups ------------------------------------------------------------------------------------

SOUND_BUILTIN(F_AudioGroupLoad) {
    AUDIO_GATE();
    // The real says whether the engine accepted the request; F_AudioGroupIsLoaded and
    // F_AudioGroupLoadProgress are the calls that tell how the group stands afterwards.
    Value_SetReal(result, AudioGroupLoad(Arg_Int32(args, 0)) ? 1.0 : 0.0);
}
SOUND_BUILTIN(F_AudioGroupUnload) {
    AUDIO_GATE();
    Value_SetReal(result, AudioGroupUnload(Arg_Int32(args, 0)) ? 1.0 : 0.0);
}
SOUND_BUILTIN(F_AudioGroupIsLoaded) {
    AUDIO_GATE();
    Value_SetReal(result, AudioGroupIsLoaded(Arg_Int32(args, 0)) ? 1.0 : 0.0);
}
SOUND_BUILTIN(F_AudioGroupLoadProgress) {
    AUDIO_GATE();
    Value_SetReal(result, AudioGroupLoadProgress(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioGroupName) {
    AUDIO_GATE();
    // One of the two results in this section of wrappers given as text; F_AudioGetName is the
    // other.
    Value_SetString(result, AudioGroupName(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioGroupStopAll) {
    AUDIO_GATE();
    Audio_StopGroup(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioGroupSetGain) {
    AUDIO_GATE();
    Audio_SetGroupGain(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Int32(args, 2));
}

// ---- buffer sounds, queues, streams, recording ---------------------------------------------------

SOUND_BUILTIN(F_AudioCreateBufferSound) {
    AUDIO_GATE();
    // All six arguments are integers and go on in the script's order, so swapping two would still
    // compile.
    Value_SetReal(result, Audio_CreateBufferSound(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2),
                                         Arg_Int32(args, 3), Arg_Int32(args, 4), Arg_Int32(args, 5)));
}
SOUND_BUILTIN(F_AudioFreeBufferSound) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_FreeBufferSound(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioCreatePlayQueue) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_CreatePlayQueue(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2)));
}
SOUND_BUILTIN(F_AudioFreePlayQueue) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_FreePlayQueue(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioQueueSound) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_QueueSound(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3)));
}
SOUND_BUILTIN(F_AudioCreateStream) {
    AUDIO_GATE();
    // The only call here that takes a string; the number it returns is what F_AudioDestroyStream
    // expects.
    Value_SetReal(result, Audio_CreateStream(Arg_String(args, 0)));
}
SOUND_BUILTIN(F_AudioDestroyStream) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_DestroyStream(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioGetRecorderCount) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetRecorderCount());
}
SOUND_BUILTIN(F_AudioGetRecorderInfo) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_GetRecorderInfo(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioStartRecording) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_StartRecording(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioStopRecording) {
    (void)self, (void)other, (void)argc;
    // Without the gate the result is written in every case, even with no device, so what
    // Audio_StopRecording returns then reaches the script too.
    Value_SetReal(result, Audio_StopRecording(Arg_Int32(args, 0)));
}

// ---- sync groups -------------------------------------------------------------------------------

SOUND_BUILTIN(F_AudioCreateSyncGroup) {
    AUDIO_GATE();
    // Compared as a real, so 0.5 counts as true while 0 and -1 count as false.
    Value_SetReal(result, Audio_CreateSyncGroup(Arg_Real(args, 0) > 0.0));
}
SOUND_BUILTIN(F_AudioDestroySyncGroup) {
    AUDIO_GATE();
    Audio_DestroySyncGroup(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioPlayInSyncGroup) {
    AUDIO_GATE();
    // Adds to a group by index; starting, pausing and stopping are done for the group as a whole
    // by the calls below.
    Value_SetReal(result, Audio_PlayInSyncGroup(Arg_Int32(args, 0), Arg_Int32(args, 1)));
}
SOUND_BUILTIN(F_AudioStartSyncGroup) {
    AUDIO_GATE();
    Audio_StartSyncGroup(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioPauseSyncGroup) {
    AUDIO_GATE();
    Audio_PauseSyncGroup(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioResumeSyncGroup) {
    AUDIO_GATE();
    Audio_ResumeSyncGroup(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioStopSyncGroup) {
    AUDIO_GATE();
    Audio_StopSyncGroup(Arg_Int32(args, 0));
}
SOUND_BUILTIN(F_AudioSyncGroupGetTrackPos) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_SyncGroupGetTrackPos(Arg_Int32(args, 0)));
}
SOUND_BUILTIN(F_AudioSyncGroupIsPlaying) {
    AUDIO_GATE();
    Value_SetReal(result, Audio_SyncGroupIsPlaying(Arg_Int32(args, 0)) ? 1.0 : 0.0);
}
SOUND_BUILTIN(F_AudioSyncGroupDebug) {
    AUDIO_GATE();
    // Has to come before the flag is set, because the next line asks the engine which group is
    // shown instead of trusting the argument.
    Audio_SetDebugSyncGroup(Arg_Int32(args, 0));
    // -1 clears the whole word, the voices display included; any other group replaces the word
    // with the sync bit alone.
    DebugOverlay_SetFlags(Audio_DebugSyncGroup() == -1 ? 0u : kOverlayAudioSync);
}
