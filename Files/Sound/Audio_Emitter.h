// Positional audio: numbered emitters that voices play on, and the one listener, whose position,
// velocity and orientation go to the sound device once per frame. Distance attenuation is the
// device's, with the falloff model set by Audio_SetFalloffModel.
#pragma once

#include <cstdint>

int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t id);
bool Audio_EmitterExists(int32_t id);
void Audio_SetEmitterPosition(int32_t id, float x, float y, float z);
void Audio_SetEmitterVelocity(int32_t id, float vx, float vy, float vz);
void Audio_GetEmitterPosition(int32_t id, float out[3]);
void Audio_GetEmitterVelocity(int32_t id, float out[3]);
void Audio_SetEmitterFalloff(int32_t id, float reference, float maximum, float factor);
void Audio_SetEmitterGain(int32_t id, float gain);
float Audio_GetEmitterGain(int32_t id);
void Audio_SetEmitterPitch(int32_t id, float pitch);
float Audio_GetEmitterPitch(int32_t id);
uint32_t Audio_GetEmitterListenerMask(int32_t id);
void Audio_SetEmitterListenerMask(int32_t id, uint32_t mask);
int32_t Audio_EmitterListLength();
int32_t Audio_PlaySound(int32_t emitterId, int32_t soundId, int32_t loop, double priority);

void Audio_SetListenerPosition(int32_t index, float x, float y, float z);
void Audio_SetListenerVelocity(int32_t index, float vx, float vy, float vz);
void Audio_SetListenerOrientation(int32_t index, float lx, float ly, float lz, float ux, float uy, float uz);
// The listener's twelve values (x, y, z, vx, vy, vz, look-at, up); false for an index other than 0.
bool Audio_GetListenerValues(int32_t index, float out[12]);
void Audio_SetMasterGain(int32_t index, float gain);
float Audio_GetMasterGain(int32_t index);
int32_t Audio_GetListenerCount();
uint32_t Audio_GetListenerMask();
void Audio_SetListenerMask(uint32_t mask);
uint32_t Audio_GetSoundListenerMask(int32_t instanceId);
void Audio_SetSoundListenerMask(int32_t instanceId, uint32_t mask);
