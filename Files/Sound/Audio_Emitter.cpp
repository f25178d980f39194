/*
 * Keeps the numbered emitters and the single listener and passes their state to the sound device.
 * Playing on an emitter takes a voice from the engine, links voice and emitter both ways and sets
 * up the device source before it starts. Position and velocity setters only store values:
 * AudioEmitter_Tick sends an emitter's to its playing voices, and AudioListener_Apply sends the
 * listener's. Emitter pitch and falloff and the master gain reach the device at once. An emitter
 * id is an index into g_emitters, and the voices an emitter lists are owned by the engine's pool.
 */
#include "Files/Sound/Audio_Emitter.h"

#include <algorithm>

#include "Files/Base/Console.h"
#include "Files/Sound/Audio_Backend.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"

namespace {

// By default the listener sits at the origin and looks along +z with +y up: the orientation is the
// look-at vector followed by the up vector.
struct CAudioListener {
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float orientation[6] = {0, 0, 1, 0, 1, 0};
    float gain = 1.0f;
};

// Indexed by emitter id. A slot is null until first used, and a freed emitter keeps its slot so
// that the other ids do not move.
std::vector<std::unique_ptr<CAudioEmitter>> g_emitters;
std::unique_ptr<CAudioListener> g_listener;

tagIConsole& Out() { return Console_Main(); }
CAudioBackend& Device() { return Audio_Backend(); }

// Gives null for an id out of range or a slot never filled, but does return a freed emitter; a
// caller that needs a live one must also test active.
CAudioEmitter* Emitter(int32_t id) {
    return id >= 0 && id < int32_t(g_emitters.size()) ? g_emitters[size_t(id)].get() : nullptr;
}

// The one listener has index 0. Another index, disabled audio or a listener not created yet gives
// null, and the callers then do nothing or return a default.
CAudioListener* Listener(int32_t index) {
    return index == 0 && Audio_Enabled() ? g_listener.get() : nullptr;
}

// The text is a format with one %d, which takes the error code.
void CheckListenerError(const char* text) {
    const int32_t error = Device().TakeError();
    if (error != 0) Out().Output(text, error);
}

}  // namespace

// Links both ways and copies the emitter's listener mask to the voice. A slot that is empty or
// whose voice has gone inactive is reused before the list grows.
void CAudioEmitter::AddVoice(CAudioVoice* voice) {
    voice->emitter = this;
    voice->listenerMask = listenerMask;
    for (CAudioVoice*& slot : voices) {
        if (!slot || !slot->active) {
            slot = voice;
            return;
        }
    }
    voices.push_back(voice);
}

// Empties the slot instead of erasing it, so the list does not shift under a loop that is walking
// it and AddVoice can fill the slot again.
void CAudioEmitter::RemoveVoice(CAudioVoice* voice) {
    for (CAudioVoice*& slot : voices) {
        if (slot == voice) slot = nullptr;
    }
    voice->emitter = nullptr;
}

// ---- emitters ------------------------------------------------------------------------------

int32_t Audio_CreateEmitter() {
    if (!Audio_Enabled()) return -1;
    int32_t index = -1;
    // The first slot that is null or holds a freed emitter is taken; the loop ends as soon as
    // index is set.
    for (size_t i = 0; i < g_emitters.size() && index < 0; ++i) {
        if (!g_emitters[i]) {
            g_emitters[i] = std::make_unique<CAudioEmitter>();
            g_emitters[i]->listenerMask = Audio_DefaultListenerMask();
            index = int32_t(i);
        } else if (!g_emitters[i]->active) {
            index = int32_t(i);
        }
    }
    if (index < 0) {
        index = int32_t(g_emitters.size());
        // Growing by 8 leaves null slots for later calls: with 8 slots all in use the new emitter
        // gets id 8 and the list length becomes 16.
        g_emitters.resize(g_emitters.size() + 8);
        g_emitters[size_t(index)] = std::make_unique<CAudioEmitter>();
        g_emitters[size_t(index)]->listenerMask = Audio_DefaultListenerMask();
    }
    g_emitters[size_t(index)]->active = true;
    return index;
}

