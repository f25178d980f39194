// Image files from memory: PNG with the global texture scale, JPEG and GIF, DDS, the PNG
// writer, and the built-in image table. Damaged files fail with their messages and the test
// goes on: no decoder ends the process, hangs or reads outside its data (the test build runs
// under the address sanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Files/Graphics_API/Image_Builtin.h"
#include "Files/Graphics_API/Image_DDS.h"
#include "Files/Graphics_API/Image_Loader.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Graphics_API/JPEG_Main.h"
#include "Platform/MemoryManager.h"
#include "tests/graphics/ImageFixtures.h"

namespace {

// Puts four bytes together with the first as the lowest, whatever the byte order of the host: 10
// 20 30 FF (hex) gives 0xFF302010. Rows are taken as packed, width * 4 bytes each, and the
// coordinates must lie inside the image because nothing here checks them.
uint32_t Word(const uint8_t* pixels, int32_t width, int32_t x, int32_t y) {
    const uint8_t* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Runs the body between googletest's capture calls and returns what it printed. Only one capture
// of stdout can be active at a time, so a body must not call StdoutOf itself.
std::string StdoutOf(const std::function<void()>& body) {
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

class PngDecode : public testing::Test {
protected:
    // Runs after a failed assertion too, so an image still held by the PNG code and a changed
    // global scale don't reach the next test.
    void TearDown() override {
        PNG_Free();
        Texture_SetGlobalScale(1);
    }
};

}  // namespace

TEST_F(PngDecode, RgbaPixelsComeOutAsDeviceWords) {
    const std::vector<uint8_t> png = test::PngRgba(3, 2, test::CoordinatePixels(3, 2));
    int32_t w = 0, h = 0;
    // The pixels stay with the PNG code and are released by PNG_Free, here in TearDown. Blocks
    // from PNG_DecodeToBlock are the caller's instead and go to MemoryManager_Free.
    const uint8_t* pixels = PNG_LoadFromMemory(png.data(), uint32_t(png.size()), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // The sides differ and each pixel is compared with the word for its own coordinates, so
    // swapped axes or a wrong row length would show.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(Word(pixels, 3, x, y), test::CoordinateWord(x, y));
}

TEST_F(PngDecode, EveryColourTypeBecomesFourBytesAPixel) {
    struct Case {
        const char* name;
        std::vector<uint8_t> png;
        // The expected words of the two pixels: alpha in the top byte, then red, green and blue.
        uint32_t first, second;
    };
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}};
    // Grey is copied to all three colours, and images without alpha become opaque. In the one-bit
    // row 0x80 the top bit is the first pixel, so it gives white, then black. Sixteen-bit samples
    // keep their high byte: 12 00, 34 00, 56 00 becomes 0x123456. The transparency list has one
    // entry, so palette entry 0 turns clear but keeps its red, and entry 1 stays opaque.
    const Case cases[] = {
        {"grey", test::PngCustom(2, 1, PNG_COLOR_TYPE_GRAY, 8, {{0x80, 0x10}}), 0xFF808080u, 0xFF101010u},
        {"grey and alpha", test::PngCustom(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{0x80, 0x40, 0x20, 0xFF}}),
         0x40808080u, 0xFF202020u},
        {"one-bit grey", test::PngCustom(2, 1, PNG_COLOR_TYPE_GRAY, 1, {{0x80}}), 0xFFFFFFFFu, 0xFF000000u},
        {"sixteen-bit RGB", test::PngCustom(2, 1, PNG_COLOR_TYPE_RGB, 16, {{0x12, 0, 0x34, 0, 0x56, 0, 0, 0, 0, 0, 0xFF, 0}}),
         0xFF123456u, 0xFF0000FFu},
        {"palette", test::PngCustom(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, palette), 0xFFFF0000u, 0xFF0000FFu},
        {"palette with transparency", test::PngCustom(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, palette, {0x00}),
         0x00FF0000u, 0xFF0000FFu},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        const uint8_t* pixels = PNG_LoadFromMemory(c.png.data(), uint32_t(c.png.size()), &w, &h, false);
        ASSERT_NE(pixels, nullptr) << c.name;
        ASSERT_EQ(w, 2) << c.name;
        EXPECT_EQ(Word(pixels, 2, 0, 0), c.first) << c.name;
        EXPECT_EQ(Word(pixels, 2, 1, 0), c.second) << c.name;
        // The next case loads into the same holder, so this image is released first.
        PNG_Free();
    }
}

