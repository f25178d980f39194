// Texture pages packed as a game's data file holds them: many images to a page, each placed by a
// TPAG entry, pages of a group shared by its images only.
//
//     Writer::CTexturePacker packer(file);
//     int32_t entry = packer.Add(kMenuGroup, 516, 88, rgba);  // a TPAG entry index, filled later
//     sprite.frames.push_back(entry);
//     ...
//     packer.Finish();                                        // TXTR pages and every entry
//
// Transparent margins are left off the page (the entry keeps the image's whole size and the
// offset of what it stores); images alike in what they store share one place on a page. Every
// page is a power of two on each side, at most the page size, so that a device takes it as it
// is; a group's pages are filled up to that size, and each is then cut down to the smallest
// power-of-two rectangle that still holds its images. Images are kept apart by a border, which
// repeats an uncropped image's edge pixels so that filtering at its edges reads no neighbour.
// The same images added in the same order give the same pages, byte for byte.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/writer/DataWriter.h"

namespace Writer {

struct PackerOptions {
    int32_t pageSize = 4096;  // the largest side of a page, a power of two
    int32_t border = 2;       // pixels between images and around the page's images
    bool raw = false;         // "RAW " blocks in place of PNG files (quicker to write and load)
};

// What the packer made, page by page.
struct PackedPage {
    int32_t group = 0;
    int32_t texture = 0;      // index in TXTR
    int32_t width = 0, height = 0;
    int64_t usedPixels = 0;   // pixels of the images stored (borders not counted)
};

class CTexturePacker {
public:
    explicit CTexturePacker(CGameDataWriter& file, PackerOptions options = {});
    ~CTexturePacker();
    CTexturePacker(const CTexturePacker&) = delete;
    CTexturePacker& operator=(const CTexturePacker&) = delete;

    // An image (RGBA rows, top first) for pages of the group; returns its TPAG entry's index,
    // whose fields are filled by Finish. Without crop the whole image is stored (a font's glyph
    // sheet, whose glyphs are placed within it).
    int32_t Add(int32_t group, int32_t width, int32_t height, const std::vector<uint8_t>& rgba, bool crop = true);
    // An image on a page of its own that it fills from the top-left corner, uncropped and without
    // a border: for images that shaders and textured primitives read over their whole page (their
    // sizes should be powers of two, or the page is larger than they are). With a target size the
    // entry draws the stored image scaled to it: a large image read over its whole texture can be
    // stored at a power-of-two size of its own.
    int32_t AddAlone(int32_t width, int32_t height, const std::vector<uint8_t>& rgba, int32_t targetWidth = 0,
                     int32_t targetHeight = 0);
    // Lays the images out on pages, adds the pages to TXTR and fills the entries. Images added
    // afterwards go to new pages at the next Finish.
    void Finish();

    const std::vector<PackedPage>& Pages() const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

}  // namespace Writer