// Stops the voices that have a source and are not stopping already, then marks the emitter free.
// The object stays in its slot, where Audio_CreateEmitter can take it again.
void Audio_FreeEmitter(int32_t id) {
    if (!Audio_Enabled()) return;
    CAudioEmitter* emitter = Emitter(id);
    if (!emitter) return;
    for (CAudioVoice* voice : emitter->voices) {
        if (voice && voice->active && !voice->Stopping() && voice->sourceIndex >= 0) {
            Audio_StopSound(voice->instanceId);
        }
    }
    emitter->active = false;
}

bool Audio_EmitterExists(int32_t id) {
    const CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr;
    return emitter && emitter->active;
}

void Audio_SetEmitterPosition(int32_t id, float x, float y, float z) {
    if (CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr) {
        emitter->x = x;
        emitter->y = y;
        emitter->z = z;
    }
}

void Audio_SetEmitterVelocity(int32_t id, float vx, float vy, float vz) {
    if (CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr) {
        emitter->vx = vx;
        emitter->vy = vy;
        emitter->vz = vz;
    }
}

// An unknown id or disabled audio writes zeros, so out is filled in either case.
void Audio_GetEmitterPosition(int32_t id, float out[3]) {
    const CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr;
    out[0] = emitter ? emitter->x : 0.0f;
    out[1] = emitter ? emitter->y : 0.0f;
    out[2] = emitter ? emitter->z : 0.0f;
}

void Audio_GetEmitterVelocity(int32_t id, float out[3]) {
    const CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr;
    out[0] = emitter ? emitter->vx : 0.0f;
    out[1] = emitter ? emitter->vy : 0.0f;
    out[2] = emitter ? emitter->vz : 0.0f;
}

// The new values are stored for later plays and also sent to the voices already playing, because
// AudioEmitter_Tick refreshes only position and velocity.
void Audio_SetEmitterFalloff(int32_t id, float reference, float maximum, float factor) {
    CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr;
    if (!emitter) return;
    emitter->falloffReference = reference;
    emitter->falloffMaximum = maximum;
    emitter->falloffFactor = factor;
    for (CAudioVoice* voice : emitter->voices) {
        if (!voice || !Audio_VoiceIsPlaying(voice)) continue;
        const uint32_t source = Audio_Source(voice->sourceIndex);
        Device().SetFloat(source, EAudioFloat::MaxDistance, maximum);
        Device().SetFloat(source, EAudioFloat::ReferenceDistance, reference);
        Device().SetFloat(source, EAudioFloat::Rolloff, factor);
        if (Device().TakeError() != 0) Out().Output("Error updating emitter\n");
    }
}

// A negative gain is ignored. The stored value is multiplied into the source's gain when
// Audio_PlaySound starts a sound.
void Audio_SetEmitterGain(int32_t id, float gain) {
    CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr;
    if (emitter && gain >= 0.0f) emitter->gain = gain;
}

float Audio_GetEmitterGain(int32_t id) {
    const CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr;
    return emitter ? emitter->gain : 0.0f;
}

void Audio_SetEmitterPitch(int32_t id, float pitch) {
    CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr;
    if (!emitter || pitch < 0.0f) return;
    emitter->pitch = pitch;
    for (CAudioVoice* voice : emitter->voices) {
        if (!voice || !voice->active || voice->Stopping() || voice->sourceIndex < 0) continue;
        const CAudioSound* sound = Audio_GetSound(voice->soundId);
        // The source takes the product of both pitches: a sound at 1.5 on an emitter set to 2
        // plays at 3.
        if (sound) Device().SetFloat(Audio_Source(voice->sourceIndex), EAudioFloat::Pitch, sound->pitch * pitch);
    }
}

// An unknown emitter reads as pitch 1, the factor that changes nothing, whereas its gain reads as
// 0.
float Audio_GetEmitterPitch(int32_t id) {
    const CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr;
    return emitter ? emitter->pitch : 1.0f;
}

uint32_t Audio_GetEmitterListenerMask(int32_t id) {
    const CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr;
    return emitter ? emitter->listenerMask : 1u;
}

// Voices copy the mask in AddVoice, so a change here reaches sounds started afterwards; the mask
// of one already playing is set with Audio_SetSoundListenerMask.
void Audio_SetEmitterListenerMask(int32_t id, uint32_t mask) {
    if (CAudioEmitter* emitter = Audio_Enabled() ? Emitter(id) : nullptr) emitter->listenerMask = mask;
}

