/*
 * Plays sounds on a fixed pool of device sources and controls them by id. A play call checks the
 * sound and its group, gets a voice from Audio_AllocVoice, sets up that voice's source and hands
 * both to Audio_StartVoice, which plays a queue, a decoded sound or a plain buffer. The id it
 * returns names that one play, while lower ids name sounds, and most control functions accept
 * either. Audio_Tick must run each frame, because fades, delayed stops and the feeding of decoded
 * voices advance only there. All state sits in g_audio, where a voice and its source share an
 * index.
 */
#include "Files/Sound/Audio_Main.h"

#include <cmath>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Support/LoadSave.h"
#include "Files/Sound/Audio_Backend.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Ogg.h"

namespace {

constexpr int32_t kDefaultSourceCount = 128;
constexpr float kDefaultMaxDistance = 100000.0f;
constexpr float kMinPitch = 0.0038999998942017555f;
constexpr float kMaxPitch = 256.0f;

// Voice i drives source i, so voices are added at the end and removed only all together. Assets
// and names are parallel tables indexed by sound id.
struct AudioEngine {
    bool newAudio = false;
    // Upper limit on voices as well as the number of sources. It survives a shutdown, so a later
    // Audio_Init builds a pool of the same size.
    int32_t sourceCount = kDefaultSourceCount;
    std::vector<uint32_t> sources;
    // Held by pointer so that a voice keeps its address when the vector grows; emitters store raw
    // pointers to voices.
    std::vector<std::unique_ptr<CAudioVoice>> voices;
    std::vector<std::unique_ptr<CAudioSound>> assets;
    std::vector<std::string> names;
    // Only counts up, and a shutdown does not rewind it, so the id of a finished play does not
    // match a later one until Audio_Reset starts the numbering again.
    int32_t nextInstanceId = kAudioInstanceBase + 1;
    uint32_t defaultListenerMask = 1;
    int32_t (*fadeRate)() = nullptr;
};
AudioEngine g_audio;

tagIConsole& Out() { return Console_Main(); }

// Splits the id space in two: from kAudioInstanceBase upwards an id is one play of a sound, below
// it the sound itself.
bool IsInstance(int32_t id) { return id >= kAudioInstanceBase; }

CAudioBackend& Device() { return Audio_Backend(); }

// A voice without a source reads as Initial, so callers can treat it as idle without checking the
// index first.
EAudioState SourceState(const CAudioVoice* voice) {
    return voice->sourceIndex >= 0 ? Device().GetState(Audio_Source(voice->sourceIndex)) : EAudioState::Initial;
}

bool VoiceIsPaused(const CAudioVoice* voice) { return voice->active && SourceState(voice) == EAudioState::Paused; }

// Falls back to 1, which leaves the product in ApplyVoiceGain unchanged, when the voice's sound
// can no longer be found.
float SoundGainOf(const CAudioVoice* voice) {
    const CAudioSound* sound = Audio_Enabled() ? Audio_GetSound(voice->soundId) : nullptr;
    return sound ? sound->gain : 1.0f;
}

// The source gets the product of three gains: voice 0.5, sound 0.8 and no emitter give 0.4.
// Changing any one of them means calling this again, since the device holds only the result.
void ApplyVoiceGain(CAudioVoice* voice) {
    if (voice->sourceIndex < 0) return;
    const float emitterGain = voice->emitter ? voice->emitter->gain : 1.0f;
    const float gain = voice->gain * SoundGainOf(voice) * emitterGain;
    Device().SetFloat(Audio_Source(voice->sourceIndex), EAudioFloat::Gain, gain);
}

void ApplySoundGain(int32_t soundId) {
    for (auto& voice : g_audio.voices) {
        if (voice->active && !voice->Stopping() && voice->soundId == soundId && voice->sourceIndex >= 0) {
            ApplyVoiceGain(voice.get());
        }
    }
}

// Frames a fade of the given length lasts, fixed when it starts.
int32_t FadeFrames(int32_t milliseconds) {
    // Whole-number steps: at 60 frames a second a frame counts as 1000 / 60 = 16 ms, so 500 ms
    // lasts 31 frames. Without a lookup the rate is 30. A rate of zero or below, or above 1000,
    // gives 0 ms per frame, and then each millisecond counts as one frame.
    const int32_t rate = g_audio.fadeRate ? g_audio.fadeRate() : 30;
    const int32_t perFrame = rate > 0 ? 1000 / rate : 0;
    int32_t frames = perFrame > 0 ? milliseconds / perFrame : milliseconds;
    // At least one frame, because Audio_SetGain divides by this count.
    return frames < 1 ? 1 : frames;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Moves only the stored gain and leaves the device alone; the voice loop in Audio_Tick sends the
// result in the same tick. Each step holds the gain between 0 and 1, whereas an immediate
// Audio_SetGain limits it only from below.
void FadeSound(CAudioSound* sound) {
    if (!sound || sound->fadeFrames <= 0) return;
    sound->gain = Clamp01(sound->gain + sound->gainStep);
    --sound->fadeFrames;
}

void PauseVoice(CAudioVoice* voice) {
    if (!voice->active) return;
    // The decoder runs the source of a decoded voice, so the pause goes through it by channel,
    // which is the voice's source index.
    if (voice->decoded) {
        COggAudio_PauseChannel(voice->sourceIndex);
        return;
    }
    if (SourceState(voice) == EAudioState::Playing) {
        Device().Pause(Audio_Source(voice->sourceIndex));
        const int32_t error = Device().TakeError();
        if (error != 0) Out().Output("Error pausing sound %d error code %d\n", voice->soundId, error);
    }
}

void ResumeVoice(CAudioVoice* voice) {
    if (!voice->active) return;
    if (voice->decoded) {
        COggAudio_ResumeChannel(voice->sourceIndex);
        return;
    }
    // Only a paused source is started, because Play on a playing or stopped source would begin the
    // sound again from its start.
    if (SourceState(voice) == EAudioState::Paused) {
        Device().Play(Audio_Source(voice->sourceIndex));
        const int32_t error = Device().TakeError();
        if (error != 0) Out().Output("Error resuming sound %d error code %d\n", voice->soundId, error);
    }
}

// Applies fn to the voice of an instance id, or to every active voice of a sound id.
template <typename Fn>
void ForVoices(int32_t id, Fn fn) {
    if (IsInstance(id)) {
        if (CAudioVoice* voice = Audio_FindVoice(id)) fn(voice);
        return;
    }
    for (auto& voice : g_audio.voices) {
        if (voice->active && voice->soundId == id) fn(voice.get());
    }
}

// Detaches the buffers before deleting the sources. With an empty pool it does nothing, so it may
// be called twice, as Audio_Reset does after a full shutdown.
void DeleteSources() {
    for (uint32_t source : g_audio.sources) Device().SetInt(source, EAudioInt::Buffer, 0);
    if (!g_audio.sources.empty()) Device().DeleteSources(int32_t(g_audio.sources.size()), g_audio.sources.data());
    g_audio.sources.clear();
}

}  // namespace

// ---- switches and lifecycle ----------------------------------------------------------------

bool Audio_NewAudio() { return g_audio.newAudio; }
// Needs both the new audio switch and a device. Most functions here return a neutral value when
// this is false, while a few ask only for the device.
bool Audio_Enabled() { return g_audio.newAudio && Audio_HasDevice(); }
void Audio_SetFadeRateLookup(int32_t (*rate)()) { g_audio.fadeRate = rate; }

void Audio_CheckError(const char* tag) {
    const int32_t error = Device().TakeError();
    if (error == 0) return;
    if (tag) {
        Out().Output("OpenAL error: %d (%s)\n", error, tag);
    } else {
        Out().Output("OpenAL error: %d\n", error);
    }
}

// Without a device the switch is forced off, so Audio_Enabled stays false from then on. The
// listener starts at the origin, facing along positive z with y up.
void Audio_Init(bool newAudio) {
    g_audio.newAudio = newAudio;
    if (!Audio_HasDevice()) {
        g_audio.newAudio = false;
        return;
    }
    if (!g_audio.newAudio) return;
    Audio_CreateListener();
    Audio_CreateSources(g_audio.sourceCount);
    Device().SetDistanceModel(EAudioDistanceModel::Inverse);
    const float origin[] = {0.0f, 0.0f, 0.0f};
    Device().SetListenerVector(EAudioVector::Position, origin);
    Device().SetListenerVector(EAudioVector::Velocity, origin);
    const float orientation[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    Device().SetListenerOrientation(orientation);
    Device().SetListenerGain(1.0f);
    Audio_CheckError("Audio_Init");
}

// Records the count first, as Audio_AllocVoice uses it as the limit of the voice pool. The decoder
// is given the same count because its channels are numbered like the sources.
void Audio_CreateSources(int32_t count) {
    g_audio.sourceCount = count;
    g_audio.sources.assign(size_t(count), 0);
    Device().GenSources(count, g_audio.sources.data());
    const int32_t error = Device().TakeError();
    if (error != 0) Out().Output("Error creating audio sources %d\n", error);
    COggAudio_Init(4, count);
    Audio_CheckError("Audio_CreateSources");
}

int32_t Audio_SourceCount() { return g_audio.sourceCount; }

void Audio_SetChannelCount(int32_t count) {
    if (!Audio_Enabled()) return;
    if (count < 2) count = 2;
    // Adds the remainder of a division by four: 6 becomes 8, and 8 stays 8. The comparison below
    // uses the adjusted count, so asking again for the same number does not cut off playing
    // sounds.
    count = count + count % 4;
    if (count == g_audio.sourceCount) return;
    Out().Output("Audio setting channel count to %d\n", count);
    // The pool is rebuilt from nothing, which ends all playing sounds. Voices are stopped while
    // their sources still exist, then the decoder is closed before those sources are deleted.
    Audio_StopAll(true);
    COggAudio_Shutdown();
    for (auto& voice : g_audio.voices) {
        // Emitters keep raw pointers to their voices, so each voice must leave its emitter before
        // the vector is cleared.
        if (voice->emitter) voice->emitter->RemoveVoice(voice.get());
    }
    DeleteSources();
    g_audio.voices.clear();
    Audio_CreateSources(count);
}

// The order matters: voices stop while the sources exist, emitters drop their voice pointers
// before the voices are freed, and the sources go before the assets' device buffers, because
// OpenAL refuses to delete a buffer that a source still holds.
void Audio_Shutdown() {
    if (!Audio_Enabled()) return;
    Audio_StopAll(true);
    COggAudio_Shutdown();
    AudioGroup_DestroyAll();
    AudioEmitter_ClearVoiceLists();
    DeleteSources();
    for (auto& sound : g_audio.assets) {
        if (sound) CAudioSound_DeleteBuffer(sound.get());
    }
    g_audio.assets.clear();
    g_audio.voices.clear();
    g_audio.names.clear();
    AudioRuntime_FreeAll();
}

void Audio_FreeAssets() {
    AudioGroup_DestroyAll();
    g_audio.assets.clear();
    g_audio.names.clear();
}

// Repeats the steps of Audio_Shutdown, since that returns at once when audio is not enabled and
// would leave the tables filled. The new engine record also drops the fade rate lookup, which must
// be set again or fades assume 30 frames a second.
void Audio_Reset() {
    Audio_Shutdown();
    COggAudio_Shutdown();
    AudioGroup_DestroyAll();
    AudioEmitter_Reset();
    DeleteSources();
    g_audio.assets.clear();
    g_audio.voices.clear();
    g_audio.names.clear();
    AudioRuntime_FreeAll();
    g_audio = AudioEngine{};
    Audio_SetNoAudio(false);
}

// ---- tables --------------------------------------------------------------------------------

CAudioSound* Audio_GetSound(int32_t id) {
    // Ids below the asset count are assets, and an unfilled slot gives null. Other ids go to the
    // buffer sounds, queues and streams, so callers must expect null from either path.
    if (id >= 0 && id < int32_t(g_audio.assets.size())) return g_audio.assets[size_t(id)].get();
    return AudioRuntime_GetSound(id);
}

int32_t Audio_AssetCount() { return int32_t(g_audio.assets.size()); }

// Drops the previous assets and leaves the new slots null until Audio_SetAsset fills them. It must
// run first, as Audio_SetAsset does not check its index against the tables.
void Audio_SetAssetCount(int32_t count) {
    g_audio.assets.clear();
    g_audio.assets.resize(size_t(count));
    g_audio.names.assign(size_t(count), std::string());
}

void Audio_SetAsset(int32_t index, std::unique_ptr<CAudioSound> sound, const char* assetName) {
    g_audio.assets[size_t(index)] = std::move(sound);
    g_audio.names[size_t(index)] = assetName ? assetName : "";
}

std::vector<std::unique_ptr<CAudioVoice>>& Audio_Voices() { return g_audio.voices; }

uint32_t Audio_Source(int32_t index) {
    return index >= 0 && index < int32_t(g_audio.sources.size()) ? g_audio.sources[size_t(index)] : 0;
}

int32_t Audio_TakeInstanceId() { return g_audio.nextInstanceId++; }
uint32_t Audio_DefaultListenerMask() { return g_audio.defaultListenerMask; }
void Audio_SetDefaultListenerMask(uint32_t mask) { g_audio.defaultListenerMask = mask; }

// Compares the names in index order and skips empty slots, so the first of two equal names wins.
// Gives -1 for null or an unknown name.
int32_t Audio_FindByName(const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < g_audio.names.size(); ++i) {
        if (g_audio.assets[i] && g_audio.names[i] == name) return int32_t(i);
    }
    return -1;
}

// An instance id is first turned into its sound's id. Only assets have names here; other sounds
// give "<undefined>". The returned pointer refers to the name table and lasts only until that
// table is cleared or its entry replaced.
const char* Audio_GetName(int32_t id) {
    if (!Audio_Enabled()) return "<undefined>";
    if (IsInstance(id)) {
        const CAudioVoice* voice = Audio_FindVoice(id);
        if (!voice) return "<undefined>";
        id = voice->soundId;
    }
    if (id >= 0 && id < int32_t(g_audio.names.size()) && g_audio.assets[size_t(id)]) {
        return g_audio.names[size_t(id)].c_str();
    }
    return "<undefined>";
}

// ---- voices --------------------------------------------------------------------------------

CAudioVoice* Audio_FindVoice(int32_t instanceId) {
    for (auto& voice : g_audio.voices) {
        // Stopping voices are passed over, so an instance counts as gone as soon as its stop is
        // requested, although its source runs on until a later tick.
        if (voice->active && !voice->Stopping() && voice->instanceId == instanceId) return voice.get();
    }
    return nullptr;
}

// A paused voice counts as playing. For a decoded voice the active flag decides, and the state of
// its source is not asked.
bool Audio_VoiceIsPlaying(const CAudioVoice* voice) {
    if (!voice->active) return false;
    if (voice->decoded) return true;
    const EAudioState state = SourceState(voice);
    return state == EAudioState::Playing || state == EAudioState::Paused;
}

// Tries four things in order: the voice already serving a queue, an existing voice that is idle or
// finished, a new voice while the pool has room, and last a voice of lower priority. Returns null
// when none fits. The caller must set up the voice, as it may still carry values from its last
// sound.
CAudioVoice* Audio_AllocVoice(int32_t soundId, float priority) {
    const CAudioSound* sound = Audio_GetSound(soundId);
    const bool decodedRequest = sound && sound->Decoded();
    if (sound && sound->isQueue) {
        if (CAudioVoice* voice = Audio_FindQueueVoice(soundId)) return voice;
    }
    for (auto& entry : g_audio.voices) {
        CAudioVoice* voice = entry.get();
        // A queue's voice keeps its buffers until they have played.
        if (Audio_IsQueueId(voice->soundId) && voice->sourceIndex >= 0) {
            if (Device().GetInt(Audio_Source(voice->sourceIndex), EAudioInt::Queued) > 0) continue;
        }
        if (!voice->active) return voice;
        if (!voice->decoded) {
            // This is where a plain buffer voice that has played to its end is collected: its
            // active flag stays set until a later request finds the source stopped and releases
            // it.
            const EAudioState state = SourceState(voice);
            if (state == EAudioState::Stopped || state == EAudioState::Initial) {
                Audio_ReleaseVoice(voice);
                return voice;
            }
        } else if (voice->stopped && decodedRequest && !voice->Stopping()) {
            // A decoded voice is not released when it stops, so it may still belong to an emitter
            // and has to leave it before it is used again. It is handed out only for another
            // decoded sound.
            if (voice->emitter) voice->emitter->RemoveVoice(voice);
            return voice;
        }
    }
    if (int32_t(g_audio.voices.size()) < g_audio.sourceCount) {
        auto voice = std::make_unique<CAudioVoice>();
        // The new voice takes the source at its own position, which keeps voice and source indices
        // equal.
        voice->sourceIndex = int32_t(g_audio.voices.size());
        voice->listenerMask = g_audio.defaultListenerMask;
        g_audio.voices.push_back(std::move(voice));
        return g_audio.voices.back().get();
    }
    CAudioVoice* lowest = nullptr;
    for (auto& entry : g_audio.voices) {
        CAudioVoice* voice = entry.get();
        if (voice->decoded && !decodedRequest) continue;
        // The priority must be strictly lower. With voices at 3, 5 and 2, a request at 4 takes the
        // one at 2, while a request at 2 gets none. Stopping voices carry a hugely negative
        // priority and so are normally taken first.
        if (voice->priority < priority && (!lowest || voice->priority < lowest->priority)) lowest = voice;
    }
    if (!lowest) return nullptr;
    Audio_StopVoice(lowest, true);
    return lowest;
}

// The flags change only if something was started. A sound that is neither a queue nor decoded and
// has no device buffer returns false.
bool Audio_StartVoice(CAudioSound* sound, CAudioVoice* voice) {
    bool started = false;
    if (sound->isQueue) {
        // The buffers of a queue are already on the source, so nothing is attached here.
        Device().Play(Audio_Source(voice->sourceIndex));
        started = true;
    } else if (sound->Decoded()) {
        // The path of a streamed sound is looked up at its first play and then kept. If the file
        // is not found the path stays empty, and the next play looks again.
        if (sound->streamed && sound->filePath.empty()) {
            const std::string path = bundle_path_resolve(sound->name.c_str());
            if (!path.empty() && path.size() < 1024 && LoadSave_BundleFileExists(sound->name.c_str())) {
                sound->filePath = path;
            }
        }
        started = COggAudio_PlaySound(voice->sourceIndex, sound, voice->loop, sound->startOffset,
                                      voice->listenerMask) != -1;
    } else if (sound->HasBuffer()) {
        const uint32_t source = Audio_Source(voice->sourceIndex);
        Device().SetInt(source, EAudioInt::Buffer, int32_t(sound->deviceBuffer));
        if (Device().TakeError() != 0) Out().Output("Error setting sample buffer\n");
        // Written on each start, also when looping is off, because the source may have looped for
        // its previous sound.
        Device().SetInt(source, EAudioInt::Looping, voice->loop ? 1 : 0);
        if (sound->startOffset > 0.0f) {
            Device().SetFloat(source, EAudioFloat::SecOffset, sound->startOffset);
            Audio_CheckError("set track position offset failed");
        }
        Device().Play(source);
        started = true;
    }
    if (started) {
        voice->stopped = false;
        voice->decoded = sound->Decoded();
        voice->active = true;
    }
    return started;
}

// Makes the voice reusable but keeps it in the pool with its source. The source must be stopped or
// not yet started, since OpenAL rejects a buffer change on one that is playing or paused.
void Audio_ReleaseVoice(CAudioVoice* voice) {
    voice->active = false;
    voice->stopCountdown = 0;
    voice->stopped = false;
    if (voice->emitter) voice->emitter->RemoveVoice(voice);
    Audio_UnqueueProcessed(voice, voice->soundId, true);
    if (voice->sourceIndex >= 0) Device().SetInt(Audio_Source(voice->sourceIndex), EAudioInt::Buffer, 0);
}

// A delayed stop mutes the voice and leaves the real stop to Audio_Tick; an immediate one stops it
// now. Inactive queue voices pass the first check because their source can still hold buffers.
void Audio_StopVoice(CAudioVoice* voice, bool immediate) {
    if (!voice->active && !Audio_IsQueueId(voice->soundId)) return;
    if (!immediate) {
        // A second request must not restart the countdown, or repeated calls would keep the source
        // from ever being stopped.
        if (voice->stopCountdown != 0) return;
        voice->stopCountdown = 1;
        voice->gain = 0.0f;
        voice->priority = -1000000000.0f;
        if (voice->sourceIndex >= 0) Device().SetFloat(Audio_Source(voice->sourceIndex), EAudioFloat::Gain, 0.0f);
        return;
    }
    voice->stopped = true;
    if (voice->decoded) {
        // The decoder stops the channel, and the voice stays active with its stopped flag set.
        // Audio_AllocVoice recognises it by that flag.
        COggAudio_StopChannel(voice->sourceIndex);
        return;
    }
    if (voice->sourceIndex >= 0) {
        Device().Stop(Audio_Source(voice->sourceIndex));
        const int32_t error = Device().TakeError();
        if (error != 0) Out().Output("Error stopping sound %d error code %d\n", voice->soundId, error);
    }
    Audio_ReleaseVoice(voice);
}

// ---- playing -------------------------------------------------------------------------------

namespace {

// The first steps every play shares: the sound exists and its group is loaded.
CAudioSound* SoundToPlay(int32_t soundId, int32_t* failure, int32_t groupFailure) {
    CAudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        Out().Output("Error: no sound exists for soundid %d\n", soundId);
        *failure = 0;
        return nullptr;
    }
    if (!AudioGroupIsLoaded(sound->group)) {
        Out().Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId), sound->group);
        *failure = groupFailure;
        return nullptr;
    }
    return sound;
}

