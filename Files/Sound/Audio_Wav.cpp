// RIFF WAVE images of the audio chunk turned into the device's buffers. Every size inside the image is
// checked against the image before a byte is read, so a damaged image gives no buffer.
#include <cstdint>

#include "Files/Base/GameData.h"
#include "Files/Sound/Audio_Backend.h"
#include "Files/Sound/Audio_Internal.h"

namespace {

// Puts the low byte first, as RIFF stores its numbers: the bytes 0x44 0xAC give 0xAC44, which is
// 44100.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Reads four bytes without a length, so the caller has to check first that they exist.
bool Tag(const uint8_t* p, const char* tag) { return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3]; }

}  // namespace

uint32_t Audio_CreateBufferFromWav(const uint8_t* bytes, uint32_t length) {
    if (!bytes || length < 12 || !Tag(bytes, "RIFF") || !Tag(bytes + 8, "WAVE")) return 0;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* pcm = nullptr;
    uint32_t pcmLength = 0;
    // The position is 64 bits wide so that adding a chunk size near the 32-bit limit cannot wrap
    // round and pass the range test.
    uint64_t pos = 12;
    while (pos + 8 <= length) {
        const uint8_t* chunk = bytes + pos;
        const uint32_t size = Read_U32LE(chunk + 4);
        if (pos + 8 + uint64_t(size) > length) return 0;
        if (Tag(chunk, "fmt ") && size >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = Read_U32LE(chunk + 12);
            bits = U16(chunk + 22);
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            pcm = chunk + 8;
            pcmLength = size;
        }
        // RIFF pads chunks to an even length: a chunk of 5 bytes moves the position by 8 + 5 + 1 =
        // 14.
        pos += 8 + uint64_t(size) + (size & 1);
    }
    // Format 1 is plain PCM, and the chunks may have come in either order, so this test waits for
    // the end of the walk.
    if (!haveFormat || !pcm || format != 1 || rate == 0 || rate > 384000) return 0;
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return 0;
    const EAudioFormat pcmFormat = channels == 1 ? (bits == 8 ? EAudioFormat::Mono8 : EAudioFormat::Mono16)
                                                 : (bits == 8 ? EAudioFormat::Stereo8 : EAudioFormat::Stereo16);
    const uint32_t frameBytes = uint32_t(channels) * (bits / 8u);
    // Drops a partial last frame: 1003 bytes of 16-bit stereo, with 4 bytes a frame, become 1000.
    pcmLength -= pcmLength % frameBytes;
    CAudioBackend& device = Audio_Backend();
    // Takes an error left by earlier calls, so that the tests below judge this buffer alone.
    device.TakeError();
    uint32_t buffer = 0;
    device.GenBuffers(1, &buffer);
    if (device.TakeError() != 0) return 0;
    device.BufferData(buffer, pcmFormat, pcm, int32_t(pcmLength), int32_t(rate));
    if (device.TakeError() != 0) {
        device.DeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}