// Counts slots, empty and freed ones included, so it bounds the ids and is not the number of live
// emitters.
int32_t Audio_EmitterListLength() { return int32_t(g_emitters.size()); }

// Returns the new instance id, -1 for disabled audio, an unusable emitter or no voice to be had,
// and 0 for a missing sound or a group that is not loaded. Emitter, sound and group are checked
// before Audio_AllocVoice so that a refused call takes no voice.
int32_t Audio_PlaySound(int32_t emitterId, int32_t soundId, int32_t loop, double priority) {
    if (!Audio_Enabled()) return -1;
    // An error left by earlier calls is picked up first so that it is not reported as a failure of
    // this play.
    int32_t error = Device().TakeError();
    if (error != 0) Out().Output("Error prior to playing sample 2 %d\n", error);
    if (emitterId < 0 || emitterId >= int32_t(g_emitters.size())) return -1;
    CAudioEmitter* emitter = Emitter(emitterId);
    if (!emitter || !emitter->active) {
        Out().Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitterId);
        return -1;
    }
    CAudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        Out().Output("Error: no sound exists for soundid %d\n", soundId);
        return 0;
    }
    if (!AudioGroupIsLoaded(sound->group)) {
        Out().Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId), sound->group);
        return 0;
    }
    CAudioVoice* voice = Audio_AllocVoice(soundId, float(priority));
    if (!voice) return -1;
    voice->instanceId = Audio_TakeInstanceId();
    voice->soundId = soundId;
    voice->loop = loop > 0;
    voice->priority = float(priority);
    // The voice may have been used before, so its fade is reset: full gain, no step and no frames
    // left.
    voice->gain = 1.0f;
    voice->gainStep = 0.0f;
    voice->fadeFrames = 0;
    emitter->AddVoice(voice);
    error = Device().TakeError();
    if (error != 0) Out().Output("Error prior to playing sample %d\n", error);
    const uint32_t source = Audio_Source(voice->sourceIndex);
    // The source is set up before Audio_StartVoice so that the first samples already have the
    // emitter's place, gain and pitch. Relative 0 makes the position a world position instead of
    // an offset from the listener.
    Device().SetInt(source, EAudioInt::Relative, 0);
    Device().SetFloat(source, EAudioFloat::MaxDistance, emitter->falloffMaximum);
    Device().SetFloat(source, EAudioFloat::Gain, sound->gain * emitter->gain);
    Device().SetFloat(source, EAudioFloat::Pitch, sound->pitch * emitter->pitch);
    Device().SetFloat(source, EAudioFloat::ReferenceDistance, emitter->falloffReference);
    Device().SetFloat(source, EAudioFloat::Rolloff, emitter->falloffFactor);
    Device().SetVector(source, EAudioVector::Position, emitter->x, emitter->y, emitter->z);
    Device().SetVector(source, EAudioVector::Velocity, emitter->vx, emitter->vy, emitter->vz);
    Audio_StartVoice(sound, voice);
    error = Device().TakeError();
    if (error != 0) Out().Output("Error playing sample %d\n", error);
    return voice->instanceId;
}

// A voice still playing gets its emitter's current position and velocity. One that has ended is
// released: its flags and its link are cleared, and its slot is free for AddVoice.
void AudioEmitter_Tick() {
    for (auto& emitter : g_emitters) {
        if (!emitter || !emitter->active) continue;
        // Taken by reference because clearing the slot below must write to the list itself.
        for (CAudioVoice*& slot : emitter->voices) {
            CAudioVoice* voice = slot;
            if (!voice) continue;
            if (Audio_VoiceIsPlaying(voice)) {
                const uint32_t source = Audio_Source(voice->sourceIndex);
                Device().SetVector(source, EAudioVector::Position, emitter->x, emitter->y, emitter->z);
                Device().SetVector(source, EAudioVector::Velocity, emitter->vx, emitter->vy, emitter->vz);
                if (Device().TakeError() != 0) Out().Output("Error updating emitter\n");
            } else {
                voice->active = false;
                voice->stopCountdown = 0;
                voice->stopped = false;
                voice->emitter = nullptr;
                slot = nullptr;
            }
        }
    }
}