// Voices are reused, so the gain and fade of the previous sound are cleared here. The fresh
// instance id keeps the old id from reaching the new sound.
void SetUpVoice(CAudioVoice* voice, int32_t soundId, int32_t loop, float priority) {
    voice->instanceId = Audio_TakeInstanceId();
    voice->soundId = soundId;
    voice->gain = 1.0f;
    voice->gainStep = 0.0f;
    voice->fadeFrames = 0;
    voice->loop = loop > 0;
    voice->priority = priority;
}

}  // namespace

int32_t Audio_PlaySimpleSound(int32_t soundId, double priority, int32_t loop) {
    if (!Audio_Enabled()) return -1;
    int32_t failure = 0;
    // An unknown sound returns 0; an unloaded group, disabled audio or no available voice returns
    // -1.
    CAudioSound* sound = SoundToPlay(soundId, &failure, -1);
    if (!sound) return failure;
    CAudioVoice* voice = Audio_AllocVoice(soundId, float(priority));
    if (!voice) return -1;
    if (sound->isQueue) {
        // Audio_AllocVoice returns the queue's own voice, so a queue that already plays is refused
        // before its voice is given a new id.
        if (SourceState(voice) == EAudioState::Playing) return -1;
    }
    // Takes any error left by earlier calls, so the check after the start reports on this play.
    int32_t error = Device().TakeError();
    if (error != 0) Out().Output("Error before playing sample %d\n", error);
    SetUpVoice(voice, soundId, loop, float(priority));
    voice->listenerMask = g_audio.defaultListenerMask;
    const uint32_t source = Audio_Source(voice->sourceIndex);
    Device().SetFloat(source, EAudioFloat::MaxDistance, kDefaultMaxDistance);
    Device().SetFloat(source, EAudioFloat::Gain, sound->gain);
    Device().SetFloat(source, EAudioFloat::Pitch, sound->pitch);
    // A position of zero relative to the listener keeps the sound at the listener wherever it
    // moves, so distance does not weaken it.
    Device().SetInt(source, EAudioInt::Relative, 1);
    Device().SetVector(source, EAudioVector::Position, 0.0f, 0.0f, 0.0f);
    Device().SetVector(source, EAudioVector::Velocity, 0.0f, 0.0f, 0.0f);
    Audio_StartVoice(sound, voice);
    error = Device().TakeError();
    if (error != 0) Out().Output("Error playing simple sound %d\n", error);
    return voice->instanceId;
}

