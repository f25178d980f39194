// The built-in bodies of the sound group, for its registration table.
#pragma once

#include "Files/Code/Code_Value.h"

// One signature for declarations and definitions, so the two cannot drift apart. The bodies use
// the parameter names directly, and AUDIO_GATE needs self, other and argc, so renaming one here
// breaks them. The functions have external linkage, which is why their definitions stand outside
// unnamed namespaces.
#define SOUND_BUILTIN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

// The legacy engine.
SOUND_BUILTIN(F_SoundPlay);
SOUND_BUILTIN(F_SoundLoop);
SOUND_BUILTIN(F_SoundStop);
SOUND_BUILTIN(F_SoundStopAll);
SOUND_BUILTIN(F_SoundIsPlaying);
SOUND_BUILTIN(F_SoundVolume);
SOUND_BUILTIN(F_SoundFade);
SOUND_BUILTIN(F_SoundPan);
SOUND_BUILTIN(F_SoundBackgroundTempo);
SOUND_BUILTIN(F_SoundGlobalVolume);
SOUND_BUILTIN(F_SoundSetSearchDirectory);
SOUND_BUILTIN(F_SoundCheckOnly);        // effects and the 3D position: the existence check alone
SOUND_BUILTIN(F_SoundCheckUngated);     // the other 3D settings: checked even with the new engine on

// CD audio and the media command.
SOUND_BUILTIN(F_CdInit);
SOUND_BUILTIN(F_CdPresent);
SOUND_BUILTIN(F_CdNumber);
SOUND_BUILTIN(F_CdPlaying);
SOUND_BUILTIN(F_CdPaused);
SOUND_BUILTIN(F_CdTrack);
SOUND_BUILTIN(F_CdLength);
SOUND_BUILTIN(F_CdTrackLength);
SOUND_BUILTIN(F_CdPosition);
SOUND_BUILTIN(F_CdTrackPosition);
SOUND_BUILTIN(F_CdPlay);
SOUND_BUILTIN(F_CdStop);
SOUND_BUILTIN(F_CdPause);
SOUND_BUILTIN(F_CdResume);
SOUND_BUILTIN(F_CdSetPosition);
SOUND_BUILTIN(F_CdSetTrackPosition);
SOUND_BUILTIN(F_CdOpenDoor);
SOUND_BUILTIN(F_CdCloseDoor);
SOUND_BUILTIN(F_MciCommand);

// Listener and emitters.
SOUND_BUILTIN(F_AudioListenerPosition);
// This and its two neighbours act on listener 0; the three F_AudioListenerSet calls further down
// take an index first.
SOUND_BUILTIN(F_AudioListenerVelocity);
SOUND_BUILTIN(F_AudioListenerOrientation);
SOUND_BUILTIN(F_AudioEmitterPosition);
SOUND_BUILTIN(F_AudioEmitterVelocity);
SOUND_BUILTIN(F_AudioSystem);
SOUND_BUILTIN(F_AudioEmitterCreate);
SOUND_BUILTIN(F_AudioEmitterFree);
SOUND_BUILTIN(F_AudioPlaySound);
// The three play calls differ in the order of their arguments as well as in number, so their rows
// are not interchangeable.
SOUND_BUILTIN(F_AudioPlaySoundOn);
SOUND_BUILTIN(F_AudioPlaySoundAt);
SOUND_BUILTIN(F_AudioFalloffSetModel);
SOUND_BUILTIN(F_AudioStopSound);
SOUND_BUILTIN(F_AudioPauseSound);
SOUND_BUILTIN(F_AudioResumeSound);
SOUND_BUILTIN(F_AudioPauseAll);
SOUND_BUILTIN(F_AudioResumeAll);
SOUND_BUILTIN(F_AudioIsPlaying);
SOUND_BUILTIN(F_AudioIsPaused);
SOUND_BUILTIN(F_AudioExists);
// Fixed to index 0; F_AudioSetMasterGain is the form with an index.
SOUND_BUILTIN(F_AudioMasterGain);
SOUND_BUILTIN(F_AudioEmitterExists);
SOUND_BUILTIN(F_AudioGetType);
SOUND_BUILTIN(F_AudioEmitterGain);
SOUND_BUILTIN(F_AudioEmitterPitch);
SOUND_BUILTIN(F_AudioEmitterFalloff);
SOUND_BUILTIN(F_AudioChannelNum);
// The six music bodies do nothing but print a deprecation line, and F_AudioMusicIsPlaying also
// answers 0.
SOUND_BUILTIN(F_AudioPlayMusic);
SOUND_BUILTIN(F_AudioStopMusic);
SOUND_BUILTIN(F_AudioPauseMusic);
SOUND_BUILTIN(F_AudioResumeMusic);
SOUND_BUILTIN(F_AudioMusicIsPlaying);
SOUND_BUILTIN(F_AudioMusicGain);
SOUND_BUILTIN(F_AudioSoundGain);
SOUND_BUILTIN(F_AudioSoundPitch);
SOUND_BUILTIN(F_AudioStopAll);
SOUND_BUILTIN(F_AudioSoundLength);
SOUND_BUILTIN(F_AudioEmitterGetGain);
SOUND_BUILTIN(F_AudioEmitterGetPitch);
// The six component getters share one helper, and each fetches a whole vector to return a single
// number.
SOUND_BUILTIN(F_AudioEmitterGetX);
SOUND_BUILTIN(F_AudioEmitterGetY);
SOUND_BUILTIN(F_AudioEmitterGetZ);
SOUND_BUILTIN(F_AudioEmitterGetVx);
SOUND_BUILTIN(F_AudioEmitterGetVy);
SOUND_BUILTIN(F_AudioEmitterGetVz);
SOUND_BUILTIN(F_AudioListenerSetPosition);
SOUND_BUILTIN(F_AudioListenerSetVelocity);
SOUND_BUILTIN(F_AudioListenerSetOrientation);
// Gives the index of a new map with twelve keys, or -1 when the listener's values cannot be read.
SOUND_BUILTIN(F_AudioListenerGetData);
SOUND_BUILTIN(F_AudioSetMasterGain);
SOUND_BUILTIN(F_AudioGetMasterGain);
SOUND_BUILTIN(F_AudioSoundGetGain);
SOUND_BUILTIN(F_AudioSoundGetPitch);
// Stores a string, unlike most queries of this group, which store reals.
SOUND_BUILTIN(F_AudioGetName);
SOUND_BUILTIN(F_AudioSoundSetTrackPosition);
SOUND_BUILTIN(F_AudioSoundGetTrackPosition);