// Drops the links in both directions but stops no voice and frees no emitter.
void AudioEmitter_ClearVoiceLists() {
    for (auto& emitter : g_emitters) {
        if (!emitter) continue;
        for (CAudioVoice* voice : emitter->voices) {
            if (voice) voice->emitter = nullptr;
        }
        emitter->voices.clear();
    }
}

void AudioEmitter_Reset() {
    // Has to come first: the voices hold raw pointers to the emitters that the next line destroys.
    AudioEmitter_ClearVoiceLists();
    g_emitters.clear();
    g_listener.reset();
}

// ---- listener ------------------------------------------------------------------------------

void Audio_CreateListener() {
    if (!g_listener) g_listener = std::make_unique<CAudioListener>();
}

// Does nothing until Audio_CreateListener has run. Each value has its own error check, so the
// message names the one that failed.
void AudioListener_Apply() {
    if (!g_listener) return;
    Device().SetListenerVector(EAudioVector::Position, g_listener->position);
    CheckListenerError("Error setting listener position %d\n");
    Device().SetListenerVector(EAudioVector::Velocity, g_listener->velocity);
    CheckListenerError("Error setting listener velocity %d\n");
    Device().SetListenerOrientation(g_listener->orientation);
    CheckListenerError("Error setting listener orientation %d\n");
}

void Audio_SetListenerPosition(int32_t index, float x, float y, float z) {
    if (CAudioListener* listener = Listener(index)) {
        listener->position[0] = x;
        listener->position[1] = y;
        listener->position[2] = z;
    }
}

void Audio_SetListenerVelocity(int32_t index, float vx, float vy, float vz) {
    if (CAudioListener* listener = Listener(index)) {
        listener->velocity[0] = vx;
        listener->velocity[1] = vy;
        listener->velocity[2] = vz;
    }
}

void Audio_SetListenerOrientation(int32_t index, float lx, float ly, float lz, float ux, float uy, float uz) {
    if (CAudioListener* listener = Listener(index)) {
        const float values[6] = {lx, ly, lz, ux, uy, uz};
        std::copy(values, values + 6, listener->orientation);
    }
}

// Position goes to out[0] to out[2], velocity to out[3] to out[5] and orientation to out[6] to
// out[11]. When the result is false, out is left untouched.
bool Audio_GetListenerValues(int32_t index, float out[12]) {
    const CAudioListener* listener = Listener(index);
    if (!listener) return false;
    std::copy(listener->position, listener->position + 3, out);
    std::copy(listener->velocity, listener->velocity + 3, out + 3);
    std::copy(listener->orientation, listener->orientation + 6, out + 6);
    return true;
}

void Audio_SetMasterGain(int32_t index, float gain) {
    CAudioListener* listener = Listener(index);
    if (!listener) return;
    // A negative gain becomes 0 here, whereas an emitter refuses it. The gain is sent at once
    // because AudioListener_Apply does not send it.
    listener->gain = gain < 0.0f ? 0.0f : gain;
    Device().SetListenerGain(listener->gain);
}

float Audio_GetMasterGain(int32_t index) {
    const CAudioListener* listener = Listener(index);
    return listener ? listener->gain : 0.0f;
}

int32_t Audio_GetListenerCount() { return 1; }
uint32_t Audio_GetListenerMask() { return Audio_DefaultListenerMask(); }
void Audio_SetListenerMask(uint32_t mask) {
    if (Audio_Enabled()) Audio_SetDefaultListenerMask(mask);
}

uint32_t Audio_GetSoundListenerMask(int32_t instanceId) {
    // Ids below kAudioInstanceBase do not name playing instances; they, and instances no longer
    // found, read as mask 1.
    const CAudioVoice* voice =
        Audio_Enabled() && instanceId >= kAudioInstanceBase ? Audio_FindVoice(instanceId) : nullptr;
    return voice ? voice->listenerMask : 1u;
}

void Audio_SetSoundListenerMask(int32_t instanceId, uint32_t mask) {
    CAudioVoice* voice = Audio_Enabled() && instanceId >= kAudioInstanceBase ? Audio_FindVoice(instanceId) : nullptr;
    if (voice) voice->listenerMask = mask;
}