int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double reference, double maximum,
                          double factor, int32_t loop, double priority) {
    if (!Audio_Enabled()) return -1;
    int32_t failure = 0;
    // Here an unloaded group returns 0, where Audio_PlaySimpleSound returns -1.
    CAudioSound* sound = SoundToPlay(soundId, &failure, 0);
    if (!sound) return failure;
    CAudioVoice* voice = Audio_AllocVoice(soundId, float(priority));
    if (!voice) return -1;
    SetUpVoice(voice, soundId, loop, float(priority));
    const uint32_t source = Audio_Source(voice->sourceIndex);
    if (Device().TakeError() != 0) Out().Output("Error prior to playing sample\n");
    // The source may last have played a sound relative to the listener, so it is switched back to
    // world coordinates before its position is set.
    Device().SetInt(source, EAudioInt::Relative, 0);
    Device().SetFloat(source, EAudioFloat::Gain, sound->gain);
    Device().SetFloat(source, EAudioFloat::Pitch, sound->pitch);
    Device().SetFloat(source, EAudioFloat::MaxDistance, float(maximum));
    Device().SetFloat(source, EAudioFloat::ReferenceDistance, float(reference));
    Device().SetFloat(source, EAudioFloat::Rolloff, float(factor));
    if (Device().TakeError() != 0) Out().Output("Error setting sample buffer\n");
    Device().SetVector(source, EAudioVector::Position, float(x), float(y), float(z));
    Device().SetVector(source, EAudioVector::Velocity, 0.0f, 0.0f, 0.0f);
    if (Device().TakeError() != 0) Out().Output("Error updating sample position\n");
    Audio_StartVoice(sound, voice);
    if (Device().TakeError() != 0) Out().Output("Error playing sample\n");
    return voice->instanceId;
}

