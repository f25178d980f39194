/*
 * Turns a sound record into bytes: samples are computed from the record's index, then wrapped as
 * WAV for an effect or compressed with libvorbis for music. The generators share no state, so an
 * index gives the same samples on each run. The encoder keeps its libvorbis and libogg state in
 * locals and works as a pipeline from floats to blocks, packets, pages and appended bytes. Its
 * calls depend on their order: headers, audio, end mark, clean-up.
 */
#include "tools/game_data/GameAudio.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>

#include "tools/writer/DataWriter.h"

namespace {

// An effect: a tenth of a second, a noise burst or a falling tone by index, fading out.
std::vector<int16_t> Effect(int32_t index) {
    const int32_t count = kGameAudioRate / 10;
    std::vector<int16_t> samples(static_cast<size_t>(count));
    // Seeding with the index gives the noise effects different bursts that repeat from build to
    // build.
    uint32_t noise = 0x1234567u + uint32_t(index);
    for (int32_t i = 0; i < count; ++i) {
        const double t = double(i) / kGameAudioRate;
        const double envelope = 1.0 - double(i) / count;
        double v;
        if (index % 3 == 0) {
            noise = noise * 1664525u + 1013904223u;
            v = (double(noise >> 16) / 32768.0 - 1.0) * 0.5;
        } else {
            // The phase holds t * (1.5 - t), so the pitch at time t is the base times 1.5 - 2t.
            // Index 4 has a base of 460 Hz and slides from 690 to 598 Hz.
            v = 0.5 * std::sin(2 * M_PI * (300 + 40 * (index % 10)) * t * (1.5 - t));
        }
        samples[size_t(i)] = int16_t(v * envelope * 30000);
    }
    return samples;
}

// A music track: four seconds of a soft chord that moves through four roots (by index), the
// left and right channels a fifth apart, fading in and out so that a loop does not click.
std::vector<int16_t> Music(int32_t index) {
    constexpr double kSeconds = 4.0;
    const size_t frames = size_t(kSeconds * kGameAudioRate);
    static const double kRoots[] = {220.0, 196.0, 174.6, 246.9};
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kGameAudioRate;
        // The root changes once a second: index 1 plays 196, 174.6, 246.9, then 220.
        const double root = kRoots[(size_t(index) + size_t(t)) % 4];
        // The gain ramps over the first and last 50 ms, as t * 20 reaches 1 at 0.05 s.
        const double edge = std::min(1.0, std::min(t, kSeconds - t) * 20);
        const double left = std::sin(2 * M_PI * root * t) + 0.6 * std::sin(2 * M_PI * root * 1.26 * t);
        const double right = std::sin(2 * M_PI * root * 1.5 * t) + 0.6 * std::sin(2 * M_PI * root * 2 * t);
        // The two partials peak at 1.6 together, so 1.6 * 9000 = 14400 stays inside 16 bits.
        samples[2 * i] = int16_t(left * edge * 9000);
        samples[2 * i + 1] = int16_t(right * edge * 9000);
    }
    return samples;
}

}  // namespace

std::vector<uint8_t> GameData_SynthesiseSound(const game::SoundRecord& sound) {
    if (sound.music) return GameData_EncodeOgg(Music(sound.index), 2, kGameAudioRate, 0.4f, false);
    return Writer::Audio_MakeWav(Effect(sound.index), kGameAudioRate, 1);
}

std::vector<uint8_t> GameData_EncodeOgg(const std::vector<int16_t>& samples, int32_t channels, int32_t rate,
                                        float quality, bool shortPages) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (channels < 1 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    auto writePages = [&](bool flush) {
        // Pageout yields a page once enough data has gathered, while flush forces out what is
        // waiting.
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing here makes the audio start on a fresh page, as Vorbis in Ogg requires.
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
    // An incomplete frame at the end of the samples is dropped by this division.
    const size_t frames = samples.size() / size_t(channels);
    constexpr size_t kStep = 4096;
    for (size_t at = 0; at < frames; at += kStep) {
        const size_t n = std::min(kStep, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        for (size_t i = 0; i < n; ++i)
            for (int32_t c = 0; c < channels; ++c)
                buffer[c][i] = float(samples[(at + i) * size_t(channels) + size_t(c)]) / 32768.0f;
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
        if (shortPages) writePages(true);
    }
    // Zero samples mark the end of the input; the last drain then yields the remaining blocks and
    // the packet that ends the stream.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    writePages(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
