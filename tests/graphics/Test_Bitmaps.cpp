// Plain bitmaps (BMP blocks, locks, copies, loaders), the 32-bit working bitmaps made from them
// and their operations, sizes refused before anything is allocated, and surface pixels copied to
// a bitmap and written back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_TBitmap.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

template <typename T>
struct Deleter {
    void operator()(T* p) const { delete p; }
};
// The creating functions used here return bare pointers that the caller must delete. This wrapper
// does so even when a failed ASSERT leaves the test early.
template <typename T>
using Owned = std::unique_ptr<T, Deleter<T>>;

// Writes the lowest byte first, as BMP fields are stored: 40 becomes 28 00 00 00 in hexadecimal.
// The vector must already reach past the field, as nothing is added here.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// A BMP file: "BM", the 12 bytes of the file header, the 40-byte info header, an optional
// palette, then the rows bottom-up, unpadded as this reader expects them.
std::vector<uint8_t> Bmp(int32_t width, int32_t height, uint16_t bits, const std::vector<uint8_t>& palette,
                         const std::vector<uint8_t>& rowsBottomUp) {
    // The fields not set below, such as compression, stay 0. 54 is the 14 bytes of file header
    // plus the 40 of info header.
    std::vector<uint8_t> f(54 + palette.size(), 0);
    f[0] = 'B';
    f[1] = 'M';
    // The rows begin after the palette, so a palette of two entries, 8 bytes, puts them at 62.
    Put32(f, 10, uint32_t(54 + palette.size()));
    Put32(f, 14, 40);
    Put32(f, 18, uint32_t(width));
    Put32(f, 22, uint32_t(height));
    Put16(f, 26, 1);
    Put16(f, 28, bits);
    if (!palette.empty()) memcpy(f.data() + 54, palette.data(), palette.size());
    f.insert(f.end(), rowsBottomUp.begin(), rowsBottomUp.end());
    // The file size is known once the rows are appended, so this field is written last.
    Put32(f, 2, uint32_t(f.size()));
    return f;
}

Owned<TBitmap> Load(std::vector<uint8_t> file) {
    CStream stream;
    stream.Write(file.data(), int64_t(file.size()));
    // Writing leaves the position at the end, so the stream is rewound before the bitmap reads it.
    stream.SetPosition(0);
    Owned<TBitmap> b(TBitmap_Create());
    // A stream that is refused still gives the caller an object; its missing block is the sign of
    // failure.
    b->LoadFromStream(&stream);
    return b;
}

// A 32-bit bitmap holding the ARGB words given, rows top-down.
Owned<TBitmap> Make32(int32_t width, int32_t height, const std::vector<uint32_t>& argb) {
    Owned<TBitmap> b(TBitmap_Create());
    // Format and size come before the lock, because the first lock makes the block and later
    // changes don't remake it.
    b->SetFormat(kBitmapFormat32);
    b->SetWidth(width);
    b->SetHeight(height);
    uint8_t* row = nullptr;
    int32_t pitch = 0;
    b->Lock(0, &row, &pitch);
    // One copy covers all rows because 32-bit rows follow each other without padding. The vector
    // must hold width x height words and no more.
    memcpy(row, argb.data(), argb.size() * 4);
    b->Unlock(row);
    return b;
}

std::vector<uint32_t> Pixels(const CBitmap32& b) {
    // An invalid bitmap gives an empty vector, so a comparison with {} checks for failure.
    if (!b.IsValid()) return {};
    return std::vector<uint32_t>(b.GetPixels(), b.GetPixels() + size_t(b.GetWidth()) * size_t(b.GetHeight()));
}

}  // namespace

TEST(TBitmap, ANewBitmapIsEmptyAndItsFirstLockMakesTheBlock) {
    Owned<TBitmap> b(TBitmap_Create());
    EXPECT_EQ(b->GetWidth(), 0);
    EXPECT_EQ(b->GetHeight(), 0);
    EXPECT_EQ(b->GetFormat(), kBitmapFormat32);
    EXPECT_EQ(b->GetTag(), 0u);
    // The count starts at -1 and rises with each setter call, so the first change brings it to 0.
    EXPECT_EQ(b->GetChangeCount(), -1);
    int32_t pitch = -1;
    // The row pointer may be null when the returned address is enough. With no size set, the block
    // is just the header and the address returned is its end.
    uint8_t* pixels = b->Lock(0, nullptr, &pitch);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(b->GetBlockSize(), kBitmapHeaderSize);
    EXPECT_EQ(pixels, b->GetBlock() + kBitmapHeaderSize);
    EXPECT_EQ(pitch, 0);
}