// Groups, buffer sounds, queues, recording, listener masks, sync groups, streams.
SOUND_BUILTIN(F_AudioGroupLoad);
// Loading and unloading both answer 1 or 0 for the request.
SOUND_BUILTIN(F_AudioGroupUnload);
SOUND_BUILTIN(F_AudioGroupIsLoaded);
SOUND_BUILTIN(F_AudioGroupLoadProgress);
SOUND_BUILTIN(F_AudioGroupName);
SOUND_BUILTIN(F_AudioGroupStopAll);
SOUND_BUILTIN(F_AudioGroupSetGain);
SOUND_BUILTIN(F_AudioCreateBufferSound);
SOUND_BUILTIN(F_AudioFreeBufferSound);
SOUND_BUILTIN(F_AudioCreatePlayQueue);
SOUND_BUILTIN(F_AudioFreePlayQueue);
SOUND_BUILTIN(F_AudioQueueSound);
SOUND_BUILTIN(F_AudioStartRecording);
// The only audio body that runs without a device, so a capture can still be ended.
SOUND_BUILTIN(F_AudioStopRecording);
SOUND_BUILTIN(F_AudioGetRecorderCount);
SOUND_BUILTIN(F_AudioGetRecorderInfo);
SOUND_BUILTIN(F_AudioSoundGetListenerMask);
// Masks are read as unsigned 32-bit values in all three setters.
SOUND_BUILTIN(F_AudioSoundSetListenerMask);
SOUND_BUILTIN(F_AudioEmitterGetListenerMask);
SOUND_BUILTIN(F_AudioEmitterSetListenerMask);
SOUND_BUILTIN(F_AudioGetListenerMask);
SOUND_BUILTIN(F_AudioSetListenerMask);
// Answers with a map for index 0 and with -1 for any other.
SOUND_BUILTIN(F_AudioGetListenerInfo);
SOUND_BUILTIN(F_AudioGetListenerCount);
SOUND_BUILTIN(F_AudioCreateSyncGroup);
SOUND_BUILTIN(F_AudioDestroySyncGroup);
SOUND_BUILTIN(F_AudioPlayInSyncGroup);
SOUND_BUILTIN(F_AudioStartSyncGroup);
SOUND_BUILTIN(F_AudioPauseSyncGroup);
SOUND_BUILTIN(F_AudioResumeSyncGroup);
SOUND_BUILTIN(F_AudioStopSyncGroup);
SOUND_BUILTIN(F_AudioSyncGroupGetTrackPos);
// Writes the same overlay word as F_AudioDebug, each replacing the whole of it, so the later call
// decides which display is seen.
SOUND_BUILTIN(F_AudioSyncGroupDebug);
SOUND_BUILTIN(F_AudioSyncGroupIsPlaying);
SOUND_BUILTIN(F_AudioCreateStream);
// Takes the number that F_AudioCreateStream returned, not the file name.
SOUND_BUILTIN(F_AudioDestroyStream);
SOUND_BUILTIN(F_AudioDebug);
