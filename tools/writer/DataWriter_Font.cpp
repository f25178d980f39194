// The FONT chunk: the font records with their glyph tables and kerning pairs, then the 256-entry
// character table that ends the chunk.
#include "tools/writer/DataWriterInternal.h"

namespace Writer {

void Chunk_WriteFonts(CChunkWriter& w, const CRecordList<Font>& list, const std::array<uint16_t, 256>& characterTable,
                      std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Font& f, int32_t) {
        w.String(f.name);
        w.String(f.faceName);
        w.I32(f.size);
        w.U32(f.bold);
        w.U32(f.italic);
        w.U32(uint32_t(f.first) | uint32_t(f.charset) << 16 | uint32_t(f.antialias) << 24);
        w.I32(f.last);
        w.EntryRef(f.entry);
        w.F32(f.scaleX);
        w.F32(f.scaleY);
        Chunk_WriteRefList(w, f.glyphs.size(), [&](size_t g) {
            const FontGlyph& glyph = f.glyphs[g];
            w.U16(glyph.character);
            for (int16_t field : {glyph.x, glyph.y, glyph.width, glyph.height, glyph.advance, glyph.xOffset})
                w.I16(field);
            w.U16(uint16_t(glyph.kerning.size()));
            for (const auto& [other, adjustment] : glyph.kerning) {
                w.U16(other);
                w.I16(adjustment);
            }
        });
    });
    // The character table ends the chunk: the reader finds it 512 bytes before the end.
    for (uint16_t character : characterTable) w.U16(character);
}

}  // namespace Writer