TEST(TBitmap, PitchFollowsTheFormatTableAndNeverMovesTheBlock) {
    struct Case {
        uint32_t format;
        int32_t width;
        int32_t pitch;
    };
    // The pitch is cut to whole bytes: 20 pixels at 1 bit give 2, and 5 pixels at 4 bits also give
    // 2. Rows aren't padded to four bytes either, so 5 pixels at 24 bits take 15.
    const Case cases[] = {{1, 20, 2}, {2, 5, 2}, {3, 7, 7}, {4, 5, 10}, {5, 5, 10}, {6, 5, 15}, {7, 5, 20}};
    for (const Case& c : cases) {
        Owned<TBitmap> b(TBitmap_Create());
        b->SetFormat(c.format);
        b->SetWidth(c.width);
        EXPECT_EQ(b->GetPitch(), c.pitch) << "format " << c.format;
        b->SetFormat(9);  // unknown: the pitch stays
        EXPECT_EQ(b->GetPitch(), c.pitch);
        // Three setter calls from -1 give 2, so the unknown format counts as a change although the
        // pitch stays.
        EXPECT_EQ(b->GetChangeCount(), 2);
    }
    Owned<TBitmap> b(TBitmap_Create());
    b->SetWidth(2);
    b->SetHeight(2);
    uint8_t* first = b->Lock(0, nullptr, nullptr);
    // The pitch becomes 8 x 4 = 32, but the block keeps its 2 x 2 x 4 = 16 bytes of pixels. A
    // bitmap's final size therefore has to be set before its first lock.
    b->SetWidth(8);
    EXPECT_EQ(b->GetPitch(), 32);
    EXPECT_EQ(b->Lock(0, nullptr, nullptr), first) << "the block is not remade";
    EXPECT_EQ(b->GetPixelBytes(), 16);
}

TEST(TBitmap, BmpFilesLoadTopDownWithoutRowPadding) {
    // 24 bits, 5 wide: 15 bytes a row. Bottom row blue, top row red.
    std::vector<uint8_t> rows;
    // Bytes are blue, green, red and the bottom row comes first in the file, so this blue row ends
    // up second in the pixels expected below.
    for (int i = 0; i < 5; ++i) rows.insert(rows.end(), {0xFF, 0x00, 0x00});
    for (int i = 0; i < 5; ++i) rows.insert(rows.end(), {0x00, 0x00, 0xFF});
    Owned<TBitmap> b = Load(Bmp(5, 2, 24, {}, rows));
    ASSERT_NE(b->GetBlock(), nullptr);
    EXPECT_EQ(b->GetFormat(), kBitmapFormat24);
    EXPECT_EQ(b->GetPitch(), 15);
    Owned<CBitmap32> c(CBitmap32::CreateFromTBitmap(b.get(), false, false));
    EXPECT_EQ(Pixels(*c), (std::vector<uint32_t>{0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u,
                                                  0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu}));

    // 8 bits with a palette: 32-bit pixels, opaque, and a header that says so.
    const std::vector<uint8_t> palette = {0x10, 0x20, 0x30, 0x00, 0xAA, 0xBB, 0xCC, 0x00};
    // The file holds the bottom row 0, 1 and then the top row 1, 0. Palette entries are blue,
    // green, red and a spare byte, so entry 0 becomes 0xFF302010 and the top row starts with entry
    // 1, 0xFFCCBBAA.
    Owned<TBitmap> p = Load(Bmp(2, 2, 8, palette, {0, 1, 1, 0}));
    ASSERT_NE(p->GetBlock(), nullptr);
    EXPECT_EQ(p->GetFormat(), kBitmapFormat32);
    // The bit count stands at byte 28 of the file and byte 26 of the block. It must say 32 now,
    // because the indexes have been replaced by colours.
    EXPECT_EQ(p->GetBlock()[26], 32);
    Owned<CBitmap32> pc(CBitmap32::CreateFromIBitmap(p.get(), false, false));
    EXPECT_EQ(Pixels(*pc), (std::vector<uint32_t>{0xFFCCBBAAu, 0xFF302010u, 0xFF302010u, 0xFFCCBBAAu}));
}

