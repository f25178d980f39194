// Drawing one line of a font: glyph quads straight into the vertex batch, four-colour glyphs as
// parts of the font's image, and sprite fonts as sprite subimages.
#include <cmath>

#include "Files/Font/Font_Class.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

// In degrees; smaller angles take the unrotated path in DrawTransformed.
constexpr float kUnrotated = 0.001f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr char16_t kSpace = 32;

// The page the glyphs are cut from and where the font's image lies on it.
struct GlyphSource {
    TexturePage* page = nullptr;
    bool hasEntry = false;
    float ex = 0.0f, ey = 0.0f;
};

// A page entry takes precedence over the font's own texture. The page stays null when the font has
// neither, and callers must test for that before WriteGlyph, which dereferences it.
GlyphSource SourceOf(const CFontQV& font) {
    GlyphSource s;
    if (font.page) {
        s.page = Texture_GetPage(font.page->page);
        s.hasEntry = true;
        s.ex = float(font.page->x);
        s.ey = float(font.page->y);
    } else if (font.texture >= 0) {
        s.page = Texture_GetPage(font.texture);
    }
    return s;
}

// The corner number in the lowest bits of blue (bit 0) and red (bit 1).
uint32_t WithCornerId(uint32_t colour, int corner) {
    // Both marker bits are cleared first, so the colour's own low bits cannot pass for a corner
    // number. White 0xFFFFFFFF becomes 0xFFFEFFFE for corner 0 and 0xFFFFFFFE for corner 2.
    return (colour & ~0x00010001u) | ((corner & 1) ? 0x1u : 0u) | ((corner & 2) ? 0x10000u : 0u);
}

// Corners in the order top-left, top-right, bottom-right, bottom-left; false when the batch has
// no room.
bool WriteGlyph(const GlyphSource& s, const FontGlyph& g, float inset, const float x[4], const float y[4],
                uint32_t argb) {
    const float tw = s.page->texelWidth, th = s.page->texelHeight;
    float u0, v0, u1, v1;
    // Glyph positions are relative to the entry, so its place on the page is added. The inset
    // widens the cut on every side: x 10, width 8 and inset 0.5 sample texels 9.5 to 18.5 of the
    // entry. The font's own texture is cut without it.
    if (s.hasEntry) {
        u0 = (s.ex + float(g.x) - inset) * tw;
        u1 = (s.ex + float(g.x) + float(g.width) + inset) * tw;
        v0 = (s.ey + float(g.y) - inset) * th;
        v1 = (s.ey + float(g.y) + float(g.height) + inset) * th;
    } else {
        u0 = float(g.x) * tw;
        u1 = float(g.x + g.width) * tw;
        v0 = float(g.y) * th;
        v1 = float(g.y + g.height) * th;
    }
    // Paired index by index with the corner order of x and y: u changes between left and right, w
    // between top and bottom.
    const float u[4] = {u0, u1, u1, u0}, w[4] = {v0, v0, v1, v1};
    const float z = Graphics_GetDepth();
    const bool ids = Shader_GetCornerIds();
    BatchVertex corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = BatchVertex{x[k], y[k], z, ids ? WithCornerId(argb, k) : argb, u[k], w[k]};
    return batch_add_quad(s.page->texture, corners);
}

CSprite* SpriteOf(const CFontQV& font) { return font.sprite >= 0 ? sprite_get(font.sprite) : nullptr; }

// The glyph's corner colours at pen distance t on a line of the given total width.
void Corners(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float t, float advance, float total,
             uint32_t out[4]) {
    // Colours run from c1 to c2 along the top and from c4 to c3 along the bottom. A glyph at
    // distance 10 with advance 10 on a line of 40 gets the fractions 0.25 and 0.5. A total of zero
    // uses 0 for both, which avoids the division.
    const float left = total != 0.0f ? t / total : 0.0f, right = total != 0.0f ? (t + advance) / total : 0.0f;
    out[0] = Colour_Merge(c1, c2, left);
    out[1] = Colour_Merge(c1, c2, right);
    out[2] = Colour_Merge(c4, c3, right);
    out[3] = Colour_Merge(c4, c3, left);
}

}  // namespace

