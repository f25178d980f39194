// Encodes raw signed 16-bit little-endian PCM into an Ogg Vorbis file (variable bit rate,
// quality 0.5), a page about every 4096 frames. The audio tests make their Ogg data with it.
//   skarrow_ogg_encode <channels> <rate> <input.raw> <output.ogg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/game_data/GameAudio.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s channels rate input.raw output.ogg\n", argv[0]);
        return 2;
    }
    const int channels = atoi(argv[1]);
    const long rate = atol(argv[2]);
    std::ifstream in(argv[3], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (channels < 1 || channels > 2 || rate <= 0) return 1;
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    const std::vector<uint8_t> ogg = GameData_EncodeOgg(samples, channels, int32_t(rate), 0.5f, true);
    FILE* out = fopen(argv[4], "wb");
    if (ogg.empty() || !out) return 1;
    const bool ok = fwrite(ogg.data(), 1, ogg.size(), out) == ogg.size();
    return fclose(out) == 0 && ok ? 0 : 1;
}