TEST(TBitmap, StreamsThatAreNoBmpOrLieAboutTheirSizeLeaveItEmpty) {
    std::vector<uint8_t> good = Bmp(2, 2, 32, {}, std::vector<uint8_t>(16, 7));
    std::vector<uint8_t> notBm = good;
    notBm[0] = 'X';
    // A 4 x 4 bitmap at 32 bits needs 64 bytes of rows, and here 16 follow the header.
    std::vector<uint8_t> shortRows = Bmp(4, 4, 32, {}, std::vector<uint8_t>(16, 7));
    std::vector<uint8_t> offsetPast = good;
    Put32(offsetPast, 10, 0x7FFFFFF0u);
    std::vector<uint8_t> hugeHeight = good;
    // 2 x 4 bytes a row times this height passes 32 bits, so the size has to be worked out without
    // wrapping round to something that fits.
    Put32(hugeHeight, 22, 0x7FFFFFFFu);
    std::vector<uint8_t> negativeWidth = good;
    // As a signed number this is -2.
    Put32(negativeWidth, 18, 0xFFFFFFFEu);
    for (const auto& file : {notBm, shortRows, offsetPast, hugeHeight, negativeWidth, std::vector<uint8_t>{'B', 'M'}}) {
        Owned<TBitmap> b = Load(file);
        EXPECT_EQ(b->GetBlock(), nullptr);
        Owned<CBitmap32> c(CBitmap32::CreateFromTBitmap(b.get(), false, false));
        EXPECT_FALSE(c->IsValid());
    }
    CStream empty;
    Owned<TBitmap> b(TBitmap_Create());
    b->LoadFromStream(&empty);
    EXPECT_EQ(b->GetBlock(), nullptr);
    // The unchanged file loads, so each refusal above comes from the one thing altered in it.
    EXPECT_NE(Load(good)->GetBlock(), nullptr);
}

TEST(TBitmap, CopiesAndLoaderFramesAreIndependent) {
    Owned<TBitmap> a = Make32(2, 1, {0x11223344u, 0x55667788u});
    Owned<TBitmap> copy(TBitmap_Create());
    copy->CopyFrom(a.get());
    // Changes the source after the copy; a shared block would show it in the first pixel of the
    // copy.
    a->Lock(0, nullptr, nullptr)[0] = 0;
    Owned<CBitmap32> c(CBitmap32::CreateFromIBitmap(copy.get(), false, false));
    EXPECT_EQ(Pixels(*c), (std::vector<uint32_t>{0x11223344u, 0x55667788u}));

    const uint32_t pixels[] = {0x80FF0000u, 0xFF00FF00u};
    std::unique_ptr<IBitmapLoader, Deleter<IBitmapLoader>> loader(BitmapLoader_Create(pixels, 2, 1));
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->HasFrames());
    EXPECT_EQ(loader->GetFrameCount(), 1);
    // The only frame is number 0, so 1 is past the end and gives null.
    EXPECT_EQ(loader->GetFrame(1), nullptr);
    // The frame is a new bitmap that belongs to the caller, separate from the loader.
    Owned<IBitmap> frame(loader->GetFrame(-1));  // below the count: the one frame
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), 2);
    EXPECT_EQ(frame->GetFormat(), kBitmapFormat32);
    Owned<CBitmap32> f(CBitmap32::CreateFromIBitmap(frame.get(), false, false));
    EXPECT_EQ(Pixels(*f), (std::vector<uint32_t>{0x80FF0000u, 0xFF00FF00u}));
}

TEST(TBitmap, SizesOutOfRangeAreRefusedBeforeAnyAllocation) {
    struct Case {
        int32_t width, height;
    };
    // Two sizes have a negative side. The other two are positive but need far more bytes than 32
    // bits can count: 100,000 x 100,000 x 4 is 40,000,000,000.
    for (const Case& c : {Case{-5, 4}, Case{4, -5}, Case{100000, 100000}, Case{0x7FFFFFFF, 2}}) {
        Owned<TBitmap> b(TBitmap_Create());
        b->SetWidth(c.width);
        b->SetHeight(c.height);
        EXPECT_EQ(b->Lock(0, nullptr, nullptr), nullptr) << c.width << " x " << c.height;
        EXPECT_EQ(b->GetBlock(), nullptr);
        // The pixel pointer is null, so the size has to be refused before a pixel is read.
        EXPECT_EQ(BitmapLoader_Create(nullptr, c.width, c.height), nullptr);
        Owned<CBitmap32> filled(CBitmap32::CreateFilled(c.width, c.height, 0));
        // A side below 1 is taken as 1, which is a size these can have.
        const bool clamped = c.width < 1 || c.height < 1;
        // -5 x 4 becomes 1 x 4 and is valid. The oversized pairs still return an object, but an
        // invalid one.
        EXPECT_EQ(filled->IsValid(), clamped);
        Owned<CBitmap32> gradient(CBitmap32::CreateGradient(c.width, c.height, 0, 0xFFFFFF, 0));
        EXPECT_EQ(gradient->IsValid(), clamped);
    }
}

