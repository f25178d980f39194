// Encodes raw signed 16-bit little-endian PCM into an Ogg Vorbis file (variable bit rate,
// quality 0.5), a page about every 4096 frames. The audio tests make their Ogg data with it.
//   skarrow_ogg_encode <channels> <rate> <input.raw> <output.ogg>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s channels rate input.raw output.ogg\n", argv[0]);
        return 2;
    }
    const int channels = atoi(argv[1]);
    const long rate = atol(argv[2]);
    std::ifstream in(argv[3], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FILE* out = fopen(argv[4], "wb");
    if (channels < 1 || channels > 2 || rate <= 0 || !out) return 1;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) return 1;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    auto writePages = [&](bool all) {
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            fwrite(page.header, 1, size_t(page.header_len), out);
            fwrite(page.body, 1, size_t(page.body_len), out);
        }
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    writePages(true);
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                writePages(false);
            }
        }
    };
    const size_t frames = bytes.size() / (2 * size_t(channels));
    const size_t step = 4096;
    for (size_t at = 0; at < frames; at += step) {
        const size_t n = frames - at < step ? frames - at : step;
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                const size_t k = ((at + i) * size_t(channels) + size_t(c)) * 2;
                const int16_t sample = int16_t(uint8_t(bytes[k]) | (uint8_t(bytes[k + 1]) << 8));
                buffer[c][i] = float(sample) / 32768.0f;
            }
        }
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
        writePages(true);  // short pages, so that page-wise seeks land close to their target
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    writePages(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    fclose(out);
    return 0;
}