// Sprite fonts draw one subimage per character; all others write quads straight into the batch.
// Both walk the pen by the scaled advance, and a character without any glyph is skipped without
// moving it.
void CFontQV::Draw(float x, float y, const char16_t* line, uint32_t colour, float alpha) {
    if (!line) return;
    if (sprite >= 0) {
        CSprite* s = SpriteOf(*this);
        if (!s) return;
        float px = x;
        for (; *line; ++line) {
            const FontGlyph* g = FindGlyph(uint16_t(*line));
            if (!g) continue;
            // For sprite fonts width is the subimage number, not a size. A space only moves the
            // pen, since one appended by MakeFromSprite has no subimage made for it.
            if (*line != kSpace) s->DrawExt(g->width, px + float(g->xOffset) * scaleX, y, scaleX, scaleY, 0.0f, colour, alpha);
            px += float(g->advance) * scaleX;
        }
        return;
    }
    const GlyphSource source = SourceOf(*this);
    if (!source.page) return;
    const uint32_t argb = Colour_ToARGB(colour, alpha);
    const float i = texelInset;
    float px = x;
    for (; *line; ++line) {
        const FontGlyph* g = FindGlyph(uint16_t(*line));
        if (!g) continue;
        // The quad grows by the inset on each side to match the wider cut made in WriteGlyph, so
        // the glyph itself keeps its place.
        const float left = px + float(g->xOffset) * scaleX - i, top = y - i;
        const float right = px + float(g->xOffset) * scaleX + float(g->width) * scaleX + i;
        const float bottom = y + float(g->height) * scaleY + i;
        const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
        // A full batch ends the line here; the characters already written stay in it.
        if (!WriteGlyph(source, *g, i, xs, ys, argb)) return;
        px += float(g->advance) * scaleX;
    }
}

// The given scales replace the font's own scaleX and scaleY and are not multiplied with them. Both
// the glyphs and the pen steps follow the angle.
void CFontQV::DrawTransformed(float x, float y, const char16_t* line, float xscale, float yscale, float angle,
                              uint32_t colour, float alpha) {
    if (!line) return;
    const float theta = angle * kDegreesToRadians;
    const float c = std::cos(theta), s = std::sin(theta);
    if (sprite >= 0) {
        CSprite* sp = SpriteOf(*this);
        if (!sp) return;
        float px = x, py = y;
        for (; *line; ++line) {
            const FontGlyph* g = FindGlyph(uint16_t(*line));
            if (!g) continue;
            if (*line != kSpace)
                sp->DrawExt(g->width, px + c * float(g->xOffset) * xscale, py - s * float(g->xOffset) * xscale, xscale,
                            yscale, angle, colour, alpha);
            px += c * float(g->advance) * xscale;
            // Subtracted because y grows downwards on screen: at 90 degrees an advance of 10
            // leaves px alone and lowers py by 10, so the text runs upwards.
            py -= s * float(g->advance) * xscale;
        }
        return;
    }
    if (std::fabs(angle) < kUnrotated) {
        // Draw reads its scales from the members, so they are swapped for the call and put back
        // afterwards. Its early returns still come back here, which keeps the font's own scales
        // intact.
        const float keepX = scaleX, keepY = scaleY;
        scaleX = xscale;
        scaleY = yscale;
        Draw(x, y, line, colour, alpha);
        scaleX = keepX;
        scaleY = keepY;
        return;
    }
    const GlyphSource source = SourceOf(*this);
    if (!source.page) return;
    const uint32_t argb = Colour_ToARGB(colour, alpha);
    const float i = texelInset;
    const float a = xscale * c, b = xscale * s;
    float px = x, py = y;
    for (; *line; ++line) {
        const FontGlyph* g = FindGlyph(uint16_t(*line));
        if (!g) continue;
        const float ox = px + a * float(g->xOffset), oy = py - b * float(g->xOffset);
        // (rx, ry) is the glyph's width turned by the angle and (dx, dy) its height. For an 8 by
        // 12 glyph at scale 1 and 90 degrees they are (0, -8) and (12, 0).
        const float rx = float(g->width) * xscale * c, ry = -float(g->width) * xscale * s;
        const float dx = float(g->height) * yscale * s, dy = float(g->height) * yscale * c;
        const float xs[4] = {ox - i, ox + rx - i, ox + rx + dx + i, ox + dx + i};
        const float ys[4] = {oy - i, oy + ry - i, oy + ry + dy + i, oy + dy + i};
        if (!WriteGlyph(source, *g, i, xs, ys, argb)) return;
        px += a * float(g->advance);
        py -= b * float(g->advance);
    }
}