TEST(Bitmap32, MadeFromPlainBitmapsByFormatAndAlphaRule) {
    Owned<TBitmap> with32 = Make32(2, 1, {0x00123456u, 0x80ABCDEFu});
    Owned<TBitmap> with24(TBitmap_Create());
    with24->SetFormat(kBitmapFormat24);
    with24->SetWidth(2);
    with24->SetHeight(1);
    // The same two colours as in the 32-bit bitmap, stored as blue, green, red, so both sources
    // can share one expected result.
    const uint8_t bgr[] = {0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB};
    memcpy(with24->Lock(0, nullptr, nullptr), bgr, sizeof bgr);
    Owned<TBitmap> with16(TBitmap_Create());
    with16->SetFormat(kBitmapFormat16);
    with16->SetWidth(2);
    with16->SetHeight(1);
    // The lock gives the 16-bit bitmap a block, so its refusal below is due to its format and not
    // to missing pixels.
    with16->Lock(0, nullptr, nullptr);

    const std::vector<uint32_t> opaque = {0xFF123456u, 0xFFABCDEFu};
    const std::vector<uint32_t> kept = {0x00123456u, 0x80ABCDEFu};
    struct Case {
        const char* what;
        CBitmap32* made;
        std::vector<uint32_t> pixels;  // empty: invalid
    };
    // All the bitmaps are made while this table is built; the loop below takes ownership of one at
    // a time. The last argument of the Ext form decides about alpha: 1 keeps it and 2 makes every
    // pixel opaque.
    const Case cases[] = {
        {"opaque from 32 bits", CBitmap32::CreateOpaque(with32.get(), false, false), opaque},
        {"opaque from 24 bits", CBitmap32::CreateOpaque(with24.get(), false, false), opaque},
        {"opaque from 16 bits", CBitmap32::CreateOpaque(with16.get(), false, false), {}},
        {"alpha kept from 32 bits", CBitmap32::CreateFromIBitmap(with32.get(), false, false), kept},
        {"alpha kept needs 32 bits", CBitmap32::CreateFromIBitmap(with24.get(), false, false), {}},
        {"plain bitmap, 24 bits", CBitmap32::CreateFromTBitmap(with24.get(), false, false), opaque},
        {"plain bitmap, 16 bits", CBitmap32::CreateFromTBitmap(with16.get(), false, false), {}},
        {"keep alpha 1", CBitmap32::CreateFromTBitmapExt(with32.get(), false, false, 1), kept},
        {"keep alpha 2", CBitmap32::CreateFromTBitmapExt(with32.get(), false, false, 2), opaque},
        {"no source", CBitmap32::CreateOpaque(nullptr, false, false), {}},
    };
    for (const Case& c : cases) {
        // Even a null source yields an object, so the result can be asked whether it is valid
        // without a null check.
        Owned<CBitmap32> b(c.made);
        EXPECT_EQ(b->IsValid(), !c.pixels.empty()) << c.what;
        EXPECT_EQ(Pixels(*b), c.pixels) << c.what;
    }

    // Back to a plain bitmap: bytes red, green, blue, alpha.
    Owned<CBitmap32> b(CBitmap32::CreateFromIBitmap(with32.get(), false, false));
    Owned<TBitmap> out(b->ToTBitmap());
    ASSERT_NE(out, nullptr);
    const uint8_t* p = out->Lock(0, nullptr, nullptr);
    // In memory the working word 0x00123456 is 56 34 12 00 and the plain bitmap gets 12 34 56 00,
    // so red and blue are exchanged on the way out.
    EXPECT_EQ(std::vector<uint8_t>(p, p + 8), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x00, 0xAB, 0xCD, 0xEF, 0x80}));
    CBitmap32 invalid;
    EXPECT_EQ(invalid.ToTBitmap(), nullptr);
}