TEST_F(PngDecode, TheGlobalScaleHalvesWhileBothSidesAreAtLeastTwo) {
    struct Case {
        int32_t w, h, scale;
        bool apply;
        int32_t outW, outH;
    };
    // Scale 4 means two halvings: 100 x 60, 50 x 30, 25 x 15. With apply false the scale is
    // ignored. 3 x 1 can't be halved because one side is already 1. 5 x 4 at scale 8 goes to 2 x 2
    // and 1 x 1 and stops there, one halving short of the three asked for.
    const Case cases[] = {{100, 60, 4, true, 25, 15}, {100, 60, 4, false, 100, 60}, {3, 1, 2, true, 3, 1},
                          {5, 4, 8, true, 1, 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(size_t(c.w) * size_t(c.h) * 4, 0x40);
        const std::vector<uint8_t> png = test::PngRgba(c.w, c.h, rgba);
        Texture_SetGlobalScale(c.scale);
        int32_t w = 0, h = 0;
        const uint8_t* pixels = PNG_LoadFromMemory(png.data(), uint32_t(png.size()), &w, &h, c.apply);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
        // The last pixel is read with the returned width, so this also checks that the scaled rows
        // are packed to the new width.
        EXPECT_EQ(Word(pixels, w, w - 1, h - 1), 0x40404040u);  // box filter of equal values
        PNG_Free();
        EXPECT_TRUE(PNG_GetSize(png.data(), uint32_t(png.size()), &w, &h, c.apply));
        // PNG_GetSize reports the plain integer quotient, without the stop at 1 that decoding has:
        // for 5 x 4 at scale 8 it gives 5 / 8 = 0 where the decoded image is 1 wide, and for 3 x 1
        // at scale 2 it gives 1 where the image stays 3 wide.
        EXPECT_EQ(w, c.apply ? c.w / c.scale : c.w);
    }
}

TEST_F(PngDecode, TheBoxFilterAveragesFourPixels) {
    // 4 x 2 -> 2 x 1: each destination pixel is the mean of a 2 x 2 block.
    uint8_t pixels[4 * 2 * 4] = {};
    const uint8_t values[8] = {0, 4, 8, 12, 16, 20, 40, 100};
    // Only the first byte of each pixel is set; the other three stay 0. The first row holds 0, 4,
    // 8, 12 and the second 16, 20, 40, 100.
    for (int i = 0; i < 8; ++i) pixels[i * 4] = values[i];
    // Source and destination are the same buffer, so the filter has to work in place: no source
    // pixel may be overwritten before it has been read. The results are 40 >> 2 = 10 and 160 >> 2
    // = 40.
    Image_HalveBox(2, 1, pixels, 4, 2, pixels);
    EXPECT_EQ(pixels[0], (0 + 4 + 16 + 20) >> 2);
    EXPECT_EQ(pixels[4], (8 + 12 + 40 + 100) >> 2);
}

TEST_F(PngDecode, DamagedDataFailsWithTheMessagesAndNoImage) {
    const std::vector<uint8_t> good = test::PngRgba(8, 8, test::CoordinatePixels(8, 8));
    std::vector<uint8_t> badCrc = good;
    badCrc[good.size() / 2] ^= 0x5A;  // inside the image data
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* output;
    };
    // The messages are printed without a line break, so two of them run together. Data that fails
    // the signature check prints both; data with a good signature prints only the second. The
    // signature and the IHDR chunk take 8 + 25 = 33 bytes, so a cut at 40 falls inside the next
    // chunk. The final IEND chunk is 12 bytes long, so removing 20 also takes 8 bytes from before
    // it.
    const Case cases[] = {
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "Not a PNGReadPNG :: a PNG error occured"},
        {"shorter than a signature", {0x89, 'P', 'N'}, "Not a PNGReadPNG :: a PNG error occured"},
        {"cut after the header", std::vector<uint8_t>(good.begin(), good.begin() + 40),
         "ReadPNG :: a PNG error occured"},
        {"cut in the image data", std::vector<uint8_t>(good.begin(), good.end() - 20), "ReadPNG :: a PNG error occured"},
        {"damaged image data", badCrc, "ReadPNG :: a PNG error occured"},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        // Starts as a non-null value, so a null afterwards can only have come from the call.
        const uint8_t* pixels = reinterpret_cast<const uint8_t*>(1);
        const std::string out = StdoutOf(
            [&] { pixels = PNG_LoadFromMemory(c.data.data(), uint32_t(c.data.size()), &w, &h, false); });
        EXPECT_EQ(pixels, nullptr) << c.name;
        // A failed load sets both sizes to -1; the zeros from before the call must not survive.
        EXPECT_EQ(w, -1) << c.name;
        EXPECT_EQ(h, -1) << c.name;
        EXPECT_EQ(out, c.output) << c.name;
    }
    // Afterwards a good image decodes as usual.
    int32_t w = 0, h = 0;
    EXPECT_NE(PNG_LoadFromMemory(good.data(), uint32_t(good.size()), &w, &h, false), nullptr);
}

