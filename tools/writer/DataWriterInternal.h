// Shared between the writer's container code and its chunk serialisers; not for callers.
#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/writer/DataWriter.h"

namespace Writer {

// The file under construction and everything that is patched once it is complete.
struct BuildState {
    std::vector<uint8_t> out;

    std::vector<int64_t> labels{-1};  // file offset per label id; -1 until bound; id 0 unused
    struct Fixup {
        uint32_t position;  // file offset of the u32 to patch
        uint32_t target;    // label id, or string id for string fixups
    };
    std::vector<Fixup> labelFixups;
    std::vector<Fixup> stringFixups;

    // The string pool, in order of first use. Pass 1 fills it; pass 2 only looks texts up.
    std::vector<std::string> strings;
    std::unordered_map<std::string, uint32_t> stringIds;
    bool poolFrozen = false;
    size_t blobsLeftOut = 0;  // bytes of large payloads the first pass did not write
    std::vector<Label> stringLabels;  // each string's length word in STRG

    std::vector<Label> entryLabels;   // TPAG entries by index (id 0 for an empty slot)
};

[[noreturn]] inline void Writer_Fail(const std::string& message) {
    throw std::invalid_argument("data file writer: " + message);
}

// What the serialisers need beyond their own records.
struct LayoutContext {
    int32_t version = 16;
    bool newFormat = false;
    // Instance and tile ids after automatic numbering, per room slot.
    struct RoomIds {
        std::vector<int32_t> instances;
        std::vector<int32_t> tiles;
        std::vector<std::vector<int32_t>> layerTiles;
    };
    std::vector<RoomIds> roomIds;
    std::vector<int32_t> roomOrder;
    int32_t lastInstanceId = 100000;
    int32_t lastTileId = 10000000;
};

// A list chunk: count, one reference per slot (0 for an empty one), then the records.
// `labels` receives each slot's label (id 0 for an empty slot) for RecordOffset.
template <typename T, typename WriteRecord>
void Chunk_WriteList(CChunkWriter& w, const CRecordList<T>& list, std::vector<Label>& labels,
                     WriteRecord&& writeRecord) {
    const int32_t count = list.Count();
    labels.assign(size_t(count), Label{});
    w.U32(uint32_t(count));
    for (int32_t i = 0; i < count; ++i) {
        if (list.Get(i)) {
            labels[size_t(i)] = w.NewLabel();
            w.Ref(labels[size_t(i)]);
        } else {
            w.U32(0);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        if (const T* record = list.Get(i)) {
            w.Bind(labels[size_t(i)]);
            writeRecord(*record, i);
        }
    }
}

// A list inside a record: count, one reference per entry, then the entries, each written by
// `write` (index) where its reference points.
template <typename Write>
void Chunk_WriteRefList(CChunkWriter& w, size_t count, Write&& write) {
    std::vector<Label> records;
    w.U32(uint32_t(count));
    for (size_t i = 0; i < count; ++i) {
        records.push_back(w.NewLabel());
        w.Ref(records.back());
    }
    for (size_t i = 0; i < count; ++i) {
        w.Bind(records[i]);
        write(i);
    }
}

// An action list: count, then references to 14-word action records whose word 8 is the code.
void Chunk_WriteActionList(CChunkWriter& w, const std::vector<int32_t>& codes);

void Chunk_WriteHeader(CChunkWriter& w, const GameHeader& header, const LayoutContext& context);
void Chunk_WriteOptions(CChunkWriter& w, const GameOptions& options);
void Chunk_WriteLanguages(CChunkWriter& w, const LanguageTable& table);
void Chunk_WriteExtensions(CChunkWriter& w, const CRecordList<ExtensionPackage>& list,
                           std::vector<Label>& labels);
void Chunk_WriteSounds(CChunkWriter& w, const CRecordList<Sound>& list, std::vector<Label>& labels);
void Chunk_WriteAudioGroups(CChunkWriter& w, const CRecordList<AudioGroup>& list,
                            std::vector<Label>& labels);
void Chunk_WriteAudio(CChunkWriter& w, const CRecordList<AudioData>& list, std::vector<Label>& labels);
void Chunk_WriteSprites(CChunkWriter& w, const CRecordList<Sprite>& list, const LayoutContext& context,
                        std::vector<Label>& labels);
void Chunk_WriteBackgrounds(CChunkWriter& w, const CRecordList<Background>& list,
                            const LayoutContext& context, std::vector<Label>& labels);
void Chunk_WritePaths(CChunkWriter& w, const CRecordList<Path>& list, std::vector<Label>& labels);
void Chunk_WriteScripts(CChunkWriter& w, const CRecordList<Script>& list, std::vector<Label>& labels);
void Chunk_WriteGlobalCode(CChunkWriter& w, const std::vector<int32_t>& codes);
void Chunk_WriteShaders(CChunkWriter& w, const CRecordList<Shader>& list, std::vector<Label>& labels);
void Chunk_WriteFonts(CChunkWriter& w, const CRecordList<Font>& list,
                      const std::array<uint16_t, 256>& characterTable, std::vector<Label>& labels);
void Chunk_WriteTimelines(CChunkWriter& w, const CRecordList<Timeline>& list, std::vector<Label>& labels);
void Chunk_WriteObjects(CChunkWriter& w, const CRecordList<Object>& list, const LayoutContext& context,
                        std::vector<Label>& labels);
void Chunk_WriteRooms(CChunkWriter& w, const CRecordList<Room>& list, const LayoutContext& context,
                      std::vector<Label>& labels);
void Chunk_WriteEntries(CChunkWriter& w, const CRecordList<TPageEntry>& list, const BuildState& state,
                        std::vector<Label>& labels);
void Chunk_WriteTextures(CChunkWriter& w, const CRecordList<Texture>& list, const LayoutContext& context,
                         std::vector<Label>& labels);
void Chunk_WriteEmbeddedImages(CChunkWriter& w, const CRecordList<EmbeddedImage>& list, uint32_t version,
                               std::vector<Label>& labels);

}  // namespace Writer