// ---- control -------------------------------------------------------------------------------

void Audio_StopSound(int32_t id) {
    if (!Audio_Enabled()) return;
    if (IsInstance(id)) {
        if (CAudioVoice* voice = Audio_FindVoice(id)) Audio_StopVoice(voice, false);
        return;
    }
    for (auto& voice : g_audio.voices) {
        // A decoded voice stays active after its channel has stopped; the stopped flag keeps it
        // from starting another countdown.
        if (voice->soundId == id && !voice->stopped) Audio_StopVoice(voice.get(), false);
    }
}

void Audio_StopAll(bool immediate) {
    if (!Audio_Enabled()) return;
    for (auto& voice : g_audio.voices) Audio_StopVoice(voice.get(), immediate);
}

void Audio_PauseSound(int32_t id) {
    if (Audio_Enabled()) ForVoices(id, PauseVoice);
}

void Audio_ResumeSound(int32_t id) {
    if (Audio_Enabled()) ForVoices(id, ResumeVoice);
}

void Audio_PauseAll() {
    if (!Audio_Enabled()) return;
    for (auto& voice : g_audio.voices) PauseVoice(voice.get());
}

void Audio_ResumeAll() {
    if (!Audio_Enabled()) return;
    for (auto& voice : g_audio.voices) ResumeVoice(voice.get());
}