// Rows read band by band are the rows of the whole decode; an image whose rows come in several
// passes, damaged data and a read past the last row are refused, silently.
TEST_F(PngDecode, TheRowReaderGivesTheWholeImageBandByBand) {
    constexpr int32_t kW = 5, kH = 7;
    const std::vector<uint8_t> png = test::PngRgba(kW, kH, test::CoordinatePixels(kW, kH));
    int32_t w = 0, h = 0;
    // The whole decode is the reference for the row reader and for the interlaced image below, so
    // it is kept until both comparisons are done.
    uint8_t* whole = PNG_DecodeToBlock(png.data(), uint32_t(png.size()), &w, &h);
    ASSERT_NE(whole, nullptr);
    {
        PNGRowReader reader(png.data(), uint32_t(png.size()));
        ASSERT_TRUE(reader.Ready());
        EXPECT_EQ(reader.Width(), kW);
        EXPECT_EQ(reader.Height(), kH);
        // Bands of 3, 3 and 1 rows into a buffer with a gap after each row.
        constexpr int32_t kPitch = kW * 4 + 12;
        // The pitch is 5 * 4 + 12 = 32 bytes. The filler 0xEE makes a write into the 12 spare
        // bytes visible.
        std::vector<uint8_t> rows(size_t(kPitch) * kH, 0xEE);
        // ReadRows takes no row number: the reader carries on where the last call ended, so the
        // bands must be asked for from top to bottom. For the last one, min(3, 7 - 6) leaves a
        // single row.
        for (int32_t top : {0, 3, 6})
            ASSERT_TRUE(reader.ReadRows(rows.data() + size_t(top) * kPitch, kPitch, std::min(3, kH - top)));
        // Only the 20 pixel bytes of each row are compared, since the whole decode has no gaps.
        for (int32_t y = 0; y < kH; ++y)
            EXPECT_EQ(memcmp(rows.data() + size_t(y) * kPitch, whole + size_t(y) * kW * 4, kW * 4), 0) << y;
        EXPECT_EQ(rows[kW * 4], 0xEE) << "the gap is left alone";
        EXPECT_FALSE(reader.ReadRows(rows.data(), kPitch, 1)) << "no row after the last";
    }

    // Interlaced: seven passes over the whole image.
    std::vector<std::vector<uint8_t>> rgbaRows;
    const std::vector<uint8_t> pixels = test::CoordinatePixels(kW, kH);
    // PngCustom takes its rows one by one, so the pixels are cut into slices of 20 bytes.
    for (int32_t y = 0; y < kH; ++y) rgbaRows.emplace_back(pixels.begin() + y * kW * 4, pixels.begin() + (y + 1) * kW * 4);
    // Same pixels as before, so the whole decode must match the plain image. The row reader
    // refuses this file because no row is finished until the later passes have been read.
    const std::vector<uint8_t> interlaced =
        test::PngCustom(kW, kH, PNG_COLOR_TYPE_RGBA, 8, rgbaRows, {}, {}, PNG_INTERLACE_ADAM7);
    uint8_t* deinterlaced = PNG_DecodeToBlock(interlaced.data(), uint32_t(interlaced.size()), &w, &h);
    ASSERT_NE(deinterlaced, nullptr) << "a good image, decoded whole";
    EXPECT_EQ(memcmp(deinterlaced, whole, size_t(kW) * kH * 4), 0);
    MemoryManager_Free(deinterlaced);
    MemoryManager_Free(whole);
    std::vector<uint8_t> damaged = png;
    damaged[png.size() / 2] ^= 0x5A;
    const std::string out = StdoutOf([&] {
        EXPECT_FALSE(PNGRowReader(interlaced.data(), uint32_t(interlaced.size())).Ready());
        // Twenty bytes end inside the IHDR chunk, before the height, so the reader can't become
        // ready.
        EXPECT_FALSE(PNGRowReader(png.data(), 20).Ready());
        PNGRowReader reader(damaged.data(), uint32_t(damaged.size()));
        std::vector<uint8_t> rows(size_t(kW) * kH * 4);
        // The damage may be noticed when the reader is built or only when rows are read; either is
        // accepted. What matters is that the read doesn't succeed and that the reader is no longer
        // ready afterwards.
        EXPECT_FALSE(reader.Ready() && reader.ReadRows(rows.data(), kW * 4, kH));
        EXPECT_FALSE(reader.Ready());
    });
    // Unlike PNG_LoadFromMemory, the row reader prints nothing when it refuses a file.
    EXPECT_EQ(out, "");
}

