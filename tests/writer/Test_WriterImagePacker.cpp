// Packed texture pages: images of a group share power-of-two pages, cropped to what they show,
// each where its TPAG entry says, apart from its neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tools/writer/DataWriter.h"
#include "tools/writer/DataWriter_ImagePacker.h"

namespace {

using Writer::CGameDataWriter;
using Writer::CTexturePacker;
using Writer::PackerOptions;
using Writer::TPageEntry;

// An image whose every pixel is distinct (for reading places back), opaque inside a clear margin.
std::vector<uint8_t> Picture(int32_t width, int32_t height, int32_t margin = 0, uint8_t seed = 1) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0);
    for (int32_t y = margin; y < height - margin; ++y) {
        for (int32_t x = margin; x < width - margin; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(x * 7 + seed);
            p[1] = uint8_t(y * 13 + seed);
            p[2] = uint8_t(x ^ y ^ seed);
            p[3] = 255;
        }
    }
    return rgba;
}

// A page's RGBA pixels from its "RAW " block.
struct Page {
    int32_t width = 0, height = 0;
    const uint8_t* pixels = nullptr;
    const uint8_t* At(int32_t x, int32_t y) const { return pixels + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};
Page RawPage(CGameDataWriter& file, int32_t texture) {
    const std::vector<uint8_t>& block = file.Textures()[texture].image;
    Page page;
    EXPECT_EQ(memcmp(block.data(), "RAW ", 4), 0);
    memcpy(&page.width, &block[4], 4);
    memcpy(&page.height, &block[8], 4);
    page.pixels = &block[16];
    return page;
}

PackerOptions Raw(int32_t pageSize = 256, int32_t border = 2) {
    PackerOptions options;
    options.pageSize = pageSize;
    options.border = border;
    options.raw = true;
    return options;
}

bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// Every entry's stored pixels are the image's, from its offset on.
void ExpectHolds(CGameDataWriter& file, int32_t entry, const std::vector<uint8_t>& image, int32_t width) {
    const TPageEntry& e = file.TexturePageEntries()[entry];
    const Page page = RawPage(file, e.page);
    for (int32_t y = 0; y < e.height; ++y)
        for (int32_t x = 0; x < e.width; ++x)
            ASSERT_EQ(memcmp(page.At(e.x + x, e.y + y), &image[(size_t(e.yOffset + y) * size_t(width) + size_t(e.xOffset + x)) * 4], 4), 0)
                << "entry " << entry << " at (" << x << ", " << y << ")";
}

}  // namespace

// A group's images share power-of-two pages no larger than the page size, apart by the border,
// each stored where its entry says; the last page is cut down to what it holds.
TEST(WriterImagePacker, ImagesShareSmallPowerOfTwoPagesApartByTheBorder) {
    CGameDataWriter file;
    CTexturePacker packer(file, Raw(256, 2));
    struct Case {
        int32_t width, height, margin;
    };
    const Case cases[] = {{100, 60, 0}, {40, 90, 5}, {120, 120, 0}, {30, 30, 0}, {200, 20, 0}, {9, 9, 4}, {64, 64, 10}};
    std::vector<int32_t> entries;
    std::vector<std::vector<uint8_t>> images;
    for (const Case& c : cases) {
        images.push_back(Picture(c.width, c.height, c.margin, uint8_t(entries.size())));
        entries.push_back(packer.Add(0, c.width, c.height, images.back()));
    }
    packer.Finish();
    ASSERT_GE(packer.Pages().size(), 1u);
    for (const Writer::PackedPage& p : packer.Pages()) {
        EXPECT_TRUE(IsPowerOfTwo(p.width) && IsPowerOfTwo(p.height)) << p.width << " x " << p.height;
        EXPECT_LE(std::max(p.width, p.height), 256);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const TPageEntry& e = file.TexturePageEntries()[entries[i]];
        const Case& c = cases[i];
        // Cropped to what shows, drawn at the whole image's size.
        EXPECT_EQ(e.xOffset, c.margin);
        EXPECT_EQ(e.yOffset, c.margin);
        EXPECT_EQ(e.width, c.width - 2 * c.margin);
        EXPECT_EQ(e.height, c.height - 2 * c.margin);
        EXPECT_EQ(e.targetWidth, e.width);
        EXPECT_EQ(e.targetHeight, e.height);
        EXPECT_EQ(e.boundingWidth, c.width);
        EXPECT_EQ(e.boundingHeight, c.height);
        const Page page = RawPage(file, e.page);
        EXPECT_GE(e.x, 2);
        EXPECT_GE(e.y, 2);
        EXPECT_LE(e.x + e.width + 2, page.width);
        EXPECT_LE(e.y + e.height + 2, page.height);
        ExpectHolds(file, entries[i], images[i], c.width);
        // No two images closer than the border.
        for (size_t j = 0; j < i; ++j) {
            const TPageEntry& o = file.TexturePageEntries()[entries[j]];
            if (o.page != e.page) continue;
            const bool apart = e.x >= o.x + o.width + 2 || o.x >= e.x + e.width + 2 || e.y >= o.y + o.height + 2 ||
                               o.y >= e.y + e.height + 2;
            EXPECT_TRUE(apart) << "entries " << i << " and " << j;
        }
    }
    // About 31,000 pixels with their borders: one page holds them.
    EXPECT_EQ(packer.Pages().size(), 1u);
}