bool Audio_IsPlaying(int32_t id) {
    if (!Audio_Enabled()) return false;
    if (IsInstance(id)) {
        const CAudioVoice* voice = Audio_FindVoice(id);
        return voice && Audio_VoiceIsPlaying(voice);
    }
    for (auto& voice : g_audio.voices) {
        // Unlike the instance lookup, this search includes stopping voices, so a sound can still
        // report true for a tick or two after Audio_StopSound.
        if (voice->soundId == id && Audio_VoiceIsPlaying(voice.get())) return true;
    }
    return false;
}

bool Audio_IsPaused(int32_t id) {
    if (!Audio_Enabled()) return false;
    if (IsInstance(id)) {
        const CAudioVoice* voice = Audio_FindVoice(id);
        return voice && VoiceIsPaused(voice);
    }
    for (auto& voice : g_audio.voices) {
        if (voice->soundId == id && VoiceIsPaused(voice.get())) return true;
    }
    return false;
}

bool Audio_SoundExists(int32_t id) {
    if (!Audio_HasDevice()) return false;
    if (IsInstance(id)) {
        const CAudioVoice* voice = Audio_FindVoice(id);
        return voice && Audio_VoiceIsPlaying(voice);
    }
    // Only assets count: buffer sounds, queues and streams are not asked about here.
    return id >= 0 && id < int32_t(g_audio.assets.size()) && g_audio.assets[size_t(id)];
}

