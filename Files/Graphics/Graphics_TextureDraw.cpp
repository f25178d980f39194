// Texture-page quads: a whole page or one TPAG entry as textured quads in the vertex batch.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Files/Base/Common.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"

namespace {

// Radians: 0.001 is about 0.06 degrees, and below it Place leaves the quad axis-aligned.
constexpr float kRotateThreshold = 0.001f;
// The four-colour quads already turn at a tenth of that angle.
constexpr float kGeneralRotateThreshold = 0.0001f;

// WriteQuad pairs corner k with colour k and texel k, so a different order here would twist the
// image.
struct Corners {
    float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};

// Corners of the rectangle (left, top)-(right, bottom) relative to the pivot, turned by the
// angle (radians) when it is not below the threshold.
Corners Place(float px, float py, float left, float top, float right, float bottom, float angle, float threshold) {
    // Offsets from the pivot in the corner order of Corners.
    const float dx[4] = {left, right, right, left}, dy[4] = {top, top, bottom, bottom};
    Corners c;
    // Tests the size of the angle, so small negative turns are skipped too. Callers that never
    // rotate pass angle 0 with threshold 1 and end here.
    if (std::fabs(angle) < threshold) {
        for (int i = 0; i < 4; ++i) {
            c.x[i] = px + dx[i];
            c.y[i] = py + dy[i];
        }
        return c;
    }
    // With y pointing down a positive angle turns counter-clockwise: at a quarter turn the offset
    // (10, 0) lands at (0, -10).
    const float s = std::sin(angle), k = std::cos(angle);
    for (int i = 0; i < 4; ++i) {
        c.x[i] = px + dx[i] * k + dy[i] * s;
        c.y[i] = py - dx[i] * s + dy[i] * k;
    }
    return c;
}

// The corner number in the lowest bits of blue (bit 0) and red (bit 1).
uint32_t WithCornerId(uint32_t colour, int corner) {
    // Both bits are cleared first, so the id does not depend on the colour, which shifts by one
    // step at most in red and blue. White 0xFFFFFFFF at corner 2 becomes 0xFFFFFFFE.
    return (colour & ~0x00010001u) | ((corner & 1) ? 0x1u : 0u) | ((corner & 2) ? 0x10000u : 0u);
}

// Texture coordinates of the left, top, right and bottom edges.
struct Texels {
    float u0, v0, u1, v1;
};

// Takes edges in page pixels. With a texelWidth of 1/256, pixel 64 becomes 0.25.
Texels PageTexels(const TexturePage* page, float left, float top, float right, float bottom) {
    return Texels{left * page->texelWidth, top * page->texelHeight, right * page->texelWidth,
                  bottom * page->texelHeight};
}

void WriteQuad(const TexturePage* page, const Corners& c, const Texels& t, const uint32_t colours[4], bool ids) {
    const float z = Graphics_GetDepth();
    // Ids are written only when both the caller allows them and the shader state asks for them;
    // otherwise the colours go out unchanged.
    const bool cornerIds = ids && Shader_GetCornerIds();
    // Spreads the four edges over the corners in the order of Corners: u changes between left and
    // right, w between top and bottom.
    const float u[4] = {t.u0, t.u1, t.u1, t.u0}, w[4] = {t.v0, t.v0, t.v1, t.v1};
    BatchVertex corners[4];
    for (int k = 0; k < 4; ++k) {
        const uint32_t colour = cornerIds ? WithCornerId(colours[k], k) : colours[k];
        corners[k] = BatchVertex{c.x[k], c.y[k], z, colour, u[k], w[k]};
    }
    batch_add_quad(page->texture, corners);
}

void WriteQuad(const TexturePage* page, const Corners& c, const Texels& t, uint32_t colour, bool ids) {
    const uint32_t colours[4] = {colour, colour, colour, colour};
    WriteQuad(page, c, t, colours, ids);
}

// Drops the fraction, so 0.5 gives 127. The range is checked before the cast, because converting a
// float outside 0 to 255 to a byte is undefined.
uint8_t AlphaTruncated(float alpha) {
    const float a = alpha * 255.0f;
    if (!(a > 0.0f)) return 0;  // negative, or not a number
    return a >= 255.0f ? 255 : uint8_t(a);
}

// Rounds to the nearest step, so 0.5 gives 128 where AlphaTruncated gives 127.
uint8_t AlphaRounded(float alpha) {
    const float a = alpha * 255.0f;
    if (!(a > 0.0f)) return 0;
    return a >= 255.0f ? 255 : uint8_t(std::lround(a));
}

// Script colour 0xBBGGRR with an alpha byte as a device ARGB word.
uint32_t Argb(uint32_t colour, uint8_t alpha) {
    // Red and blue change places and green stays: script red 0x0000FF with alpha 255 becomes
    // 0xFFFF0000.
    return uint32_t(alpha) << 24 | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

uint32_t WhiteWithDrawAlpha() { return uint32_t(AlphaTruncated(Draw_GetAlpha())) << 24 | 0xFFFFFFu; }

// A null entry and an entry whose page is not loaded both come back as null, so callers need one
// check.
TexturePage* EntryPage(const TPageEntry* entry) { return entry ? Texture_GetPage(entry->page) : nullptr; }

// Uses the size stored on the page, while the quads take their size from the target size. The two
// differ when the image was scaled to fit the page.
Texels EntryTexels(const TexturePage* page, const TPageEntry* e) {
    return PageTexels(page, e->x, e->y, float(e->x) + e->width, float(e->y) + e->height);
}

// Changes the entry itself, so the correction stays for later draws. A size of 0 would collapse
// the quad.
void FixTargetSize(TPageEntry* e) {
    if (e->targetWidth == 0) e->targetWidth = 1;
    if (e->targetHeight == 0) e->targetHeight = 1;
}

// The clipping of a part of an entry's whole image to what the entry stores.
struct EntryPart {
    // The position is where the first corner of the remaining part goes; clipX and clipY count
    // from the stored rectangle's corner, in target pixels.
    float x, y, width, height, clipX, clipY;
};

// Fills the part only when it returns true; false means that nothing of the requested part is
// stored.
bool ClipEntryPart(const TPageEntry* e, float left, float top, float width, float height, float x, float y, float xs,
                   float ys, float angle, EntryPart* part) {
    const float s = std::sin(angle), c = std::cos(angle);
    float clipX, clipY;
    // The part begins in the margin left of the stored pixels. With xOffset 10, left 4 and width
    // 20, d is 6 and 14 pixels of width remain.
    if (e->xOffset > left) {
        const float d = e->xOffset - left;
        width -= d;
        // The shift is cut to whole pixels towards zero: 2.7 moves the quad by 2, and -2.7 by -2.
        x += std::trunc(d * c * xs);
        y -= std::trunc(d * s * ys);
        clipX = 0;
    } else {
        // The part begins inside the stored rectangle, so the position stays: left 12 with xOffset
        // 10 gives clipX 2.
        clipX = left - e->xOffset;
    }
    if (e->yOffset > top) {
        const float d = e->yOffset - top;
        height -= d;
        x += std::trunc(d * s * xs);
        y += std::trunc(d * c * ys);
        clipY = 0;
    } else {
        clipY = top - e->yOffset;
    }
    // Trims the far side: clipX 2 and width 20 on a target width of 16 leave a width of 14.
    if (clipX + width > e->targetWidth) width = e->targetWidth - clipX;
    if (clipY + height > e->targetHeight) height = e->targetHeight - clipY;
    // A part that lies wholly in the margin ends with a width or height of zero or less.
    if (width <= 0 || height <= 0) return false;
    *part = EntryPart{x, y, width, height, clipX, clipY};
    return true;
}

// Call only after ClipEntryPart returned true: it then leaves a positive size that ends within the
// target size, so neither divisor is 0.
Texels EntryPartTexels(const TexturePage* page, const TPageEntry* e, const EntryPart& p) {
    // The page may hold the image scaled.
    const float rx = float(e->width) / float(e->targetWidth), ry = float(e->height) / float(e->targetHeight);
    // An image stored 32 wide for a target width of 64 has rx 0.5, so clipX 10 starts 5 page
    // pixels into the entry.
    return PageTexels(page, e->x + rx * p.clipX, e->y + ry * p.clipY, e->x + rx * (p.clipX + p.width),
                      e->y + ry * (p.clipY + p.height));
}

// The first tile position at or before the region's start, from a position rounded to the
// nearest integer (remainder with the sign of the dividend).
double FirstTile(double position, double step, double regionStart) {
    // Position 70 with step 32 leaves 6, and the next line moves it to -26, so that t lies above
    // -step and at most at 0.
    double t = std::fmod(std::nearbyint(position), step);
    if (t > 0) t -= step;
    // Skips whole tiles that end before the region. For a region starting at 100, t goes from -26
    // by three steps to 70, and the tile 70 to 102 covers the start.
    if (regionStart > t + step) t += std::ceil((regionStart - t - step) / step) * step;
    return t;
}

}  // namespace

bool Texture_Draw(int32_t index, float x, float y) {
    TexturePage* page = Texture_GetPage(index);
    if (!page) return false;
    const Corners c = Place(x, y, 0, 0, page->width, page->height, 0, 1);
    WriteQuad(page, c, PageTexels(page, 0, 0, page->width, page->height), WhiteWithDrawAlpha(), true);
    return true;
}

bool TPageEntry_Draw(TPageEntry* e, float x, float y) {
    TexturePage* page = EntryPage(e);
    if (!page) return false;
    FixTargetSize(e);
    // The stored rectangle is drawn at its offset within the whole image, so (x, y) remains the
    // image's corner, margin included.
    const Corners c = Place(x, y, e->xOffset, e->yOffset, float(e->xOffset) + e->targetWidth,
                            float(e->yOffset) + e->targetHeight, 0, 1);
    WriteQuad(page, c, EntryTexels(page, e), WhiteWithDrawAlpha(), true);
    return true;
}

bool Texture_DrawExt(int32_t index, float xo, float yo, float x, float y, float xs, float ys, float angle,
                     uint32_t colour, float alpha) {
    TexturePage* page = Texture_GetPage(index);
    if (!page) return false;
    // A page without a size is made 8 by 8 with texels of 1/8, so its quad spans the texture from
    // 0 to 1. The page keeps these values.
    if (page->width == 0 || page->height == 0) {
        page->width = page->height = 8;
        page->texelWidth = page->texelHeight = 0.125f;
    }
    // The origin is scaled before the turn, so the quad rotates about the origin point, which
    // lands on (x, y). An origin of 16 at scale 2 puts the left edge at -32.
    const float left = -xs * xo, top = -ys * yo;
    const Corners c = Place(x, y, left, top, left + xs * page->width, top + ys * page->height, angle, kRotateThreshold);
    WriteQuad(page, c, PageTexels(page, 0, 0, page->width, page->height), Colour_ToARGB(colour, alpha), true);
    return true;
}

bool TPageEntry_DrawExt(TPageEntry* e, float xo, float yo, float x, float y, float xs, float ys, float angle,
                        uint32_t colour, float alpha) {
    TexturePage* page = EntryPage(e);
    if (!page) return false;
    FixTargetSize(e);
    // The entry's offset counts against the origin: offset 5, origin 8 and scale 2 put the left
    // edge at -6.
    const float left = (e->xOffset - xo) * xs, top = (e->yOffset - yo) * ys;
    const Corners c = Place(x, y, left, top, left + xs * e->targetWidth, top + ys * e->targetHeight, angle,
                            kRotateThreshold);
    WriteQuad(page, c, EntryTexels(page, e), Colour_ToARGB(colour, alpha), true);
    return true;
}

bool Texture_DrawPart(int32_t index, float left, float top, float width, float height, float x, float y, float xs,
                      float ys, float angle, uint32_t colour, float alpha) {
    TexturePage* page = Texture_GetPage(index);
    if (!page) return false;
    // The part has no origin and turns about its own top-left corner.
    const Corners c = Place(x, y, 0, 0, width * xs, height * ys, angle, kRotateThreshold);
    WriteQuad(page, c, PageTexels(page, left, top, left + width, top + height), Colour_ToARGB(colour, alpha), false);
    return true;
}

bool TPageEntry_DrawPart(TPageEntry* e, float left, float top, float width, float height, float x, float y,
                         float xs, float ys, float angle, uint32_t colour, float alpha) {
    TexturePage* page = EntryPage(e);
    if (!page) return false;
    EntryPart part;
    // An empty part counts as success with nothing drawn; false is kept for a missing page.
    if (!ClipEntryPart(e, left, top, width, height, x, y, xs, ys, angle, &part)) return true;
    const Corners c = Place(part.x, part.y, 0, 0, part.width * xs, part.height * ys, angle, kRotateThreshold);
    WriteQuad(page, c, EntryPartTexels(page, e, part), Colour_ToARGB(colour, alpha), true);
    return true;
}

bool Texture_DrawGeneral(int32_t index, float left, float top, float width, float height, float x, float y,
                         float xs, float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                         float alpha) {
    TexturePage* page = Texture_GetPage(index);
    if (!page) return false;
    // Truncated here but rounded in TPageEntry_DrawGeneral, so alpha 0.5 gives 127 for a page and
    // 128 for an entry.
    const uint8_t a = AlphaTruncated(alpha);
    // c1 to c4 belong to top-left, top-right, bottom-right and bottom-left.
    const uint32_t colours[4] = {Argb(c1, a), Argb(c2, a), Argb(c3, a), Argb(c4, a)};
    const Corners c = Place(x, y, 0, 0, width * xs, height * ys, angle, kGeneralRotateThreshold);
    WriteQuad(page, c, PageTexels(page, left, top, left + width, top + height), colours, false);
    return true;
}

bool TPageEntry_DrawGeneral(TPageEntry* e, float left, float top, float width, float height, float x, float y,
                            float xs, float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                            float alpha) {
    TexturePage* page = EntryPage(e);
    if (!page) return false;
    EntryPart part;
    if (!ClipEntryPart(e, left, top, width, height, x, y, xs, ys, angle, &part)) return true;
    const uint8_t a = AlphaRounded(alpha);
    const uint32_t colours[4] = {Argb(c1, a), Argb(c2, a), Argb(c3, a), Argb(c4, a)};
    const Corners c = Place(part.x, part.y, 0, 0, part.width * xs, part.height * ys, angle, kGeneralRotateThreshold);
    WriteQuad(page, c, EntryPartTexels(page, e, part), colours, true);
    return true;
}

bool Texture_DrawTiled(int32_t index, float xo, float yo, float x, float y, float xs, float ys, bool hTiled,
                       bool vTiled, float left, float top, float width, float height, uint32_t colour, float alpha) {
    TexturePage* page = Texture_GetPage(index);
    if (!page) return false;
    // Tiles advance by whole pixels while each quad keeps its fractional size: width 10 at scale
    // 1.25 steps by 12 and draws 12.5.
    const double a = std::trunc(double(page->width) * xs), b = std::trunc(double(page->height) * ys);
    // A step of 0 would keep the loops below from advancing.
    if (a <= 0 || b <= 0) return false;
    const uint32_t argb = Argb(colour, AlphaRounded(alpha));
    const float w = page->width * xs, h = page->height * ys;
    // The image may fill only part of its texture: 100 pixels on a texture 128 wide end at about
    // 0.78.
    const float u1 = page->width * page->texelWidth, v1 = page->height * page->texelHeight;
    // An axis that is not tiled starts at the rounded position and leaves its loop after one pass.
    double tx = hTiled ? FirstTile(x, a, left) : std::nearbyint(double(x));
    while (double(left) + width > tx) {
        double ty = vTiled ? FirstTile(y, b, top) : std::nearbyint(double(y));
        while (ty < double(top) + height) {
            // One fan per tile: fans never share a draw.
            auto* v = static_cast<BatchVertex*>(batch_alloc(6, page->texture, 24, 4));
            // Without vertices this tile is skipped, and the loops go on.
            if (v) {
                const float qx = float(tx) - xs * xo, qy = float(ty) - ys * yo, z = Graphics_GetDepth();
                v[0] = BatchVertex{qx, qy, z, argb, 0, 0};
                v[1] = BatchVertex{qx + w, qy, z, argb, u1, 0};
                v[2] = BatchVertex{qx + w, qy + h, z, argb, u1, v1};
                v[3] = BatchVertex{qx, qy + h, z, argb, 0, v1};
            }
            if (!vTiled) break;
            ty += b;
        }
        if (!hTiled) break;
        tx += a;
    }
    return true;
}

bool TPageEntry_DrawTiled(TPageEntry* e, float xo, float yo, float x, float y, float xs, float ys, bool hTiled,
                          bool vTiled, float, float, float, float, uint32_t colour, float alpha) {
    // Also turns away negative scales.
    if (xs < 0.0001f || ys < 0.0001f) return false;
    TexturePage* page = EntryPage(e);
    if (!page) return false;
    // One unrotated quad serves these cases; past this point at least one axis is tiled.
    if ((Game_IsNewFormat() && Camera_ActiveIsPerspective()) || (!hTiled && !vTiled))
        return TPageEntry_DrawExt(e, xo, yo, x, y, xs, ys, 0, colour, alpha);
    int32_t left, top, right, bottom;
    View_GetVisibleRect(&left, &top, &right, &bottom);
    // Tiles step by the bounding size, while the quads below have the target size, so the image's
    // margins remain as gaps.
    const double tw = double(e->boundingWidth) * xs, th = double(e->boundingHeight) * ys;
    // An image without a size has no tiles.
    if (tw <= 0 || th <= 0) return false;
    double startX = x, startY = y;
    int64_t columns = 1, rows = 1;
    if (hTiled) {
        // The remainder keeps the sign of x - left, so the start lies up to two tiles before the
        // left edge, which the 2 added to the column count makes up for. With left 0, right 100, x
        // 70 and tw 32 it is -26, and 6 columns reach 166.
        startX = left + std::fmod(double(x) - left, tw) - tw;
        columns = int64_t(((double(right) - left) + tw - 1) / tw + 2);
    }
    if (vTiled) {
        startY = top + std::fmod(double(y) - top, th) - th;
        rows = int64_t(((double(bottom) - top) + th - 1) / th + 2);
    }
    if (columns <= 0 || rows <= 0) return true;
    // Six vertices a tile, counted in 64 bits so that the limit below can be tested.
    const int64_t total = columns * rows * 6;
    if (total > INT32_MAX) return false;
    const uint32_t argb = Colour_ToARGB(colour, alpha);
    const Texels t = EntryTexels(page, e);
    const float qw = float(e->targetWidth) * xs, qh = float(e->targetHeight) * ys, z = Graphics_GetDepth();
    const bool ids = Shader_GetCornerIds();
    // Ids here count from bottom-left through top-left and top-right to bottom-right, unlike in
    // WriteQuad.
    auto corner = [&](int id) { return ids ? WithCornerId(argb, id) : argb; };
    int64_t remaining = total, quad = 0;
    while (remaining > 0) {
        int32_t n = int32_t(std::min<int64_t>(remaining, batch_max_vertices()));
        // Cuts the piece to whole tiles, so none is split between two allocations: 1000 vertices
        // become 996.
        if (n > 6) n -= n % 6;
        auto* v = static_cast<BatchVertex*>(batch_alloc(4, page->texture, 24, n));
        for (int32_t i = 0; i + 6 <= n; i += 6, ++quad) {
            // The tile number runs on across allocations. With 6 columns, tile 8 is row 1, column
            // 2.
            const int64_t j = quad / columns, k = quad % columns;
            // Worked out from the start in double for each tile, so rounding does not add up along
            // a row.
            const float qx = float(startX + e->xOffset * double(xs) + double(k) * tw);
            const float qy = float(startY + e->yOffset * double(ys) + double(j) * th);
            if (!v) continue;
            // Bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.
            v[i] = BatchVertex{qx, qy + qh, z, corner(0), t.u0, t.v1};
            v[i + 1] = BatchVertex{qx, qy, z, corner(1), t.u0, t.v0};
            v[i + 2] = BatchVertex{qx + qw, qy, z, corner(2), t.u1, t.v0};
            v[i + 3] = v[i + 2];
            v[i + 4] = BatchVertex{qx + qw, qy + qh, z, corner(3), t.u1, t.v1};
            v[i + 5] = v[i];
        }
        remaining -= n;
    }
    return true;
}

bool TPageEntry_DrawPos(TPageEntry* e, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                        uint32_t colour, float alpha) {
    TexturePage* page = EntryPage(e);
    if (!page) return false;
    // The caller's four points are used as they are, clockwise from top-left; the entry's offset
    // and target size play no part.
    const Corners c{{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    WriteQuad(page, c, EntryTexels(page, e), Colour_ToARGB(colour, alpha), true);
    return true;
}