TEST_F(PngDecode, AHeaderAskingForAHugeImageIsRefusedBeforeAllocating) {
    // 16 bytes IHDR with 60000 x 60000 and nothing after it.
    std::vector<uint8_t> png = test::PngRgba(1, 1, {1, 2, 3, 4});
    // Width and height are big-endian words at bytes 16 and 20 of the file, after the 8-byte
    // signature and the chunk's length and name. 00 00 EA 60 is 60000. At four bytes a pixel such
    // an image would need 14.4 billion bytes, more than a 32-bit size can hold.
    for (int i : {16, 20}) {
        png[size_t(i)] = 0;
        png[size_t(i) + 1] = 0;
        png[size_t(i) + 2] = 0xEA;
        png[size_t(i) + 3] = 0x60;
    }
    int32_t w = 0, h = 0;
    std::string out = StdoutOf([&] { EXPECT_EQ(PNG_LoadFromMemory(png.data(), uint32_t(png.size()), &w, &h, false), nullptr); });
    EXPECT_EQ(out, "ReadPNG :: a PNG error occured");
}

TEST(PngWrite, WrittenPixelsReadBackTheSame) {
    const std::vector<uint8_t> rgba = test::CoordinatePixels(5, 3);
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(PNG_WriteStream(file, rgba.data(), 5, 3));
    // After writing, the stream stands at its end, so its position is the length of the file. This
    // needs PNG_WriteStream to leave the stream open and not move it back.
    std::vector<uint8_t> bytes(size_t(ftell(file)));
    rewind(file);
    ASSERT_EQ(fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    fclose(file);
    int32_t w = 0, h = 0;
    uint8_t* pixels = PNG_DecodeToBlock(bytes.data(), uint32_t(bytes.size()), &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    // The last pixel is right only if all rows before it have the right length.
    EXPECT_EQ(Word(pixels, 5, 4, 2), test::CoordinateWord(4, 2));
    MemoryManager_Free(pixels);
    EXPECT_FALSE(write_png_file("", rgba.data(), 5, 3));
}

// ---- JPEG -----------------------------------------------------------------------------

TEST(JpegDecode, GreyAndColourImagesDecodeToTheirSizeAndPixels) {
    int32_t w = 0, h = 0;
    // Flat 0x80 is the middle of the sample range, which JPEG codes as zero, so rounding has
    // nothing to change and the pixels can be compared exactly.
    const std::vector<uint8_t> grey = test::Jpeg(8, 8, 1, std::vector<uint8_t>(64, 0x80));
    uint8_t* pixels = JPEG_Decode(grey.data(), uint32_t(grey.size()), &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    for (int32_t i = 0; i < 64; ++i) EXPECT_EQ(Word(pixels, 8, i % 8, i / 8), 0xFF808080u);
    MemoryManager_Free(pixels);

    // 16 x 8: left half red, right half blue (block aligned, so the colours stay close).
    std::vector<uint8_t> rgb;
    // Each half is exactly one 8 x 8 block wide.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x) rgb.insert(rgb.end(), {uint8_t(x < 8 ? 0xE0 : 0x10), 0x20, uint8_t(x < 8 ? 0x10 : 0xE0)});
    const std::vector<uint8_t> colour = test::Jpeg(16, 8, 3, rgb);
    pixels = JPEG_Decode(colour.data(), uint32_t(colour.size()), &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    // JPEG is lossy, so each of the four bytes, alpha included, may differ by up to 12. 0xE8
    // passes for 0xE0, with a difference of 8; 0xF0, with 16, does not.
    auto near = [](uint32_t a, uint32_t b) {
        for (int s = 0; s < 32; s += 8)
            if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 12) return false;
        return true;
    };
    // Both samples lie away from the seam at x = 8, one in each half.
    EXPECT_PRED2(near, Word(pixels, 16, 2, 3), 0xFFE02010u);
    EXPECT_PRED2(near, Word(pixels, 16, 13, 5), 0xFF1020E0u);
    MemoryManager_Free(pixels);
}

TEST(JpegDecode, DamagedOrCutFilesFailWithLibjpegsMessageAndTheRunnerGoesOn) {
    const std::vector<uint8_t> good = test::Jpeg(16, 16, 1, std::vector<uint8_t>(256, 0x40));
    std::vector<uint8_t> badFrame = good;
    // Looks for the baseline frame marker FF C0. Two marker bytes and two length bytes come before
    // the precision, which is why it is at i + 4; the loop bound keeps that index inside the file.
    // The search starts after the two-byte start marker.
    for (size_t i = 2; i + 4 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xC0) {
            badFrame[i + 4] = 7;  // the frame's sample precision
            break;
        }
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* message;
    };
    const Case cases[] = {
        {"a frame of 7-bit samples", badFrame, "Unsupported JPEG data precision 7"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 30), "Premature end of input file"},
        {"cut in the scan", std::vector<uint8_t>(good.begin(), good.end() - 40), "Premature end of input file"},
        {"two bytes", {0xFF, 0xD8}, "Premature end of input file"},
        {"not a JPEG", {0x12, 0x34, 0x56}, "Not a JPEG file"},
    };
    for (const Case& c : cases) {
        int32_t w = -7, h = -7;
        // These messages go to stderr, not to stdout as the PNG ones do, so StdoutOf can't be used
        // here.
        testing::internal::CaptureStderr();
        uint8_t* pixels = JPEG_Decode(c.data.data(), uint32_t(c.data.size()), &w, &h);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(pixels, nullptr) << c.name;
        // Only part of the text is compared, so anything printed around libjpeg's own message
        // doesn't matter.
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": [" << err << "]";
        // Keeps a block from leaking if a damaged file is decoded after all.
        MemoryManager_Free(pixels);
    }
    // A good file decoded after the failures shows that none of them left the decoder unusable.
    int32_t w = 0, h = 0;
    uint8_t* pixels = JPEG_Decode(good.data(), uint32_t(good.size()), &w, &h);
    EXPECT_NE(pixels, nullptr);
    MemoryManager_Free(pixels);
}

// ---- GIF ------------------------------------------------------------------------------

TEST(GifDecode, IndicesBecomeMapColoursAndTheTransparentIndexClear) {
    const std::vector<GifColorType> colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const std::vector<uint8_t> indices = {0, 1, 2, 3, 3, 2, 1, 0};
    struct Case {
        int flags, transparent;
        uint32_t alphaOfIndexOne;
    };
    // Index 1 turns clear only if the flag is set and the transparent index names it. With the
    // flag off, index 1 stays opaque although it is named; with the flag on and -1 given, no index
    // used here is cleared.
    const Case cases[] = {{1, 1, 0x00}, {0, 1, 0xFF}, {1, -1, 0xFF}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> gif = test::Gif(4, 2, colours, indices, c.flags, c.transparent);
        int32_t w = 0, h = 0;
        uint8_t* pixels = GIF_Decode(gif.data(), uint32_t(gif.size()), &w, &h);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 2);
        EXPECT_EQ(Word(pixels, 4, 0, 0), 0xFFFF0000u);
        // Clearing changes the alpha byte only; the green of the map entry stays in the pixel.
        EXPECT_EQ(Word(pixels, 4, 1, 0), c.alphaOfIndexOne << 24 | 0x00FF00u);
        EXPECT_EQ(Word(pixels, 4, 2, 0), 0xFF0000FFu);
        // The second row holds the indices in reverse, so its last pixel is index 0 again, red.
        EXPECT_EQ(Word(pixels, 4, 3, 1), 0xFFFF0000u);
        MemoryManager_Free(pixels);
    }
}

