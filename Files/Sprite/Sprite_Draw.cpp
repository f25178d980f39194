// Putting a sprite's frame on the screen: plain, transformed, stretched, a part, four free
// corners and tiled. Bitmap frames go through the texture-page quads; sprites wholly outside the
// culling rectangle are skipped by their bounding radius. Vector frames draw their shapes and
// skeleton sprites their posed skeleton.
#include <algorithm>
#include <cmath>

#include "Files/Base/Console.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Cull.h"
#include "Files/Sprite/Sprite_Skeleton.h"

namespace {

// Pi is the value single precision holds, not the closer double one, so Radians(180) comes out as
// exactly the float pi.
constexpr double kDegreesToRadians = 3.1415927410125732 / 180.0;

// The product is formed in double and rounded to float once, at the end; 90 degrees gives about
// 1.5707964.
float Radians(float degrees) { return float(double(degrees) * kDegreesToRadians); }

// The texture of a frame of a sprite made at run time (-1 where it has none).
int32_t FrameTexture(const CSprite& sprite, int32_t frame) {
    // Only the upper end is tested, so the frame must already have gone through WrapFrame; a
    // sprite with fewer textures than frames gives -1 for the rest.
    return frame < sprite.textureCount ? sprite.textures[frame] : -1;
}

}  // namespace

// Called when a texture-page or texture draw returns false. A null name is printed as an empty
// string, because passing null to %s is undefined.
void CSprite::ReportDrawFailure() const {
    Console_Main().Output("Error attempting to draw sprite %s\n", name ? name : "");
}

void CSprite::Draw(int32_t frame, float x, float y) {
    if (!HasFrames()) return;
    // The circle is centred on x, y, the point where the origin lands. With radius 46 and a
    // culling rectangle starting at 0, a sprite at x = -50 is skipped, since 50 is more than 46.
    // Skeleton sprites are never culled here.
    if (kind != kSpriteSkeleton && Sprite_CullRejects(x, y, radius, false)) return;
    if (kind == kSpriteVector) {
        DrawVector(frame, float(xorigin), float(yorigin), x, y, 1, 1, 0, 0xFFFFFFFFu, 1);
        return;
    }
    if (kind == kSpriteSkeleton) {
        if (skeleton) skeleton->Draw(frame, x, y, 1, 1, 0, 0xFFFFFFFFu, 1);
        return;
    }
    if (kind != kSpriteBitmap) return;
    // Wrapping comes before either array is indexed, so a frame of -1 draws the last one and a
    // frame equal to the count draws the first.
    const int32_t f = WrapFrame(frame);
    // The plain draw calls take no origin, so it is subtracted here; DrawExt hands it on as
    // arguments instead.
    const bool drawn = entries ? TPageEntry_Draw(entries[f], x - float(xorigin), y - float(yorigin))
                               : Texture_Draw(FrameTexture(*this, f), x - float(xorigin), y - float(yorigin));
    if (!drawn) ReportDrawFailure();
}

