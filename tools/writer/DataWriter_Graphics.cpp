// Chunks of images: sprites, texture-page entries, texture pages and embedded images.
#include "tools/writer/DataWriterInternal.h"

namespace Writer {

namespace {

// Height rows of (width + 7) / 8 bytes; bit 7 is the leftmost pixel, a set bit is solid.
void WritePackedMask(CChunkWriter& w, const Sprite& sprite, const std::vector<uint8_t>& mask) {
    // The signs are tested first because a negative size cast to size_t would wrap to a huge
    // value. The mask comes in as one byte per pixel, row by row, and any nonzero byte counts as
    // solid.
    if (sprite.width < 0 || sprite.height < 0 || mask.size() != size_t(sprite.width) * size_t(sprite.height))
        Writer_Fail("a collision mask needs width x height bytes");
    // Rounds up to whole bytes: a width of 10 gives (10 + 7) / 8 = 2 bytes, the last 6 bits
    // staying zero.
    const size_t rowBytes = (size_t(sprite.width) + 7) / 8;
    for (int32_t y = 0; y < sprite.height; ++y) {
        std::vector<uint8_t> row(rowBytes, 0);
        // Pixel x = 10 lands in byte 1 as 0x80 >> 2 = 0x20.
        for (int32_t x = 0; x < sprite.width; ++x)
            if (mask[size_t(y) * size_t(sprite.width) + size_t(x)]) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        w.Bytes(row);
    }
}

// recordStart must be the position before the record's first field, since the padding is counted
// from there and not from the start of the file. With 46 bytes written since then, two zeros
// follow.
void WriteFramesAndMasks(CChunkWriter& w, const Sprite& sprite, bool withFrames, uint32_t recordStart) {
    if (withFrames) {
        w.I32(int32_t(sprite.frames.size()));
        for (int32_t entry : sprite.frames) w.EntryRef(entry);
    }
    w.U32(uint32_t(sprite.masks.size()));
    for (const std::vector<uint8_t>& mask : sprite.masks) WritePackedMask(w, sprite, mask);
    while ((w.Position() - recordStart) % 4 != 0) w.U8(0);  // records end on a whole word
}

}  // namespace

void Chunk_WriteSprites(CChunkWriter& w, const CRecordList<Sprite>& list, const LayoutContext& context,
                        std::vector<Label>& labels) {
    Chunk_WriteList(w, list, labels, [&](const Sprite& s, int32_t) {
        const uint32_t start = w.Position();
        w.String(s.name);
        for (int32_t word : {s.width, s.height, s.bboxLeft, s.bboxRight, s.bboxBottom, s.bboxTop, s.transparent,
                             s.smooth, s.preload, s.bboxMode, s.precise, s.xOrigin, s.yOrigin})
            w.I32(word);
        if (!s.versioned) {
            WriteFramesAndMasks(w, s, true, start);
            return;
        }
        // In an unversioned record this word is the frame count, which cannot be negative, so -1
        // tells the two layouts apart.
        w.I32(-1);
        w.I32(s.formVersion);
        w.I32(s.kind);
        // These two fields depend on the file's format, not on the sprite's own formVersion.
        if (context.newFormat) {
            w.F32(s.playbackSpeed);
            w.I32(s.speedType);
        }
        if (s.kind == 0) {
            // The old format has no frames in this form: the masks come at once.
            WriteFramesAndMasks(w, s, context.newFormat, start);
            return;
        }
        // Kind 1 puts its own version before the payload, and from version 8 a frame list too; at
        // version 7 the payload follows the version directly.
        if (s.kind == 1) {
            w.I32(s.vectorVersion);
            if (s.vectorVersion >= 8) {
                w.U32(uint32_t(s.frames.size()));
                for (int32_t entry : s.frames) w.EntryRef(entry);
            }
        }
        // The payload goes out as it is, with no length before it and no padding after it.
        w.Bytes(s.payload);
    });
}

void Chunk_WriteEntries(CChunkWriter& w, const CRecordList<TPageEntry>& list, const BuildState& state,
                        std::vector<Label>& labels) {
    // The labels were made earlier and are indexed by entry, so there must be at least
    // list.Count() of them.
    labels = state.entryLabels;
    w.U32(uint32_t(list.Count()));
    // An empty slot keeps its place in the table as 0, so later entries keep their index.
    for (int32_t i = 0; i < list.Count(); ++i) list.Get(i) ? w.Ref(labels[size_t(i)]) : w.U32(0);
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TPageEntry* e = list.Get(i);
        if (!e) continue;
        w.Bind(labels[size_t(i)]);
        for (int16_t field : {e->x, e->y, e->width, e->height, e->xOffset, e->yOffset, e->targetWidth,
                              e->targetHeight, e->boundingWidth, e->boundingHeight, e->page})
            w.I16(field);
    }
}

void Chunk_WriteTextures(CChunkWriter& w, const CRecordList<Texture>& list, const LayoutContext& context,
                         std::vector<Label>& labels) {
    std::vector<Label> images;
    Chunk_WriteList(w, list, labels, [&](const Texture& texture, int32_t) {
        w.U32(texture.flags);
        if (context.newFormat) w.U32(texture.levels);
        // A label is added even when the image is empty, to keep one per record written; such a
        // label is neither referenced nor bound.
        images.push_back(w.NewLabel());
        texture.image.empty() ? w.U32(0) : w.Ref(images.back());
    });
    // The images follow the records, each starting at a multiple of 128 bytes from "FORM".
    size_t next = 0;
    // next counts only the records present, as images does. For the slots A, null, B without an
    // image, C, the image of C takes images[2].
    for (int32_t i = 0; i < list.Count(); ++i) {
        const Texture* texture = list.Get(i);
        if (!texture) continue;
        const Label image = images[next++];
        if (texture->image.empty()) continue;
        w.Align(128);
        // Bound after aligning, so that the label marks the image and not the padding before it.
        w.Bind(image);
        w.Blob(texture->image);
    }
}

void Chunk_WriteEmbeddedImages(CChunkWriter& w, const CRecordList<EmbeddedImage>& list, uint32_t version,
                               std::vector<Label>& labels) {
    w.U32(version);
    w.U32(uint32_t(list.Count()));
    std::vector<Label> images;
    labels.clear();
    for (int32_t i = 0; i < list.Count(); ++i) {
        const EmbeddedImage* embedded = list.Get(i);
        // Empty slots get an image label too, so here images is indexed by slot, unlike in
        // Chunk_WriteTextures.
        images.push_back(w.NewLabel());
        labels.push_back(embedded ? w.NewLabel() : Label{});
        if (!embedded) {
            w.U32(0);  // an empty slot: no name, no image
            w.U32(0);
            continue;
        }
        w.Bind(labels.back());
        w.String(embedded->name);
        embedded->image.empty() ? w.U32(0) : w.Ref(images.back());
    }
    // The images come after all the records, so that the name and image pairs stay in one unbroken
    // run.
    for (int32_t i = 0; i < list.Count(); ++i) {
        const EmbeddedImage* embedded = list.Get(i);
        if (!embedded || embedded->image.empty()) continue;
        w.Align(4);
        w.Bind(images[size_t(i)]);
        w.Blob(embedded->image);
    }
}

}  // namespace Writer