TEST(Bitmap32, OperationsOnWorkingBitmaps) {
    // Key colour anywhere becomes transparent and takes an opaque neighbour's colour.
    Owned<TBitmap> keyed = Make32(3, 2, {0xFF00FF00u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u, 0xFF0000FFu, 0xFF00FF00u});
    // The green corner pixels take the colour next to them in their own row, red above and blue
    // below, with alpha 0. A filtered edge then doesn't blend towards the key colour.
    Owned<CBitmap32> removed(CBitmap32::CreateFromIBitmap(keyed.get(), true, false));
    EXPECT_EQ(Pixels(*removed), (std::vector<uint32_t>{0x00FF0000u, 0xFFFF0000u, 0x00FF0000u, 0x000000FFu,
                                                       0xFF0000FFu, 0x000000FFu}));
    Owned<CBitmap32> smoothOnly(CBitmap32::CreateFromIBitmap(keyed.get(), false, true));
    EXPECT_EQ(Pixels(*smoothOnly)[1], 0xFFFF0000u) << "smoothing alone changes nothing";
    Owned<CBitmap32> smoothed(CBitmap32::CreateFromIBitmap(keyed.get(), true, true));
    // The red pixel has a cleared pixel on its left, its right and both lower diagonals: 255 - 4 x
    // 32 = 127.
    EXPECT_EQ(Pixels(*smoothed)[1] >> 24, 0xFFu - 4 * 0x20u) << "four transparent neighbours, 32 each";

    // Both sides are raised to 1, which gives a single opaque pixel. The script colour 0x0000FF is
    // red.
    Owned<CBitmap32> tiny(CBitmap32::CreateFilled(0, -5, 0x0000FF));
    EXPECT_EQ(Pixels(*tiny), (std::vector<uint32_t>{0xFFFF0000u}));

    Owned<TBitmap> strip = Make32(4, 1, {1u | 0xFF000000u, 2u | 0xFF000000u, 3u | 0xFF000000u, 4u | 0xFF000000u});
    Owned<CBitmap32> narrow(CBitmap32::CreateFromIBitmap(strip.get(), false, false));
    // Each target column takes one source column, x * 4 / 2, so columns 0 and 2 survive unmixed.
    narrow->Resize(2, 1);
    EXPECT_EQ(Pixels(*narrow), (std::vector<uint32_t>{0xFF000001u, 0xFF000003u}));
    Owned<CBitmap32> wide(CBitmap32::CreateFromIBitmap(strip.get(), false, false));
    // Here the source column is x * 4 / 8 cut to a whole number, so 6 and 7 both take column 3,
    // the last.
    wide->Resize(8, 1);
    EXPECT_EQ(Pixels(*wide)[6], 0xFF000004u);
    EXPECT_EQ(Pixels(*wide)[7], 0xFF000004u);

    Owned<CBitmap32> white(CBitmap32::CreateFilled(2, 1, 0xFFFFFF));
    Owned<CBitmap32> black(CBitmap32::CreateFilled(1, 1, 0));
    Owned<CBitmap32> target(CBitmap32::CreateFromIBitmap(strip.get(), false, false));
    // Alpha is taken from brightness: white makes a pixel opaque and black makes it transparent.
    // The black bitmap covers one pixel, so the second keeps the alpha that white gave it.
    target->SetAlphaFrom(white.get());
    EXPECT_EQ(Pixels(*target)[0] >> 24, 0xFFu);
    target->SetAlphaFrom(black.get());
    EXPECT_EQ(Pixels(*target)[0] >> 24, 0u);
    EXPECT_EQ(Pixels(*target)[1] >> 24, 0xFFu) << "outside the other bitmap";

    Owned<CBitmap32> transparent(CBitmap32::CreateFilled(10, 10, 0));
    // Filled bitmaps are opaque, so the alpha is cleared by hand to leave nothing visible.
    std::fill(transparent->GetPixels(), transparent->GetPixels() + 100, 0u);
    int32_t box[4];
    transparent->GetBoundingBox(box);
    // With no visible pixel the limits stay at their extremes, lower ones at 9 and upper ones at
    // 0. A lower limit above the upper one therefore means an empty box.
    EXPECT_EQ(std::vector<int32_t>(box, box + 4), (std::vector<int32_t>{9, 9, 0, 0}));

    Owned<CBitmap32> gradient(CBitmap32::CreateGradient(4, 1, 0x000000, 0x0000FF, 0));
    // Column 3 of 4 gives 255 x 3 / 4 = 191, or 0xBF, so the end colour itself isn't reached.
    EXPECT_EQ(Pixels(*gradient).back(), 0xFFBF0000u) << "the last column is 3/4 of the way";
}

