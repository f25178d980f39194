// Chunks of sound and extensions: sounds, audio groups, audio data and extension packages.
#include <stdexcept>

#include "tools/writer/DataWriterInternal.h"

namespace Writer {

// The order and width of these calls are the record layout: nothing in the output names a field,
// so moving, adding or dropping one shifts what follows it.
void Chunk_WriteSounds(CChunkWriter& w, const CRecordList<Sound>& list, std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Sound& s, int32_t) {
        w.String(s.name);
        w.U32(s.flags);
        w.String(s.fileType);
        w.String(s.fileName);
        w.U32(s.effects);
        w.F32(s.volume);
        w.F32(s.pan);
        w.I32(s.group);
        w.I32(s.audioIndex);
    });
}

void Chunk_WriteAudioGroups(CChunkWriter& w, const CRecordList<AudioGroup>& list, std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const AudioGroup& group, int32_t) { w.String(group.name); });
}

void Chunk_WriteAudio(CChunkWriter& w, const CRecordList<AudioData>& list, std::vector<Label>& labels) {
    // Entries are word aligned: a length word, then the bytes.
    const int32_t count = list.Count();
    // One label per list position, filled or not, so an index into the list also serves as an
    // index into labels. An empty position keeps the default label, which is not bound here.
    labels.assign(size_t(count), Label{});
    w.U32(uint32_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // A missing entry still takes a reference word, zero, so later entries keep their indices.
        if (!list.Get(i)) {
            w.U32(0);
            continue;
        }
        labels[size_t(i)] = w.NewLabel();
        w.Ref(labels[size_t(i)]);
    }
    for (int32_t i = 0; i < count; ++i) {
        const AudioData* entry = list.Get(i);
        if (!entry) continue;
        // Padding has to come before the bind, or the reference would point at the padding instead
        // of the length word.
        w.Align(4);
        w.Bind(labels[size_t(i)]);
        w.U32(uint32_t(entry->bytes.size()));
        w.Blob(entry->bytes);
    }
}

std::vector<uint8_t> Audio_MakeWav(const std::vector<int16_t>& samples, int32_t rate, int32_t channels) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("a WAV image has one or two channels");
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + size_t(dataBytes));  // the 44-byte header, then the samples
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    tag("RIFF");
    // Counts what follows this word: the 44-byte header less its first 8 bytes, plus the samples.
    // Four sample values in stereo at 44100 Hz give dataBytes 8, 44 here, 176400 bytes per second
    // and 4 bytes per frame.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(uint32_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate) * uint32_t(channels) * 2);  // bytes per second
    u16(uint32_t(channels) * 2);                   // bytes per frame
    u16(16);
    tag("data");
    u32(dataBytes);
    // The cast keeps the bit pattern, so -2 goes out as the bytes FE FF.
    for (int16_t sample : samples) u16(uint16_t(sample));
    return out;
}

void Chunk_WriteExtensions(CChunkWriter& w, const CRecordList<ExtensionPackage>& list, std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const ExtensionPackage& package, int32_t) {
        w.String(package.name);
        w.String(package.secondText);
        w.String(package.thirdText);
        // Files and their functions are nested reference lists, while argument types sit inline
        // after their count: a function with two arguments takes 6 + 2 = 8 words.
        Chunk_WriteRefList(w, package.files.size(), [&](size_t f) {
            const ExtensionFile& file = package.files[f];
            w.String(file.fileName);
            w.String(file.finalFunction);
            w.String(file.initFunction);
            w.U32(file.kind);
            Chunk_WriteRefList(w, file.functions.size(), [&](size_t g) {
                const ExtensionFunction& function = file.functions[g];
                w.String(function.name);
                w.U32(function.id);
                w.U32(function.callType);
                w.U32(function.returnType);
                w.String(function.externalName);
                w.U32(uint32_t(function.argumentTypes.size()));
                for (uint32_t type : function.argumentTypes) w.U32(type);
            });
        });
    });
}

}  // namespace Writer
