// The OpenAL device and context the audio engine plays through (implemented with the OpenAL
// backend, in Audio_OpenAL). The runner opens the default device; tests open a loopback device and
// render its mix into memory. While one is open OpenAL's backend serves; without any the null
// backend does, every audio operation returns its "nothing" result and the game runs silent.
#pragma once

#include <cstdint>

// Opens the default output device with a current context (HRTF off so that panning is plain
// stereo); false, and nothing open, when there is no device or no context. On a machine with no
// sound card and no sound server (and no driver choice of the player's) the device is OpenAL's
// null output, which plays into nothing without a word on the terminal.
bool AudioDevice_OpenDefault();
// True once the default device was made the null output for want of anything to play through.
bool AudioDevice_IsNullOutput();
// Opens a loopback device rendering 32-bit float stereo at the given rate; false when the
// OpenAL build lacks loopback rendering.
bool AudioDevice_OpenLoopback(int32_t rate);
// Mixes the next frames of a loopback device into out (2 floats per frame).
void AudioDevice_Render(float* out, int32_t frames);
bool AudioDevice_IsOpen();
void AudioDevice_Close();
