// The SHDR chunk: a list of shader records, each its name, type word, eight source texts and
// attribute names, then (with type bit 31) a version and the data blocks that version carries.
#include "tools/writer/DataWriterInternal.h"

namespace Writer {

void Chunk_WriteShaders(CChunkWriter& w, const CRecordList<Shader>& list, std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Shader& s, int32_t) {
        w.String(s.name);
        w.U32(s.type | (s.extensionPart ? 0x80000000u : 0));
        for (const Text* source : {&s.glslesVertex, &s.glslesFragment, &s.glslVertex, &s.glslFragment,
                                   &s.hlsl9Vertex, &s.hlsl9Pixel, &s.source32, &s.source36})
            w.String(*source);
        w.U32(uint32_t(s.attributes.size()));
        for (const Text& attribute : s.attributes) w.String(attribute);

        // Blobs the record's version does not cover have no place in it.
        const size_t blobCount = !s.extensionPart ? 0 : s.version >= 2 ? 6 : s.version >= 1 ? 4 : 0;
        for (size_t b = blobCount; b < s.blobs.size(); ++b)
            if (!s.blobs[b].empty()) Writer_Fail("a shader blob that the record's version does not carry");
        if (!s.extensionPart) return;
        w.U32(s.version);
        std::vector<Label> blobs;
        for (size_t b = 0; b < blobCount; ++b) {
            blobs.push_back(w.NewLabel());
            s.blobs[b].empty() ? w.U32(0) : w.Ref(blobs.back());
            w.U32(uint32_t(s.blobs[b].size()));
        }
        for (size_t b = 0; b < blobCount; ++b) {
            if (s.blobs[b].empty()) continue;
            w.Align(4);
            w.Bind(blobs[b]);
            w.Bytes(s.blobs[b]);
        }
    });
}

}  // namespace Writer