// Groups never share a page; a group that overflows a page takes another; an image larger than a
// page gets a page of its own at the power-of-two size that holds it.
TEST(WriterImagePacker, GroupsKeepToTheirOwnPages) {
    CGameDataWriter file;
    CTexturePacker packer(file, Raw(64, 2));
    const int32_t a1 = packer.Add(1, 40, 40, Picture(40, 40));
    const int32_t b1 = packer.Add(2, 10, 10, Picture(10, 10));
    const int32_t a2 = packer.Add(1, 40, 40, Picture(40, 40, 0, 9));
    const int32_t big = packer.Add(1, 100, 30, Picture(100, 30));
    packer.Finish();
    auto page = [&](int32_t entry) { return file.TexturePageEntries()[entry].page; };
    EXPECT_NE(page(a1), page(b1));
    EXPECT_NE(page(a1), page(a2));  // two 44-pixel cells do not fit 62 pixels
    EXPECT_NE(page(big), page(a1));
    EXPECT_NE(page(big), page(a2));
    const Page bigPage = RawPage(file, page(big));
    EXPECT_EQ(bigPage.width, 128);
    EXPECT_EQ(bigPage.height, 64);
    const Page small = RawPage(file, page(b1));
    EXPECT_EQ(small.width, 16);  // 10 pixels and a border of 2 on each side
    EXPECT_EQ(small.height, 16);
    EXPECT_EQ(packer.Pages().size(), 4u);
}

// Images alike in what they show share one place: alike whole, one entry; alike once cropped,
// one place on the page and an entry each for their own margins.
TEST(WriterImagePacker, AlikeImagesShareTheirPlace) {
    CGameDataWriter file;
    CTexturePacker packer(file, Raw());
    // 20 x 20 pixels with a clear pixel around them, and the same 20 x 20 at (12, 5) of a larger image.
    const std::vector<uint8_t> inner = Picture(22, 22, 1);
    std::vector<uint8_t> framed(40 * 40 * 4, 0);
    for (int32_t y = 0; y < 20; ++y)
        memcpy(&framed[(size_t(y + 5) * 40 + 12) * 4], &inner[(size_t(y + 1) * 22 + 1) * 4], 20 * 4);
    const int32_t first = packer.Add(0, 22, 22, inner);
    const int32_t again = packer.Add(0, 22, 22, inner);
    const int32_t inFrame = packer.Add(0, 40, 40, framed);
    const int32_t otherGroup = packer.Add(3, 22, 22, inner);
    packer.Finish();
    EXPECT_EQ(again, first);
    EXPECT_NE(inFrame, first);
    const TPageEntry& a = file.TexturePageEntries()[first];
    const TPageEntry& b = file.TexturePageEntries()[inFrame];
    EXPECT_EQ(std::make_tuple(a.page, a.x, a.y), std::make_tuple(b.page, b.x, b.y));
    EXPECT_EQ(std::make_tuple(b.xOffset, b.yOffset, b.boundingWidth, b.boundingHeight),
              std::make_tuple(int16_t(12), int16_t(5), int16_t(40), int16_t(40)));
    EXPECT_NE(file.TexturePageEntries()[otherGroup].page, a.page);
    EXPECT_EQ(file.TexturePageEntries().Count(), 3);
}