TEST(GifDecode, DamagedOrCutFilesGiveNothing) {
    const std::vector<GifColorType> colours = {{255, 0, 0}, {0, 255, 0}};
    const std::vector<uint8_t> gif = test::Gif(8, 8, colours, std::vector<uint8_t>(64, 1), 0, -1);
    std::vector<uint8_t> badCodeSize = gif;
    // The LZW minimum code size follows the 10-byte image descriptor; 12 is out of range.
    for (size_t i = 13; i + 10 < gif.size(); ++i)
        if (gif[i] == 0x2C) {
            // The search starts at 13, after the 6-byte signature and the 7-byte screen
            // descriptor. It can step through the colour map because its bytes are all 0 or 255
            // and can't be taken for the separator 0x2C.
            badCodeSize[i + 10] = 12;
            break;
        }
    // Twelve bytes are one short of the signature and screen descriptor. The last entry has all
    // 13, claims a screen of 65535 x 65535 and then ends without an image.
    const std::vector<std::vector<uint8_t>> cases = {
        {'G', 'I', 'F'},
        std::vector<uint8_t>(gif.begin(), gif.begin() + 12),
        std::vector<uint8_t>(gif.begin(), gif.end() - 8),
        badCodeSize,
        {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0},
    };
    for (const auto& data : cases) {
        int32_t w = 0, h = 0;
        uint8_t* pixels = GIF_Decode(data.data(), uint32_t(data.size()), &w, &h);
        EXPECT_EQ(pixels, nullptr) << data.size();
        MemoryManager_Free(pixels);
    }
}

