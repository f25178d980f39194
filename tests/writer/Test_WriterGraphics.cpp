// TPAG, TXTR, SPRT, EMBI, FONT and SHDR records laid out field by field.
#include <gtest/gtest.h>
#include <png.h>

#include "tests/writer/FileView.h"
#include "tools/writer/DataWriter.h"

using Writer::CGameDataWriter;

namespace {

// Decodes with libpng's simplified interface in two steps: the first reads the header, the second
// fills a buffer sized from it. On failure the result is empty and width and height stay as the
// caller set them.
std::vector<uint8_t> DecodePng(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
    png_image image{};
    // The structure must be zeroed and carry the version before the first call, or libpng refuses
    // it.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return {};
    // The format is set after the header is read, because that call stores the file's own format
    // here. PNG_IMAGE_SIZE depends on it, so the buffer is sized afterwards: 4 bytes a pixel, rows
    // without gaps.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = image.width;
    height = image.height;
    return pixels;
}

// Makes RGBA pixels row by row whose channels depend on the position in different ways, so swapped
// axes or channels show up. Pixel x = 3, y = 1 gives 48, 32, 4, 252; alpha varies too, so losing
// it would be noticed.
std::vector<uint8_t> Gradient(int32_t width, int32_t height) {
    std::vector<uint8_t> rgba;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (uint8_t c : {uint8_t(x * 16), uint8_t(y * 32), uint8_t(x + y), uint8_t(255 - x)}) rgba.push_back(c);
    return rgba;
}

}  // namespace

TEST(WriterGraphics, TexturePageEntriesArePacked22Bytes) {
    CGameDataWriter file;
    Writer::TPageEntry& e = file.TexturePageEntries().Add();
    e = {2798, 2754, 90, 30, 199, 164, 90, 30, 500, 500, 2};
    file.AddEntry(1, 4, 8, 16, -32);
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk tpag = v.Find("TPAG");
    // The size is made of the count (4), two references (8) and two records of 11 16-bit fields (2
    // * 22 = 44). The second record follows without padding, although 22 is not a multiple of 4.
    EXPECT_EQ(tpag.size, 4u + 8 + 44);
    const uint32_t first = v.Record("TPAG", 0);
    EXPECT_EQ(first, tpag.payload + 12);
    EXPECT_EQ(v.Record("TPAG", 1), first + 22);
    const int16_t fields[] = {2798, 2754, 90, 30, 199, 164, 90, 30, 500, 500, 2};
    for (uint32_t i = 0; i < 11; ++i) EXPECT_EQ(v.I16(first + 2 * i), fields[i]) << i;
    // AddEntry takes page, x, y, width and height. The page goes to the last field, the target
    // offset is 0, 0, and the size is repeated for the target and the whole. The -32 shows that
    // fields keep their sign.
    const int16_t placed[] = {4, 8, 16, -32, 0, 0, 16, -32, 16, -32, 1};
    for (uint32_t i = 0; i < 11; ++i) EXPECT_EQ(v.I16(first + 22 + 2 * i), placed[i]) << i;
}

TEST(WriterGraphics, TexturePagesHoldPngImagesOn128ByteBoundaries) {
    for (int32_t major : {1, 2}) {
        CGameDataWriter file;
        file.Header().major = major;
        file.AddTexturePng(4, 2, Gradient(4, 2));
        file.Textures().Add().flags = 1;  // a page without an image
        Writer::Texture& third = file.Textures().Add();
        third.levels = 3;
        third.image = Writer::Image_EncodePng(3, 5, Gradient(3, 5));
        const std::vector<uint8_t> bytes = file.Build();
        const FileView v{bytes};
        // With major 1 a record is the flags and the image reference. Major 2 puts the level count
        // between them, so the reference is the last word in both and is read at recordSize - 4.
        const uint32_t recordSize = major == 1 ? 8 : 12;
        EXPECT_EQ(v.Record("TXTR", 1) - v.Record("TXTR", 0), recordSize);
        EXPECT_EQ(v.U32(v.Record("TXTR", 1)), 1u);
        EXPECT_EQ(v.U32(v.Record("TXTR", 1) + recordSize - 4), 0u);
        // The level count is set for both versions, but with major 1 the record has no word for
        // it.
        if (major == 2) {
            EXPECT_EQ(v.U32(v.Record("TXTR", 2) + 4), 3u);
        }

        // Page 1 has no image and was checked above to hold reference 0, so only pages 0 and 2 are
        // followed.
        for (uint32_t page : {0u, 2u}) {
            const uint32_t image = v.U32(v.Record("TXTR", page) + recordSize - 4);
            // The boundary is counted from the start of the file, not from the chunk.
            EXPECT_EQ(image % 128, 0u);
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + image, bytes.begin() + image + 8),
                      (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
            uint32_t width = 0, height = 0;
            // The length passed is the whole rest of the file. A PNG marks its own end, so the
            // decoder does not need the exact size of the image.
            const std::vector<uint8_t> pixels = DecodePng(&bytes[image], bytes.size() - image, width, height);
            const int32_t w = page == 0 ? 4 : 3, h = page == 0 ? 2 : 5;
            EXPECT_EQ(width, uint32_t(w));
            EXPECT_EQ(height, uint32_t(h));
            EXPECT_EQ(pixels, Gradient(w, h));
        }
    }
}