void CFontQV::DrawLine(float x, float y, const char16_t* line, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                       float alpha) {
    // Sprite glyphs move by their scaled advance; glyphs of an entry are drawn at the font's
    // scales and those of the own texture unscaled, both with unscaled advances.
    const bool spriteFont = sprite >= 0;
    // pen scales offsets and advances apart from the glyph's own size, which lets one routine
    // serve both kinds of spacing.
    const float pen = spriteFont ? scaleX : 1.0f;
    const float xs = spriteFont || page ? scaleX : 1.0f, ys = spriteFont || page ? scaleY : 1.0f;
    DrawColouredLine(x, y, line, pen, xs, ys, 0.0f, c1, c2, c3, c4, alpha);
}

void CFontQV::DrawLineTransformed(float x, float y, const char16_t* line, float xscale, float yscale, float angle,
                                  uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    // Here the advances take the same xscale as the glyphs, so the spacing grows with the text
    // whatever kind of font it is.
    DrawColouredLine(x, y, line, xscale, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

// Shared by the plain and the transformed four-colour calls. Each glyph gets its own four corner
// colours from its share of the line, then goes out as a sprite subimage, a part of the page entry
// or a part of the font's own texture.
void CFontQV::DrawColouredLine(float x, float y, const char16_t* line, float pen, float xscale, float yscale,
                               float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    if (!line) return;
    CSprite* sp = SpriteOf(*this);
    // A sprite font whose sprite is gone draws nothing. The page test below it applies only to the
    // other fonts, as a sprite font needs no page.
    if (sprite >= 0 && !sp) return;
    const GlyphSource source = SourceOf(*this);
    if (sprite < 0 && !source.page) return;
    const float theta = angle * kDegreesToRadians;
    const float c = std::cos(theta), s = std::sin(theta);
    // t adds up unscaled advances, so the width it is divided by has to be in the same unscaled
    // units for the colours to end at the line's right edge.
    const float total = float(TextWidth(line));
    float t = 0.0f, px = x, py = y;
    for (; *line; ++line) {
        const FontGlyph* g = FindGlyph(uint16_t(*line));
        if (!g) continue;
        uint32_t colours[4];
        Corners(c1, c2, c3, c4, t, float(g->advance), total, colours);
        const float gx = px + c * float(g->xOffset) * pen, gy = py - s * float(g->xOffset) * pen;
        if (sp) {
            if (*line != kSpace)
                sp->DrawGeneral(g->width, 0.0f, 0.0f, float(sp->width), float(sp->height), gx, gy, xscale, yscale,
                                angle, colours[0], colours[1], colours[2], colours[3], alpha);
        } else if (page) {
            // The page and texture calls are given the angle in radians, while DrawGeneral on the
            // sprite takes degrees; the two must not be mixed up.
            TPageEntry_DrawGeneral(page, float(g->x), float(g->y), float(g->width), float(g->height), gx, gy, xscale,
                                   yscale, theta, colours[0], colours[1], colours[2], colours[3], alpha);
        } else {
            Texture_DrawGeneral(texture, float(g->x), float(g->y), float(g->width), float(g->height), gx, gy, xscale,
                                yscale, theta, colours[0], colours[1], colours[2], colours[3], alpha);
        }
        // t places the glyph in the colour gradient and px, py place it on screen. They are kept
        // apart because pen and the angle affect only the position.
        t += float(g->advance);
        px += c * float(g->advance) * pen;
        py -= s * float(g->advance) * pen;
    }
}
