// libFuzzer target: sound files as the audio engines meet them, told apart by their signatures.
// A RIFF WAVE image of the audio chunk is made into a buffer; Ogg Vorbis is read for its length
// and decoded whole as a sound decompressed on load is; anything else is MP3 music, opened
// through the media commands and played looping for several blocks of the mix, then sought back
// to its start and asked for its mode, as the legacy engine's music is.
#include <AL/al.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Sound/Audio_Device.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Sound_Mci.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kMixFrames = 4096;
constexpr int kMixBlocks = 8;

bool HasSignature(const uint8_t* data, size_t size, const char* signature) {
    for (size_t i = 0; i < 4; ++i)
        if (i >= size || data[i] != uint8_t(signature[i])) return false;
    return true;
}

void DeleteBuffer(uint32_t buffer) {
    if (buffer == 0) return;
    const ALuint name = buffer;
    alDeleteBuffers(1, &name);
}

void Wav(const uint8_t* data, uint32_t size) { DeleteBuffer(Audio_CreateBufferFromWav(data, size)); }

void Ogg(const uint8_t* data, uint32_t size) {
    CAudioSound sound;
    sound.name = "fuzz";
    sound.data = data;
    sound.dataLength = size;
    sound.compressed = true;
    sound.decompressOnLoad = true;
    sound.compressedData = data;
    sound.compressedLength = size;
    COggAudio_ReadInfo(&sound);
    DeleteBuffer(DecompressOgg(&sound));
}

void Mp3(const uint8_t* data, size_t size) {
    // The decoder reads a named file: one in memory, reached through its descriptor.
    const int fd = memfd_create("fuzz.mp3", 0);
    if (fd < 0) return;
    bool written = true;
    for (size_t done = 0; written && done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        written = n > 0;
        if (written) done += size_t(n);
    }
    char command[128];
    snprintf(command, sizeof command, "open \"/proc/self/fd/%d\" type mpegvideo alias fuzz", fd);
    if (written && Mci_SendString(command, nullptr, 0) == 0) {
        static std::vector<float> mix(size_t(kMixFrames) * 2);
        char reply[64];
        Mci_SendString("play fuzz repeat", nullptr, 0);
        for (int i = 0; i < kMixBlocks; ++i) {
            AudioDevice_Render(mix.data(), kMixFrames);
            Mci_Tick();
        }
        Mci_SendString("seek fuzz to start", nullptr, 0);
        AudioDevice_Render(mix.data(), kMixFrames);
        Mci_Tick();
        Mci_SendString("status fuzz mode", reply, sizeof reply);
        Mci_SendString("close fuzz", nullptr, 0);
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Console_SetHeadless(true);
    if (!AudioDevice_OpenLoopback(kRate)) {
        fprintf(stderr, "fuzz_audio: no loopback device\n");
        abort();
    }
    atexit([] {
        Mci_CloseAll();
        AudioDevice_Close();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    if (HasSignature(data, size, "RIFF")) {
        Wav(data, uint32_t(size));
    } else if (HasSignature(data, size, "OggS")) {
        Ogg(data, uint32_t(size));
    } else {
        Mp3(data, size);
    }
    return 0;
}
