// Build-time tool: writes the seed corpus of the sound-file fuzzer (fuzz_audio) from the
// project's own encoders: WAV images by the data-file writer, Ogg Vorbis by the game's music
// encoder, MP3 by libmp3lame. It is a program of its own because the Vorbis encoder's library
// shares its symbol names with the runner's integer decoder.
//
//     skarrow_fuzz_audio_seeds <folder>    (writes the files into <folder>)
#include <lame/lame.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/game_data/GameAudio.h"
#include "tools/writer/DataWriter.h"

namespace {

constexpr int32_t kRate = 44100;

std::vector<int16_t> Tone(double frequency, double seconds, int32_t channels) {
    std::vector<int16_t> samples;
    const size_t frames = size_t(seconds * kRate);
    for (size_t i = 0; i < frames; ++i)
        for (int32_t c = 0; c < channels; ++c)
            samples.push_back(int16_t(12000.0 * std::sin(2.0 * M_PI * frequency * double(i) / kRate)));
    return samples;
}

// A WAV image with an extra chunk of odd size before its data, as some writers leave.
std::vector<uint8_t> WavWithExtraChunk() {
    std::vector<uint8_t> wav = Writer::Audio_MakeWav(Tone(330.0, 0.02, 1), kRate, 1);
    const std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    wav.insert(wav.begin() + 36, extra.begin(), extra.end());
    const uint32_t riff = uint32_t(wav.size() - 8);
    for (int i = 0; i < 4; ++i) wav[4 + size_t(i)] = uint8_t(riff >> (8 * i));
    return wav;
}

// MP3 bytes of interleaved samples; with the encoder's tag the decoder drops the encoder's delay
// and padding (every sample, when there are none).
std::vector<uint8_t> Mp3(const std::vector<int16_t>& samples, int32_t channels, bool tag) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 64);
    lame_set_bWriteVbrTag(lame, tag ? 1 : 0);
    std::vector<uint8_t> out;
    if (lame_init_params(lame) == 0) {
        std::vector<int16_t> input = samples;
        const int frames = int(input.size()) / channels;
        out.resize(input.size() * 2 + 7200 + 16384);
        const int n = channels == 1
                          ? lame_encode_buffer(lame, input.data(), input.data(), frames, out.data(), int(out.size()))
                          : lame_encode_buffer_interleaved(lame, input.data(), frames, out.data(), int(out.size()));
        const int m = n >= 0 ? lame_encode_flush(lame, out.data() + n, int(out.size()) - n) : -1;
        out.resize(n >= 0 && m >= 0 ? size_t(n + m) : 0);
        if (tag && !out.empty()) lame_get_lametag_frame(lame, out.data(), out.size());
    }
    lame_close(lame);
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = !bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
        {"mono16.wav", Writer::Audio_MakeWav(Tone(440.0, 0.05, 1), kRate, 1)},
        {"stereo16.wav", Writer::Audio_MakeWav(Tone(440.0, 0.02, 2), kRate, 2)},
        {"extra_chunk.wav", WavWithExtraChunk()},
        {"mono.ogg", GameData_EncodeOgg(Tone(440.0, 0.1, 1), 1, kRate, 0.1f, true)},
        {"stereo.ogg", GameData_EncodeOgg(Tone(550.0, 0.05, 2), 2, kRate, 0.1f, true)},
        {"mono_tagged.mp3", Mp3(Tone(440.0, 0.1, 1), 1, true)},
        {"stereo_untagged.mp3", Mp3(Tone(660.0, 0.05, 2), 2, false)},
        {"no_samples.mp3", Mp3({}, 1, true)},
    };
    bool ok = true;
    for (const auto& [name, bytes] : seeds) ok = WriteBytes(folder + "/" + name, bytes) && ok;
    if (!ok) fprintf(stderr, "%s: could not write every seed\n", argv[0]);
    return ok ? 0 : 1;
}
