// What the stream threads and the sync-group threads share: Ogg data read from memory, opening a
// sound for decoding, and the thread's message text that the main thread prints.
#pragma once

#include <tremor/ivorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Sound/Audio_Backend.h"
#include "Files/Sound/Audio_Internal.h"
#include "Platform/Thread.h"

namespace ogg {

struct OggMemory {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint32_t position = 0;
};

inline size_t MemoryRead(void* ptr, size_t size, size_t count, void* source) {
    OggMemory* memory = static_cast<OggMemory*>(source);
    size_t bytes = size * count;
    const size_t left = memory->length - memory->position;
    if (bytes > left) bytes = left;
    memcpy(ptr, memory->data + memory->position, bytes);
    memory->position += uint32_t(bytes);
    return bytes;
}

inline int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    OggMemory* memory = static_cast<OggMemory*>(source);
    int64_t position = 0;
    if (whence == SEEK_SET) {
        position = offset;
    } else if (whence == SEEK_CUR) {
        position = int64_t(memory->position) + offset;
    } else if (whence == SEEK_END) {
        position = int64_t(memory->length) + offset;
    } else {
        return -1;
    }
    if (position < 0) return -1;
    if (position > int64_t(memory->length)) {
        memory->position = memory->length;
        return -1;
    }
    memory->position = uint32_t(position);
    return 0;
}

inline int MemoryClose(void*) { return 0; }

inline long MemoryTell(void* source) { return long(static_cast<OggMemory*>(source)->position); }

inline const ov_callbacks kMemoryCallbacks = {MemoryRead, MemorySeek, MemoryClose, MemoryTell};

// Opens the sound for decoding: its file when streamed, else its data in memory. On failure the
// message is passed to log and false returned.
template <typename Log>
bool OpenSound(CAudioSound* sound, OggVorbis_File* vf, OggMemory* memory, Log log) {
    int result = 0;
    if (sound->streamed) {
        FILE* file = fopen(sound->filePath.c_str(), "rb");
        if (!file) {
            log("Could not open Ogg file %s\n", sound->filePath.c_str());
            return false;
        }
        result = ov_open(file, vf, nullptr, 0);
        if (result < 0) {
            fclose(file);
            log("ov_open error %d\n", result);
            return false;
        }
    } else {
        *memory = OggMemory{sound->compressedData, sound->compressedData ? sound->compressedLength : 0, 0};
        result = ov_open_callbacks(memory, vf, nullptr, 0, kMemoryCallbacks);
        if (result < 0) {
            log("ov_open_callbacks error %d\n", result);
            return false;
        }
    }
    // Only mono and stereo 16-bit output exists; a stream of any other shape is not played.
    const vorbis_info* info = ov_info(vf, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
        ov_clear(vf);
        log("ov_open error %d\n", OV_ENOTVORBIS);
        return false;
    }
    return true;
}

inline EAudioFormat FormatOf(int channels) { return channels == 1 ? EAudioFormat::Mono16 : EAudioFormat::Stereo16; }

// Stops the source and takes every buffer off its queue.
inline void StopAndUnqueue(uint32_t source) {
    CAudioBackend& device = Audio_Backend();
    device.Stop(source);
    const int32_t queued = device.GetInt(source, EAudioInt::Queued);
    for (int32_t i = 0; i < queued; ++i) device.Unqueue(source);
}

// Messages of a decoding thread: each formatted into at most 255 characters and appended while
// the text has room; the main thread prints and clears them.
struct OggLog {
    std::string messages;
    Mutex* mutex = nullptr;

    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Flush(int32_t index);
};

}  // namespace ogg

// Per frame: prints each group's messages and frees the groups that ended. At shutdown: ends
// every group's thread and frees it.
void SyncGroups_Tick();
void SyncGroups_ShutdownAll();