// Stores the low byte first, as GIF does: 40000 is 0x9C40 and becomes 40 9C.
void Write_U16LE(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The largest heap block asked for since the test cleared it (seen through the sanitizer's hook).
std::atomic<size_t> g_largestAllocation{0};
#if defined(SKARROW_ASAN)
// The sanitizer runtime's allocation hooks (its own header is not shipped with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
// Raises the recorded maximum without a lock, as allocations may come from several threads. If
// another thread changes the value first, the failed exchange loads the new one into seen, and the
// loop ends once that is at least as large as size. It must not allocate memory itself, or it
// would be called again from within.
void NoteAllocation(const volatile void*, size_t size) {
    size_t seen = g_largestAllocation.load();
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
// The install function takes a pair of hooks; frees don't matter for the maximum.
void NoteFree(const volatile void*) {}
// The initialiser is what installs the hooks, during static initialisation; the value is only
// there to make the call possible at namespace scope.
const int g_hooksInstalled = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
#endif

TEST(GifDecode, AnImageLargerThanTheDecoderTakesIsRefusedBeforeItIsRead) {
    // A 2 x 2 screen whose image descriptor claims 40000 x 40000 pixels: refused from the
    // descriptor alone, before a raster of 1.6 gigabytes is asked for.
    std::vector<uint8_t> gif = test::Gif(2, 2, {{1, 2, 3}, {4, 5, 6}}, {0, 1, 1, 0}, 0, -1);
    size_t at = 13 + 6;  // after the header, the screen descriptor and a 2-entry global map
    // Makes sure the offset still points to the image separator before the fields behind it are
    // overwritten.
    ASSERT_EQ(gif[at], 0x2C);
    // The separator takes one byte, left and top two each, so the width is at + 5 and the height
    // at + 7.
    Write_U16LE(&gif[at + 5], 40000);
    Write_U16LE(&gif[at + 7], 40000);
    int32_t w = 0, h = 0;
    // Cleared after the test's own data has been built, so that only what the decoder asks for is
    // counted.
    g_largestAllocation = 0;
    EXPECT_EQ(GIF_Decode(gif.data(), uint32_t(gif.size()), &w, &h), nullptr);
#if defined(SKARROW_ASAN)
    EXPECT_LT(g_largestAllocation, size_t(1) << 20) << "nothing of the image's claimed size was allocated";
#endif
    // The screen itself too large.
    std::vector<uint8_t> wide = test::Gif(2, 2, {{1, 2, 3}, {4, 5, 6}}, {0, 1, 1, 0}, 0, -1);
    // Bytes 6 and 7, right after the signature, are the screen width. The height stays 2, so one
    // side beyond the limit is enough for a refusal.
    Write_U16LE(&wide[6], 40000);
    EXPECT_EQ(GIF_Decode(wide.data(), uint32_t(wide.size()), &w, &h), nullptr);
}

TEST(GifDecode, InterlacedRowsLandInTheirPlaces) {
    // Ten rows, each of its own colour index, stored in the four interlaced passes.
    std::vector<GifColorType> colours(16);
    std::vector<uint8_t> rows(10);
    // The red value names the row: index 7 is 70, or 0x46. Sixteen colours are more than the ten
    // rows need.
    for (int i = 0; i < 16; ++i) colours[size_t(i)] = {GifByteType(i * 10), 0, 0};
    for (int i = 0; i < 10; ++i) rows[size_t(i)] = uint8_t(i);
    // The passes store the rows as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. A decoder that
    // ignored the interlacing would put row 8 in the second place.
    const std::vector<uint8_t> out = test::Gif(1, 10, colours, rows, 0, -1, true);
    int32_t w = 0, h = 0;
    uint8_t* pixels = GIF_Decode(out.data(), uint32_t(out.size()), &w, &h);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(h, 10);
    for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(Word(pixels, 1, 0, y), 0xFF000000u | uint32_t(y * 10) << 16) << y;
    MemoryManager_Free(pixels);
}

TEST(GifDecode, IndicesBeyondTheColourMapStayTransparent) {
    // Two colours, so the map has two entries; index 3 lies beyond it.
    const std::vector<GifColorType> colours = {{10, 20, 30}, {40, 50, 60}};
    // An unchanged file with the same first pixel, decoded at the end for comparison with the
    // altered one.
    const std::vector<uint8_t> gif = test::Gif(2, 1, colours, {1, 1}, 0, -1);
    // A 4-colour file whose global map is then cut to 2 entries in the screen descriptor.
    std::vector<uint8_t> four = test::Gif(2, 1, {{10, 20, 30}, {40, 50, 60}, {0, 0, 0}, {0, 0, 0}}, {1, 3}, 0, -1);
    // The low three bits n of this byte stand for 2^(n + 1) map entries, so 0 means 2. The four
    // entries fill bytes 13 to 24, and the last two of them, 19 to 24, have to go.
    four[10] = uint8_t((four[10] & ~0x07) | 0x00);  // global map of 2 entries
    // The map shrank by 6 bytes: remove them so the rest of the file lines up.
    four.erase(four.begin() + 13 + 6, four.begin() + 13 + 12);
    int32_t w = 0, h = 0;
    uint8_t* pixels = GIF_Decode(four.data(), uint32_t(four.size()), &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(Word(pixels, 2, 0, 0), 0xFF28323Cu);
    // Index 3 has no entry to take a colour from, so the whole word is 0, not only its alpha.
    EXPECT_EQ(Word(pixels, 2, 1, 0), 0x00000000u);
    MemoryManager_Free(pixels);
    uint8_t* plain = GIF_Decode(gif.data(), uint32_t(gif.size()), &w, &h);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Word(plain, 2, 0, 0), 0xFF28323Cu);
    MemoryManager_Free(plain);
}

// ---- DDS and the image loader ---------------------------------------------------------

TEST(DdsImages, Dxt5KeepsFlatBlocksExactlyAndRefusesShortData) {
    // Two 4 x 4 blocks side by side, each of one colour. DXT5 keeps these values exactly: 0x00 and
    // 0xFF survive the cut to 5 or 6 bits, and the alpha end points have 8 bits, so 0x80 fits as
    // well.
    std::vector<uint8_t> pixels(8 * 4 * 4);
    for (int32_t i = 0; i < 32; ++i) {
        const bool left = (i % 8) < 4;
        pixels[size_t(i) * 4 + 0] = left ? 0xFF : 0x00;
        pixels[size_t(i) * 4 + 1] = 0x00;
        pixels[size_t(i) * 4 + 2] = left ? 0x00 : 0xFF;
        pixels[size_t(i) * 4 + 3] = left ? 0x80 : 0xFF;
    }
    const std::vector<uint8_t> dds = DDS_EncodeDXT5(pixels.data(), 8, 4);
    // Each block takes 16 bytes, and nothing follows the two blocks.
    ASSERT_EQ(dds.size(), kDdsHeaderSize + 2 * 16);
    int32_t w = 0, h = 0;
    uint8_t* decoded = DDS_Decode(dds.data(), uint32_t(dds.size()), &w, &h);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    // The first byte of a pixel is the lowest of the word, so FF 00 00 80 reads as 0x800000FF.
    EXPECT_EQ(Word(decoded, 8, 1, 1), 0x800000FFu);
    EXPECT_EQ(Word(decoded, 8, 6, 3), 0xFFFF0000u);
    MemoryManager_Free(decoded);
    EXPECT_EQ(DDS_Decode(dds.data(), uint32_t(dds.size() - 1), &w, &h), nullptr);
}

TEST(ImageLoader, TellsTheSizeOfEachKindAndRefusesOthers) {
    const std::vector<uint8_t> png = test::PngRgba(3, 5, std::vector<uint8_t>(60, 1));
    const std::vector<uint8_t> jpeg = test::Jpeg(9, 2, 1, std::vector<uint8_t>(18, 1));
    const std::vector<uint8_t> gif = test::Gif(4, 6, {{0, 0, 0}, {1, 1, 1}}, std::vector<uint8_t>(24, 0), 0, -1);
    ImageFileInfo info{};
    ASSERT_TRUE(ImageLoader_GetInfo(png.data(), uint32_t(png.size()), &info));
    // Puts both sides into one number, 3 * 100 + 5 = 305, so that swapped sides would give 503 and
    // fail.
    EXPECT_EQ(info.width * 100 + info.height, 305);
    ASSERT_TRUE(ImageLoader_GetInfo(jpeg.data(), uint32_t(jpeg.size()), &info));
    EXPECT_EQ(info.width * 100 + info.height, 902);
    ASSERT_TRUE(ImageLoader_GetInfo(gif.data(), uint32_t(gif.size()), &info));
    EXPECT_EQ(info.width * 100 + info.height, 406);
    const uint8_t text[] = "hello, world";
    EXPECT_FALSE(ImageLoader_GetInfo(text, sizeof text, &info));
}

// ---- the built-in images --------------------------------------------------------------

TEST(BuiltinImages, TheTableHoldsTheShapesPanelAndSplashAtTheirSizes) {
    const uint8_t* table = EmbeddedImage_BuiltinTable();
    // The table has to be set before any of the lookups below, which take no table argument.
    EmbeddedImage_SetTable(table);
    ASSERT_EQ(table[0] | table[1] << 8, kBuiltinImageCount);
    uint32_t total = 0;
    for (int32_t n = 0; n < kBuiltinImageCount; ++n) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(EmbeddedImage_Get(n, &data, &size));
        total += size;
        int32_t w = 0, h = 0;
        uint8_t* pixels = ImageLoader_Decode(data, size, &w, &h);
        ASSERT_NE(pixels, nullptr) << n;
        // Entry 15 is 256 x 128, entry 16 is 1024 x 1024, and the others are 64 x 64.
        const int32_t expectedW = n == 15 ? 256 : n == 16 ? 1024 : 64;
        const int32_t expectedH = n == 15 ? 128 : n == 16 ? 1024 : 64;
        EXPECT_EQ(w, expectedW) << n;
        EXPECT_EQ(h, expectedH) << n;
        if (n <= 15) {
            EXPECT_EQ(memcmp(data, "DDS ", 4), 0) << n;
            // DXT5 spends 16 bytes on 16 pixels, one byte each, so the data is as long as the
            // pixel count: 64 * 64 = 4096 plus the 128-byte header is 4,224.
            EXPECT_EQ(size, kDdsHeaderSize + uint32_t(w * h)) << n;  // 4,224 bytes for the shapes
        } else {
            // In a PNG file the bit depth is byte 24 and the colour type byte 25, after the width
            // at 16 and the height at 20.
            EXPECT_EQ(data[25], PNG_COLOR_TYPE_PALETTE);
            EXPECT_EQ(data[24], 8);
        }
        EXPECT_TRUE(EmbeddedImage_Contains(data)) << n;
        MemoryManager_Free(pixels);
    }
    EXPECT_EQ(EmbeddedImage_TotalSize(), total);
    const uint8_t* first = nullptr;
    uint32_t size = 0;
    EmbeddedImage_Get(0, &first, &size);
    EXPECT_EQ(first, table + kBuiltinImageFirstOffset);
    // The address just before the table marks the lower bound; the pointer is only passed, not
    // read here.
    EXPECT_FALSE(EmbeddedImage_Contains(table - 1));
    EXPECT_FALSE(EmbeddedImage_Get(kBuiltinImageCount, &first, &size));
}

TEST(BuiltinImages, ShapesLookLikeTheirNames) {
    std::vector<uint8_t> pixels(64 * 64 * 4);
    // Reads the buffer that all the shapes share. DrawShape has to write clear pixels as well, or
    // the opaque centre of the square would still be there when the circle is checked.
    auto alpha = [&](int32_t x, int32_t y) { return pixels[(size_t(y) * 64 + size_t(x)) * 4 + 3]; };
    BuiltinImage_DrawShape(1, pixels.data());  // disk
    EXPECT_EQ(alpha(32, 32), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    BuiltinImage_DrawShape(2, pixels.data());  // square
    EXPECT_EQ(alpha(0, 0), 255);
    BuiltinImage_DrawShape(5, pixels.data());  // circle: an outline
    EXPECT_EQ(alpha(32, 32), 0);
    // The outline is expected 28 pixels from the centre, near the edge of the 64-pixel image.
    EXPECT_GT(alpha(32 + 28, 32), 200);
    BuiltinImage_DrawShape(7, pixels.data());  // sphere: bright middle, fading out
    EXPECT_GT(alpha(32, 32), alpha(32 + 20, 32));
}

TEST(ShowHooks, DoNothingAndSucceed) {
    EXPECT_TRUE(Show_VideoStub("video.mp4", true, false));
    EXPECT_TRUE(Show_ImageStub("image.png", false, 10));
    EXPECT_TRUE(Show_TextStub("text.rtf", false, 0, 10));
}