void CSprite::DrawExt(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                      float alpha) {
    if (!HasFrames()) return;
    // The larger scaled radius is used, without its sign, so that mirrored sprites keep a positive
    // circle: radius 10 with scales -3 and 2 gives 30.
    const double m = std::max(std::fabs(double(radius) * xscale), std::fabs(double(radius) * yscale));
    if (kind != kSpriteSkeleton && Sprite_CullRejects(x, y, m, true)) return;
    if (kind == kSpriteVector) {
        DrawVector(frame, float(xorigin), float(yorigin), x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (kind == kSpriteSkeleton) {
        if (skeleton) skeleton->Draw(frame, x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (kind != kSpriteBitmap) return;
    const int32_t f = WrapFrame(frame);
    // Only the bitmap calls take radians; the vector and skeleton branches above pass the angle on
    // in degrees.
    const float a = Radians(angle);
    const bool drawn =
        entries ? TPageEntry_DrawExt(entries[f], float(xorigin), float(yorigin), x, y, xscale, yscale, a, colour, alpha)
                : Texture_DrawExt(FrameTexture(*this, f), float(xorigin), float(yorigin), x, y, xscale, yscale, a,
                                  colour, alpha);
    if (!drawn) ReportDrawFailure();
}

void CSprite::DrawStretched(int32_t frame, float x, float y, float w, float h, uint32_t colour, float alpha) {
    // The sprite's own size is tested as well because it is the divisor below. A zero or negative
    // target size draws nothing, so stretching cannot mirror.
    if (!HasFrames() || w <= 0 || h <= 0 || width <= 0 || height <= 0) return;
    // A sprite 64 wide stretched to 160 gets an xscale of 2.5.
    const float xscale = float(double(w) / double(width)), yscale = float(double(h) / double(height));
    // The origin is passed as 0, 0 here and in the bitmap calls, so x, y is where the frame's top
    // left corner goes. Skeleton sprites draw nothing.
    if (kind == kSpriteVector) {
        DrawVector(frame, 0, 0, x, y, xscale, yscale, 0, colour, alpha);
        return;
    }
    if (kind != kSpriteBitmap) return;
    const int32_t f = WrapFrame(frame);
    const bool drawn = entries ? TPageEntry_DrawExt(entries[f], 0, 0, x, y, xscale, yscale, 0, colour, alpha)
                               : Texture_DrawExt(FrameTexture(*this, f), 0, 0, x, y, xscale, yscale, 0, colour, alpha);
    if (!drawn) ReportDrawFailure();
}

void CSprite::DrawPart(int32_t frame, float left, float top, float w, float h, float x, float y, float xscale,
                       float yscale, uint32_t colour, float alpha) {
    // Parts exist for bitmap frames only. The sprite's origin plays no role: x, y goes to the draw
    // call as given, and no culling is done.
    if (!HasFrames() || kind != kSpriteBitmap) return;
    const int32_t f = WrapFrame(frame);
    const bool drawn = entries ? TPageEntry_DrawPart(entries[f], left, top, w, h, x, y, xscale, yscale, 0, colour, alpha)
                               : Texture_DrawPart(FrameTexture(*this, f), left, top, w, h, x, y, xscale,
                                                  yscale, 0, colour, alpha);
    if (!drawn) ReportDrawFailure();
}

void CSprite::DrawGeneral(int32_t frame, float left, float top, float w, float h, float x, float y, float xscale,
                          float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    if (!HasFrames() || kind != kSpriteBitmap) return;
    const float a = Radians(angle);
    // A circle around the rotated centre of the part; its radius keeps the sign of the larger scale.
    const double c = std::cos(double(a)), s = std::sin(double(a)), k = std::max(xscale, yscale);
    // With w = h = 100, scale 1 and angle 0 the centre is x + 50, y + 50 and the radius about
    // 70.7; at 90 degrees the centre moves to x + 50, y - 50, as y grows downwards.
    const double cx = x + (w * c * 0.5 + h * s * 0.5) * k;
    const double cy = y - (s * w * 0.5 - c * h * 0.5) * k;
    const double r = std::sqrt(double(w) * w + double(h) * h) * k * 0.5;
    if (Sprite_CullRejects(cx, cy, r, false)) return;
    const int32_t f = WrapFrame(frame);
    const bool drawn = entries ? TPageEntry_DrawGeneral(entries[f], left, top, w, h, x, y, xscale, yscale, a, c1, c2,
                                                        c3, c4, alpha)
                               : Texture_DrawGeneral(FrameTexture(*this, f), left, top, w, h, x, y, xscale,
                                                     yscale, a, c1, c2, c3, c4, alpha);
    if (!drawn) ReportDrawFailure();
}

void CSprite::DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      uint32_t colour, float alpha) {
    // There is no texture fallback for free corners, so a sprite without frame entries draws
    // nothing and reports nothing.
    if (!HasFrames() || kind != kSpriteBitmap || !entries) return;
    if (!TPageEntry_DrawPos(entries[WrapFrame(frame)], x1, y1, x2, y2, x3, y3, x4, y4, colour, alpha))
        ReportDrawFailure();
}

void CSprite::DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool hTiled, bool vTiled,
                        float left, float top, float w, float h, uint32_t colour, float alpha) {
    if (!HasFrames()) return;
    if (kind == kSpriteVector) {
        DrawTiledVector(frame, x, y, xscale, yscale, hTiled, vTiled, left, top, w, h, colour, alpha);
        return;
    }
    if (kind != kSpriteBitmap) return;
    // No culling is done for tiling, since repeats may be in view when the copy at x, y is not.
    const int32_t f = WrapFrame(frame);
    const bool drawn = entries ? TPageEntry_DrawTiled(entries[f], float(xorigin), float(yorigin), x, y, xscale, yscale,
                                                      hTiled, vTiled, left, top, w, h, colour, alpha)
                               : Texture_DrawTiled(FrameTexture(*this, f), float(xorigin), float(yorigin),
                                                   x, y, xscale, yscale, hTiled, vTiled, left, top, w, h, colour, alpha);
    if (!drawn) ReportDrawFailure();
}