int32_t Audio_GetType(int32_t id) {
    if (!Audio_HasDevice() || IsInstance(id)) return -1;
    const CAudioSound* sound = Audio_GetSound(id);
    if (!sound) return -1;
    return sound->streamed ? 1 : 0;
}

// Sets the gain of a sound, which reaches all its voices, or of one instance. With a time it only
// stores a step and a frame count for Audio_Tick: from 1 to 0 over 31 frames the step is about
// -0.032.
void Audio_SetGain(int32_t id, float gain, int32_t milliseconds) {
    if (!Audio_Enabled()) return;
    if (gain < 0.0f) gain = 0.0f;
    const int32_t frames = FadeFrames(milliseconds);
    if (!IsInstance(id)) {
        CAudioSound* sound = Audio_GetSound(id);
        if (!sound) return;
        if (milliseconds != 0) {
            sound->gainStep = (gain - sound->gain) / float(frames);
            // An immediate change also ends a running fade. The fade is tested as well as the gain
            // because the two gains may be equal at that moment while the fade would still move
            // on.
            sound->fadeFrames = frames;
        } else if (sound->gain != gain || sound->fadeFrames > 0) {
            sound->gain = gain;
            sound->fadeFrames = 0;
            ApplySoundGain(id);
        }
        return;
    }
    CAudioVoice* voice = Audio_FindVoice(id);
    if (!voice) return;
    if (milliseconds != 0) {
        voice->gainStep = (gain - voice->gain) / float(frames);
        voice->fadeFrames = frames;
    } else if (voice->gain != gain || voice->fadeFrames > 0) {
        voice->gain = gain;
        voice->fadeFrames = 0;
        ApplyVoiceGain(voice);
    }
}

