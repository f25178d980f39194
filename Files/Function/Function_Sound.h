// The sound built-ins: the legacy engine's "sound_" calls, CD audio and the media command, and
// the new engine's "audio_" calls.
#pragma once

#include <cstdint>

// Registers the group's built-ins; their order fixes their indices.
void Sound_RegisterFunctions();
// The sound rows of the resource group (names, existence, and the legacy engine's sounds).
void SoundResource_RegisterFunctions();

// The debug overlay's flag word as the audio displays set it: 16 shows the audio display, 32 the
// sync group display. Each setter assigns the whole word.
uint32_t Sound_DebugOverlayFlags();
int32_t Sound_DebugSyncGroup();
void Sound_ResetDebugOverlay();
