// The OpenAL device and context the audio engine plays through. The runner opens the default
// device; tests open a loopback device and render its mix into memory. Without any device the
// engine takes its null path: every audio operation returns its "nothing" result and the game
// runs silent.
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