// Gives the id's own gain as it stands, halfway through a fade if one is running, without the
// other factors that ApplyVoiceGain multiplies in.
float Audio_GetGain(int32_t id) {
    if (!Audio_Enabled()) return 0.0f;
    if (IsInstance(id)) {
        const CAudioVoice* voice = Audio_FindVoice(id);
        return voice ? voice->gain : 0.0f;
    }
    const CAudioSound* sound = Audio_GetSound(id);
    return sound ? sound->gain : 0.0f;
}

void Audio_SetPitch(int32_t id, float pitch) {
    if (!Audio_Enabled()) return;
    pitch = pitch < kMinPitch ? kMinPitch : (pitch > kMaxPitch ? kMaxPitch : pitch);
    if (!IsInstance(id)) {
        CAudioSound* sound = Audio_GetSound(id);
        if (!sound) return;
        sound->pitch = pitch;
        for (auto& voice : g_audio.voices) {
            if (voice->active && !voice->Stopping() && voice->soundId == id && voice->sourceIndex >= 0) {
                // A sound's pitch is multiplied by that of the voice's emitter, so a sound at 2 on
                // an emitter at 0.5 plays at 1.
                const float emitterPitch = voice->emitter ? voice->emitter->pitch : 1.0f;
                Device().SetFloat(Audio_Source(voice->sourceIndex), EAudioFloat::Pitch, pitch * emitterPitch);
            }
        }
        return;
    }
    CAudioVoice* voice = Audio_FindVoice(id);
    if (!voice) return;
    voice->pitch = pitch;
    if (voice->sourceIndex >= 0) Device().SetFloat(Audio_Source(voice->sourceIndex), EAudioFloat::Pitch, pitch);
}

float Audio_GetPitch(int32_t id) {
    if (!Audio_Enabled()) return 1.0f;
    if (IsInstance(id)) {
        const CAudioVoice* voice = Audio_FindVoice(id);
        return voice ? voice->pitch : 1.0f;
    }
    const CAudioSound* sound = Audio_GetSound(id);
    return sound ? sound->pitch : 1.0f;
}

float Audio_SoundLength(int32_t id) {
    if (!Audio_Enabled()) return -1.0f;
    if (IsInstance(id)) {
        const CAudioVoice* voice = Audio_FindVoice(id);
        if (!voice) return -1.0f;
        id = voice->soundId;
    }
    CAudioSound* sound = Audio_GetSound(id);
    if (!sound) return -1.0f;
    // A negative length means not yet known. Once found it is kept on the sound, so the decoder or
    // device is asked only until a length is known.
    if (sound->length >= 0.0f) return sound->length;
    if (sound->Decoded()) {
        COggAudio_ReadInfo(sound);
        return sound->length;
    }
    if (!sound->HasBuffer()) return -1.0f;
    const int32_t size = Device().GetBufferInfo(sound->deviceBuffer, EAudioBufferInfo::Size);
    const int32_t bits = Device().GetBufferInfo(sound->deviceBuffer, EAudioBufferInfo::Bits);
    const int32_t channels = Device().GetBufferInfo(sound->deviceBuffer, EAudioBufferInfo::Channels);
    const int32_t frequency = Device().GetBufferInfo(sound->deviceBuffer, EAudioBufferInfo::Frequency);
    // Rejects values that would make the division below divide by zero.
    if (Device().TakeError() != 0 || channels <= 0 || bits < 8 || frequency <= 0) return -1.0f;
    // Bytes to frames to seconds: 176400 bytes of 16-bit stereo at 44100 Hz are 176400 / 2 / 2 =
    // 44100 frames, or 1 second.
    sound->length = float(size / channels / (bits / 8)) / float(frequency);
    return sound->length;
}