// Beyond a side that was not cropped the border repeats the edge (a page of its own would clamp
// there); beyond a cropped side it stays clear, as the image was.
TEST(WriterImagePacker, UncroppedEdgesRepeatIntoTheBorder) {
    CGameDataWriter file;
    CTexturePacker packer(file, Raw());
    // Opaque in its top 6 rows, clear below: the bottom side is cropped.
    std::vector<uint8_t> image = Picture(8, 10);
    for (size_t i = 8 * 6 * 4; i < image.size(); ++i) image[i] = 0;
    const int32_t entry = packer.Add(0, 8, 10, image);
    const int32_t whole = packer.Add(0, 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255), false);
    packer.Finish();
    const TPageEntry& e = file.TexturePageEntries()[entry];
    EXPECT_EQ(e.height, 6);
    const Page page = RawPage(file, e.page);
    EXPECT_EQ(memcmp(page.At(e.x - 1, e.y + 2), page.At(e.x, e.y + 2), 4), 0);
    EXPECT_EQ(memcmp(page.At(e.x + 8, e.y + 3), page.At(e.x + 7, e.y + 3), 4), 0);
    EXPECT_EQ(memcmp(page.At(e.x - 1, e.y - 1), page.At(e.x, e.y), 4), 0);
    EXPECT_EQ(page.At(e.x + 3, e.y + 6)[3], 0) << "below the cropped side";
    EXPECT_EQ(page.At(e.x + 2, e.y - 2)[3], 0) << "the border's outer pixel";
    const TPageEntry& w = file.TexturePageEntries()[whole];
    EXPECT_EQ(page.At(w.x - 1, w.y + w.height)[3], 255);
}

// An image alone fills a page of its own from the corner, without a border, so that a shader can
// read it over the whole texture.
TEST(WriterImagePacker, AnImageAloneFillsItsPage) {
    CGameDataWriter file;
    CTexturePacker packer(file, Raw());
    packer.Add(0, 10, 10, Picture(10, 10));
    const std::vector<uint8_t> curve = Picture(256, 4);
    const int32_t entry = packer.AddAlone(256, 4, curve);
    packer.Finish();
    const TPageEntry& e = file.TexturePageEntries()[entry];
    const Page page = RawPage(file, e.page);
    EXPECT_EQ(std::make_tuple(page.width, page.height), std::make_tuple(256, 4));
    EXPECT_EQ(std::make_tuple(e.x, e.y, e.width, e.height, e.boundingWidth), std::make_tuple(0, 0, 256, 4, 256));
    ExpectHolds(file, entry, curve, 256);
}

// An image stored alone at a size of its own draws at its target size: the entry holds the whole
// stored page and the target and bounding sizes of the image drawn.
TEST(WriterImagePacker, AloneImageScaledToItsTargetSize) {
    CGameDataWriter file;
    CTexturePacker packer(file, Raw());
    const std::vector<uint8_t> wall = Picture(64, 32);
    const int32_t entry = packer.AddAlone(64, 32, wall, 1490, 1192);
    packer.Finish();
    const TPageEntry& e = file.TexturePageEntries()[entry];
    const Page page = RawPage(file, e.page);
    EXPECT_EQ(std::make_tuple(page.width, page.height), std::make_tuple(64, 32));
    EXPECT_EQ(std::make_tuple(e.x, e.y, e.width, e.height), std::make_tuple(0, 0, 64, 32));
    EXPECT_EQ(std::make_tuple(e.targetWidth, e.targetHeight, e.boundingWidth, e.boundingHeight),
              std::make_tuple(1490, 1192, 1490, 1192));
    ExpectHolds(file, entry, wall, 64);
}

// The same images in the same order give the same file, PNG pages included.
TEST(WriterImagePacker, SameImagesGiveTheSameBytes) {
    auto build = [] {
        CGameDataWriter file;
        PackerOptions options;
        options.pageSize = 128;
        CTexturePacker packer(file, options);
        for (int32_t i = 0; i < 30; ++i) packer.Add(i % 3, 10 + i * 3 % 50, 12 + i * 7 % 40, Picture(10 + i * 3 % 50, 12 + i * 7 % 40, i % 4, uint8_t(i)));
        packer.Finish();
        return file.Build();
    };
    const std::vector<uint8_t> first = build();
    EXPECT_EQ(first, build());
}

// Images added after a Finish go on new pages at the next; their entries are filled then.
TEST(WriterImagePacker, ImagesAddedAfterFinishGoOnNewPages) {
    CGameDataWriter file;
    CTexturePacker packer(file, Raw());
    const int32_t first = packer.Add(0, 10, 10, Picture(10, 10));
    packer.Finish();
    const int32_t second = packer.Add(0, 10, 10, Picture(10, 10, 0, 7));
    const int32_t reused = packer.Add(0, 10, 10, Picture(10, 10));
    packer.Finish();
    EXPECT_EQ(reused, first);
    EXPECT_NE(file.TexturePageEntries()[second].page, file.TexturePageEntries()[first].page);
    EXPECT_EQ(file.Textures().Count(), 2);
}