TEST(WriterGraphics, RawImageBlock) {
    // The header is 16 bytes: the tag with its trailing space, then width, height and the third
    // argument as little-endian words. With 0 there, 2 x 1 pixels take 8 bytes, 4 each.
    const std::vector<uint8_t> block = Writer::Image_MakeRaw(2, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(block, (std::vector<uint8_t>{'R', 'A', 'W', ' ', 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  // header
                                           1, 2, 3, 4, 5, 6, 7, 8}));
    // With 1 as the third argument a pixel takes 2 bytes, so 1 x 2 pixels need 4 bytes after the
    // header.
    EXPECT_EQ(Writer::Image_MakeRaw(1, 2, 1, {1, 2, 3, 4}).size(), 16u + 4);
    // The amount of pixel data must fit the dimensions: 2 x 2 pixels need 16 bytes here, and one
    // byte is refused. The PNG encoder makes the same demand.
    EXPECT_THROW(Writer::Image_MakeRaw(2, 2, 0, {1}), std::invalid_argument);
    EXPECT_THROW(Writer::Image_EncodePng(2, 2, {1}), std::invalid_argument);
}

TEST(WriterGraphics, BitmapSpriteWithPackedMasks) {
    CGameDataWriter file;
    file.AddEntry(0, 0, 0, 10, 2);
    file.AddEntry(0, 10, 0, 10, 2);
    Writer::Sprite& s = file.Sprites().Add("spr_player");
    s.width = 10;
    s.height = 2;
    s.bboxLeft = 1;
    s.bboxRight = 8;
    s.bboxBottom = 1;
    s.bboxTop = 0;
    s.transparent = 0;
    s.smooth = 1;
    s.preload = 0;
    s.bboxMode = 2;
    s.precise = 0;
    s.xOrigin = 5;
    s.yOrigin = 1;
    s.frames = {0, 1};
    // Row 0: pixels 0, 7, 8 solid; row 1: pixel 9 solid.
    std::vector<uint8_t> mask(20, 0);
    // Masks are given as one byte per pixel, row after row, so index 19 is row 1, pixel 9 at a
    // width of 10.
    mask[0] = mask[7] = mask[8] = 1;
    mask[19] = 1;
    s.masks = {mask, s.FullMask()};
    file.Sprites().Add();

    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("SPRT", 0);
    EXPECT_EQ(v.StrAt(r), "spr_player");
    // The words follow the record, not the order of assignment by name: bottom comes before top,
    // and the last word is the frame count.
    const int32_t words[] = {10, 2, 1, 8, 1, 0, 0, 1, 0, 2, 0, 5, 1, 2};
    for (uint32_t w = 0; w < 14; ++w) EXPECT_EQ(v.I32(r + 4 + 4 * w), words[w]) << w;
    EXPECT_EQ(v.U32(r + 60), v.Record("TPAG", 0));
    EXPECT_EQ(v.U32(r + 64), v.Record("TPAG", 1));
    EXPECT_EQ(v.U32(r + 68), 2u);
    // Masks are packed 8 pixels to a byte, highest bit first, and each row starts a new byte. Row
    // 0 has pixels 0 and 7 (0x81) and pixel 8 (0x80); row 1 has pixel 9 (0x00, 0x40). A full row
    // of 10 is 0xFF, 0xC0. Two masks of two 2-byte rows make 8 bytes.
    const std::vector<uint8_t> packed(bytes.begin() + r + 72, bytes.begin() + r + 80);
    EXPECT_EQ(packed, (std::vector<uint8_t>{0x81, 0x80, 0x00, 0x40, 0xFF, 0xC0, 0xFF, 0xC0}));
    // 80 bytes is a whole number of words: the next record follows at once.
    EXPECT_EQ(v.Record("SPRT", 1), r + 80);

    // A fresh sprite: 1 x 1, transparent, preloaded, precise, no frames and no masks.
    const uint32_t fresh = v.Record("SPRT", 1);
    const int32_t freshWords[] = {1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0};
    for (uint32_t w = 0; w < 15; ++w) EXPECT_EQ(v.I32(fresh + 4 + 4 * w), freshWords[w]) << w;
    // With no frames and no masks the record is the name, 14 words up to the frame count and the
    // mask count: 4 + 56 + 4 = 64 bytes.
    EXPECT_EQ(v.Find("SPRT").payload + v.Find("SPRT").size, fresh + 64);
}

TEST(WriterGraphics, SpriteRecordIsPaddedToAWord) {
    CGameDataWriter file;
    Writer::Sprite& s = file.Sprites().Add();
    s.width = 3;
    s.height = 3;
    s.masks = {s.FullMask()};
    file.Sprites().Add();
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("SPRT", 0);
    EXPECT_EQ(v.U32(r + 60), 1u);
    // A row of 3 solid pixels fills the top three bits, 0xE0, and takes a whole byte. Three rows
    // end at 67, so one zero byte brings the next record to 68.
    EXPECT_EQ(v.U8(r + 64), 0xE0);
    EXPECT_EQ(v.U8(r + 66), 0xE0);
    EXPECT_EQ(v.U8(r + 67), 0);  // padding
    EXPECT_EQ(v.Record("SPRT", 1), r + 68);

    // Leaves 8 bytes for 9 pixels, which Build must refuse. The line also relies on the reference
    // s staying valid after the second Add.
    s.masks[0].pop_back();
    EXPECT_THROW(file.Build(), std::invalid_argument);
}

TEST(WriterGraphics, VersionedSpriteForms) {
    // Old format: kind at 64, bitmap payload at 68 with no frames.
    {
        CGameDataWriter file;
        Writer::Sprite& s = file.Sprites().Add();
        s.versioned = true;
        s.width = 8;
        s.height = 1;
        s.masks = {s.FullMask()};
        const std::vector<uint8_t> bytes = file.Build();
        const FileView v{bytes};
        const uint32_t r = v.Record("SPRT", 0);
        // The -1 stands where the plain form has its frame count, and so tells the two forms
        // apart.
        EXPECT_EQ(v.I32(r + 56), -1);
        EXPECT_EQ(v.I32(r + 64), 0);
        // The mask count follows the kind at once, as the bitmap has no frames here. The packed
        // mask starts at 72.
        EXPECT_EQ(v.U32(r + 68), 1u);
        EXPECT_EQ(v.U8(r + 72), 0xFF);
    }
    // New format: playback speed and speed type, then frame count and references.
    {
        CGameDataWriter file;
        // The major version in the header decides which of the two versioned layouts the sprite
        // gets.
        file.Header().major = 2;
        file.AddEntry(0, 0, 0, 8, 1);
        Writer::Sprite& s = file.Sprites().Add();
        s.versioned = true;
        s.playbackSpeed = 15.0f;
        s.speedType = 1;
        s.frames = {0};
        const std::vector<uint8_t> bytes = file.Build();
        const FileView v{bytes};
        const uint32_t r = v.Record("SPRT", 0);
        EXPECT_EQ(v.F32(r + 68), 15.0f);
        EXPECT_EQ(v.I32(r + 72), 1);
        EXPECT_EQ(v.I32(r + 76), 1);
        EXPECT_EQ(v.U32(r + 80), v.Record("TPAG", 0));
        // The mask count sits at 84 here instead of 68: speed, speed type, frame count and one
        // reference put 16 bytes before it.
        EXPECT_EQ(v.U32(r + 84), 0u);
    }
    // Vector kind: V, the fill pages when V is 8 or more, then the vector data as given.
    {
        CGameDataWriter file;
        file.AddEntry(0, 0, 0, 8, 1);
        Writer::Sprite& s = file.Sprites().Add();
        s.versioned = true;
        s.kind = 1;
        s.frames = {0};
        s.payload = {0xAA, 0xBB};
        const std::vector<uint8_t> bytes = file.Build();
        const FileView v{bytes};
        const uint32_t r = v.Record("SPRT", 0);
        EXPECT_EQ(v.I32(r + 64), 1);
        // The test does not set V, so 8 is what a fresh sprite brings. It is enough to include the
        // fill pages, count first, and the vector data moves to 80.
        EXPECT_EQ(v.I32(r + 68), 8);
        EXPECT_EQ(v.U32(r + 72), 1u);
        EXPECT_EQ(v.U32(r + 76), v.Record("TPAG", 0));
        EXPECT_EQ(v.U8(r + 80), 0xAA);
        EXPECT_EQ(v.U8(r + 81), 0xBB);
    }
}

TEST(WriterGraphics, EmbeddedImages) {
    CGameDataWriter file;
    file.EmbeddedImages().Add("pt_shape_disk").image = {1, 2, 3};
    file.EmbeddedImages().AddEmpty();
    file.EmbeddedImages().Add("pt_shape_star").image = {4};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t p = v.Find("EMBI").payload;
    // This chunk differs from the usual lists: a version word comes before the count, and the
    // records follow directly without a list of references. Record i is at 8 + 8 * i, so record 2
    // is at 24.
    EXPECT_EQ(v.U32(p), 1u);
    EXPECT_EQ(v.U32(p + 4), 3u);
    EXPECT_EQ(v.StrAt(p + 8), "pt_shape_disk");
    const uint32_t first = v.U32(p + 12);
    EXPECT_EQ(v.U8(first + 2), 3);
    // Since the records stand in place, an empty slot cannot be left out. It takes its full 8
    // bytes, with both words zero.
    EXPECT_EQ(v.U32(p + 16), 0u);
    EXPECT_EQ(v.U32(p + 20), 0u);
    EXPECT_EQ(v.StrAt(p + 24), "pt_shape_star");
    EXPECT_EQ(v.U8(v.U32(p + 28)), 4);
    EXPECT_EQ(file.RecordOffset("EMBI", 2), p + 24);

    file.EmbeddedImagesVersion() = 2;
    const std::vector<uint8_t> other = file.Build();
    EXPECT_EQ(FileView{other}.U32(FileView{other}.Find("EMBI").payload), 2u);
}

TEST(WriterGraphics, FontRecordGlyphsAndCharacterTable) {
    CGameDataWriter file;
    file.AddEntry(0, 0, 0, 128, 64);
    Writer::Font& f = file.Fonts().Add("fnt_Debug");
    f.faceName = "Futura LT";
    f.size = 12;
    f.bold = 1;
    f.first = 32;
    f.charset = 1;
    f.antialias = 3;
    f.last = 127;
    f.entry = 0;
    f.scaleY = 2.0f;
    f.glyphs.push_back({'A', 1, 2, 3, 4, 5, -6, {}});
    f.glyphs.push_back({'B', 7, 8, 9, 10, 11, 12, {{'A', -2}, {'C', 3}}});
    file.Fonts().AddEmpty();
    file.FontCharacterTable()[200] = 0x20AC;

    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk font = v.Find("FONT");
    const uint32_t r = v.Record("FONT", 0);
    EXPECT_EQ(v.U32(font.payload), 2u);
    EXPECT_EQ(v.U32(font.payload + 8), 0u);
    EXPECT_EQ(v.StrAt(r), "fnt_Debug");
    EXPECT_EQ(v.StrAt(r + 4), "Futura LT");
    EXPECT_EQ(v.I32(r + 8), 12);
    EXPECT_EQ(v.U32(r + 12), 1u);
    EXPECT_EQ(v.U32(r + 16), 0u);
    // Three values share this word: the first character in the low 16 bits (32 = 0x0020), then
    // charset (0x01) and antialias (0x03) in one byte each.
    EXPECT_EQ(v.U32(r + 20), 0x03010020u);
    EXPECT_EQ(v.I32(r + 24), 127);
    EXPECT_EQ(v.U32(r + 28), v.Record("TPAG", 0));
    EXPECT_EQ(v.F32(r + 32), 1.0f);
    EXPECT_EQ(v.F32(r + 36), 2.0f);
    EXPECT_EQ(v.U32(r + 40), 2u);
    // The record ends after the glyph references: 44 + 4 x glyph count bytes.
    const uint32_t a = v.U32(r + 44), b = v.U32(r + 48);
    // Two glyph references after offset 44 put the first glyph at 44 + 4 * 2 = 52. A glyph without
    // kerning is 16 bytes: character, six signed fields and the pair count.
    EXPECT_EQ(a, r + 52);
    EXPECT_EQ(b, a + 16);
    const int16_t glyphA[] = {1, 2, 3, 4, 5, -6};
    EXPECT_EQ(v.U16(a), 'A');
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(v.I16(a + 2 + 2 * i), glyphA[i]) << i;
    EXPECT_EQ(v.U16(a + 14), 0);
    EXPECT_EQ(v.U16(b + 14), 2);
    // A kerning pair is the other character and a signed amount, 4 bytes together. Two pairs make
    // glyph B 16 + 8 = 24 bytes long, which is where the table must begin.
    EXPECT_EQ(v.U16(b + 16), 'A');
    EXPECT_EQ(v.I16(b + 18), -2);
    EXPECT_EQ(v.U16(b + 20), 'C');
    EXPECT_EQ(v.I16(b + 22), 3);

    // The 256-entry table ends the chunk.
    const uint32_t table = font.payload + font.size - 512;
    EXPECT_EQ(table, b + 24);
    // Entries not set by the test have defaults: 65 and 127 map to themselves, while 128 gives a
    // question mark. Index 200 shows that a set entry replaces its default.
    EXPECT_EQ(v.U16(table + 2 * 65), 65);
    EXPECT_EQ(v.U16(table + 2 * 127), 127);
    EXPECT_EQ(v.U16(table + 2 * 128), '?');
    EXPECT_EQ(v.U16(table + 2 * 200), 0x20AC);
}

TEST(WriterGraphics, ShaderRecordOfThisGameIs108Bytes) {
    CGameDataWriter file;
    Writer::Shader& s = file.Shaders().Add("sha_BW");
    s.glslesVertex = "es vs";
    s.glslesFragment = "es fs";
    s.glslVertex = "vs";
    s.glslFragment = "fs";
    s.hlsl9Vertex = "hlsl vs";
    s.hlsl9Pixel = "hlsl ps";
    Writer::Shader& t = file.Shaders().Add("sha_Shizo");
    t.hlsl9Vertex = "hlsl vs";
    t.blobs[1] = {1, 2, 3, 4, 5};
    t.blobs[5] = {6};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("SHDR", 0);
    EXPECT_EQ(v.Record("SHDR", 1) - r, 108u);
    EXPECT_EQ(v.StrAt(r), "sha_BW");
    // The top bit says that the extension part follows the attributes. The same word is plain 1
    // further down, where that part is turned off.
    EXPECT_EQ(v.U32(r + 4), 0x80000001u);
    const char* sources[] = {"es vs", "es fs", "vs", "fs", "hlsl vs", "hlsl ps"};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(v.StrAt(r + 8 + 4 * i), sources[i]) << i;
    EXPECT_EQ(v.U32(r + 32), 0u);
    EXPECT_EQ(v.U32(r + 36), 0u);
    EXPECT_EQ(v.U32(r + 40), 3u);
    EXPECT_EQ(v.StrAt(r + 44), "in_Position");
    EXPECT_EQ(v.StrAt(r + 48), "in_Colour");
    EXPECT_EQ(v.StrAt(r + 52), "in_TextureCoord");
    EXPECT_EQ(v.U32(r + 56), 2u);
    // Six blob pairs of 8 bytes run from 60 to 108. This shader has no blobs, so offsets and
    // lengths are all zero.
    for (uint32_t at = 60; at < 108; at += 4) EXPECT_EQ(v.U32(r + at), 0u) << at;

    // Texts are shared; blobs are (offset, length) pairs with the bytes after the record.
    const uint32_t u = v.Record("SHDR", 1);
    EXPECT_EQ(v.U32(u + 24), v.U32(r + 24));
    // The pair of blob i is at 60 + 8 * i, so blob 1 is at 68 and blob 5 at 100. The bytes of blob
    // 1 start right at the end of the record.
    const uint32_t blob1 = v.U32(u + 68);
    EXPECT_EQ(v.U32(u + 72), 5u);
    EXPECT_EQ(blob1, u + 108);
    EXPECT_EQ(v.U8(blob1 + 4), 5);
    EXPECT_EQ(v.U8(v.U32(u + 100)), 6);
    EXPECT_EQ(v.U32(u + 104), 1u);

    // Without the extension part the record ends after the attribute names.
    t.blobs = {};
    t.extensionPart = false;
    t.attributes = {"in_Position"};
    const std::vector<uint8_t> plain = file.Build();
    const FileView p{plain};
    EXPECT_EQ(p.U32(p.Record("SHDR", 1) + 4), 1u);
    // One attribute name instead of three, and nothing after it: 44 + 4 = 48 bytes.
    EXPECT_EQ(p.Find("SHDR").payload + p.Find("SHDR").size, p.Record("SHDR", 1) + 48);
    // Blobs live in the extension part, so giving one while that part is off is an error, not
    // something silently dropped. That is also why the blobs were cleared before the build above.
    t.blobs[0] = {1};
    EXPECT_THROW(file.Build(), std::invalid_argument);
}