namespace {

// These tests need a started graphics device, which the bitmap tests above do without.
class BitmapSurfaces : public GraphicsFixture {};

}  // namespace

TEST_F(BitmapSurfaces, SurfacePixelsCopiedToABitmapAndBackAreKept) {
    ASSERT_TRUE(m_started);
    const int32_t source = Surface_Create(8, 4);
    const int32_t back = Surface_Create(8, 4);
    ASSERT_GE(source, 0);
    ASSERT_GE(back, 0);
    ASSERT_TRUE(Graphics_BeginFrame());
    ASSERT_TRUE(Surface_SetTarget(source));
    Graphics_Clear(0x80302010u, 1.0f, 0, 1);  // 0xAABBGGRR
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0x00FF00u);
    Draw_Rectangle(2, 1, 5, 2, false);
    // The rectangle is sent while the source surface is still the target, before drawing goes back
    // to the screen.
    batch_flush();
    Surface_ResetTarget();

    Owned<IBitmap> copied(Surface_CopyToBitmap(source, 0, 0, 8, 4));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetFormat(), kBitmapFormat32);
    Owned<CBitmap32> working(CBitmap32::CreateFromIBitmap(copied.get(), false, false));
    ASSERT_TRUE(working->IsValid());
    const std::vector<uint32_t> pixels = Pixels(*working);
    // The half-transparent clear comes back with its alpha and with red and blue exchanged, so the
    // surface was copied and not blended onto anything.
    EXPECT_EQ(pixels[0], 0x80102030u);
    // Pixel (3, 1) of an 8-wide surface, which lies inside the green rectangle.
    EXPECT_EQ(pixels[1 * 8 + 3], 0xFF00FF00u);

    Texture_WritePixels(reinterpret_cast<const uint8_t*>(working->GetPixels()),
                        texture_get(Surface_GetTexture(back)), 0, 0, 8, 4);
    // The returned memory belongs to the caller and goes back through MemoryManager_Free, not
    // delete.
    uint8_t* again = Texture_ReadPixels(texture_get(Surface_GetTexture(back)), 0, 0, 8, 4);
    ASSERT_NE(again, nullptr);
    // Compares all 8 x 4 pixels of 4 bytes, alpha included, after the trip through the second
    // surface.
    EXPECT_EQ(memcmp(again, working->GetPixels(), 8 * 4 * 4), 0);
    MemoryManager_Free(again);
    Graphics_EndFrame(false);

    EXPECT_EQ(Surface_CopyToBitmap(12345, 0, 0, 8, 4), nullptr) << "no such surface";
    EXPECT_EQ(Surface_CopyToBitmap(source, 0, 0, 0, 4), nullptr);
    Surface_Free(source, false);
    Surface_Free(back, false);
}

TEST_F(BitmapSurfaces, TheScreenCopiesToABitmapCutToTheVisibleRectangle) {
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(Graphics_BeginFrame());
    Graphics_Clear(0xFF000000u, 1.0f, 0, 1);
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0x0000FFu);
    Draw_Rectangle(0, 0, 1, 1, false);
    batch_flush();
    // The visible rectangle limits the copy, so it is set to the whole screen to make the expected
    // width kWidth.
    View_SetVisibleBounds(0, 0, kWidth, kHeight);

    // A negative corner moves to 0 without shortening the rectangle; the size is cut to the screen.
    Owned<IBitmap> bitmap(Screen_CopyToBitmap(-5, -5, 100, 3));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), kWidth);
    EXPECT_EQ(bitmap->GetHeight(), 3);
    Owned<CBitmap32> working(CBitmap32::CreateFromIBitmap(bitmap.get(), false, false));
    const std::vector<uint32_t> pixels = Pixels(*working);
    // The red corner pixel comes first, so the copy starts at (0, 0) of the screen.
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[2], 0xFF000000u);
    EXPECT_EQ(Screen_CopyToBitmap(0, 0, 0, 10), nullptr);
    Graphics_EndFrame(false);
}
