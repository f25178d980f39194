// The game's sounds, synthesised at build time: effects as 16-bit WAV, music as Ogg Vorbis.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Tables/Table_Resources.h"

// Effects and music are mixed at this rate.
constexpr int32_t kGameAudioRate = 44100;

// The sound's data as the data file carries it: a mono WAV image for an effect, a stereo Ogg
// Vorbis file for music.
std::vector<uint8_t> GameData_SynthesiseSound(const game::SoundRecord& sound);

// Interleaved 16-bit samples encoded as Ogg Vorbis at a variable bit rate of the given quality;
// short pages end a page about every 4096 frames, so that page-wise seeks land close to their
// target. Empty when the encoder fails.
std::vector<uint8_t> GameData_EncodeOgg(const std::vector<int16_t>& samples, int32_t channels, int32_t rate,
                                        float quality, bool shortPages);