void Audio_SetTrackPosition(int32_t id, float seconds) {
    if (!Audio_Enabled()) return;
    if (seconds < 0.0f) seconds = 0.0f;
    if (!IsInstance(id)) {
        CAudioSound* sound = Audio_GetSound(id);
        if (sound && sound->isQueue) {
            Out().Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
            return;
        }
        // For a sound this sets where later plays start; running voices do not move. Positions at
        // or past the end are ignored, and so is any position while the length is unknown, as that
        // reads as -1.
        if (sound && seconds < Audio_SoundLength(id)) sound->startOffset = seconds;
        return;
    }
    CAudioVoice* voice = Audio_FindVoice(id);
    if (!voice) return;
    if (voice->decoded) {
        COggAudio_SeekChannel(voice->sourceIndex, seconds);
    } else if (Audio_VoiceIsPlaying(voice)) {
        Device().SetFloat(Audio_Source(voice->sourceIndex), EAudioFloat::SecOffset, seconds);
        Audio_CheckError("Set track position failed");
    }
}

float Audio_GetTrackPos(int32_t id) {
    if (!Audio_Enabled()) return 0.0f;
    const CAudioVoice* voice = nullptr;
    if (!IsInstance(id)) {
        const CAudioSound* sound = Audio_GetSound(id);
        // A plain sound id gives its stored start offset. Only a queue or an instance has a voice
        // whose position can be read.
        if (!sound || !sound->isQueue) return sound ? sound->startOffset : 0.0f;
        voice = Audio_FindQueueVoice(id);
    } else {
        voice = Audio_FindVoice(id);
    }
    if (!voice) return 0.0f;
    const uint32_t source = Audio_Source(voice->sourceIndex);
    if (!voice->decoded) {
        const float offset = Device().GetFloat(source, EAudioFloat::SecOffset);
        Audio_CheckError("Audio_GetTrackPos");
        return offset;
    }
    if (voice->stopped) return 0.0f;
    CAudioSound* sound = Audio_GetSound(voice->soundId);
    if (!sound) return 0.0f;
    if (sound->sampleRate <= 0) COggAudio_ReadInfo(sound);
    if (sound->sampleRate <= 0 || sound->channels <= 0) return 0.0f;
    int32_t consumed = 0;
    float start = 0.0f;
    COggAudio_ChannelPosition(voice->sourceIndex, &consumed, &start);
    // The device knows only the offset inside the blocks it still holds, so the blocks already
    // played are added from the decoder's count.
    const int32_t sampleOffset = Device().GetInt(source, EAudioInt::SampleOffset);
    Audio_CheckError("Audio_GetTrackPos");
    // Decoded samples take 2 bytes per channel, so a stereo frame is 4 bytes.
    const double framesPerBlock = double(kOggBlockBytes / (sound->channels * 2));
    float position = float((double(consumed) * framesPerBlock + sampleOffset) / sound->sampleRate) + start;
    if (sound->length > 0.0f && position > sound->length) {
        // The block count runs on across loops: with a length of 10 seconds, 23.5 becomes 3.5 for
        // a looping voice, while one that does not loop is held at 10.
        position = voice->loop ? std::fmod(position, sound->length) : sound->length;
    }
    return position;
}

void Audio_SetFalloffModel(int32_t model) {
    if (!Audio_HasDevice()) return;
    // The range is checked before the cast to the enumeration; a model outside 0 to 6 is reported
    // and the current one stays in force.
    if (model < 0 || model > 6) {
        Out().Output("Attempting to set audio falloff to unknown model\n");
        return;
    }
    Device().SetDistanceModel(EAudioDistanceModel(model));
}

// ---- per frame -----------------------------------------------------------------------------

void Audio_Tick() {
    if (!Audio_Enabled()) return;
    AudioGroup_Tick();
    AudioListener_Apply();
    Audio_CheckError("Audio_Tick Start");
    COggAudio_Tick(g_audio.voices);
    AudioRuntime_FreeDestroyedStreams();
    // Sound fades run before the voice loop, so the gains sent there already include this frame's
    // step.
    for (auto& sound : g_audio.assets) FadeSound(sound.get());
    AudioRuntime_FadeSounds(FadeSound);
    for (auto& entry : g_audio.voices) {
        CAudioVoice* voice = entry.get();
        if (!voice->active) continue;
        // A delayed stop starts at 1. The first tick makes it 2, and the second makes it 3 and
        // stops the source, which releases a plain voice and clears the count. A decoded voice
        // keeps the 3 until the third tick resets it to 0, after which Audio_AllocVoice may reuse
        // it.
        if (voice->stopCountdown != 0) {
            const int32_t old = voice->stopCountdown;
            voice->stopCountdown = old + 1;
            if (voice->stopCountdown > 3) {
                voice->stopCountdown = 0;
            } else if (old == 2) {
                Audio_StopVoice(voice, true);
            }
            continue;
        }
        if (voice->fadeFrames > 0) {
            voice->gain = Clamp01(voice->gain + voice->gainStep);
            --voice->fadeFrames;
        }
        // Sent on every tick, even without a voice fade, because the gain of the sound or the
        // emitter may have changed since the last one.
        ApplyVoiceGain(voice);
    }
    AudioEmitter_Tick();
    AudioRuntime_Tick();
    Audio_CheckError("Audio_Tick End");
}
