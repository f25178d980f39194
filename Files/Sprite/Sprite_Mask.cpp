// Collision masks (one byte per frame pixel) and the precise tests: sprite against sprite, and a
// sprite against a point, a rectangle, an ellipse and a line, each after the caller's box test.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Platform/Double.h"
#include "Platform/MemoryManager.h"

namespace {

// Pi is rounded to float before it is widened, so it is about 8.7e-8 too large. At 180 degrees the
// sine is therefore near 1e-7 instead of practically zero, which can tip a coordinate lying
// exactly on a pixel edge.
constexpr double kPi = double(3.1415927f);
// In degrees. The point and rectangle scans treat smaller angles as none, while CollideSprite asks
// for exactly 0.
constexpr float kUnrotated = 0.0001f;

// Makes one block for the records and one more for each mask's bytes, so release has to go through
// FreeMasks, which undoes both levels. A size of zero or less leaves bytes null, and MaskByte then
// reads as clear.
SpriteMask* AllocMasks(int32_t count, int32_t bytes) {
    auto* masks = static_cast<SpriteMask*>(
        MemoryManager_Alloc(uint32_t(count) * uint32_t(sizeof(SpriteMask)), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < count; ++i) {
        masks[i].size = bytes;
        masks[i].bytes = bytes > 0 ? static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(bytes), __FILE__, __LINE__, true))
                                   : nullptr;
    }
    return masks;
}

// Frame f uses mask f modulo the mask count.
int32_t MaskIndex(int32_t frame, int32_t count) {
    // Guards the modulo against a zero divisor; the callers here test the count before they index
    // with the result.
    if (count <= 0) return frame;
    int32_t m = frame % count;
    // The remainder takes the sign of the frame: frame -1 of 4 masks gives -1, which becomes 3,
    // the last mask.
    if (m < 0) m += count;
    return m;
}

// A room point in a placed sprite's frame: u = ((X - x) c + (Y - y) s) / sx + xo and
// v = ((Y - y) c - (X - x) s) / sy + yo, with a = -angle in radians.
struct Mapping {
    double c, s;
    double rx, ry;  // 1 / scale
    double x, y, xo, yo;

    // CollideSprite asks for reciprocals rounded to float, the other tests for full doubles. For a
    // scale of 3 that is 0.33333334 against 0.33333333, enough to move a point on a pixel edge
    // into the neighbouring pixel, so the flag is part of each test's result.
    Mapping(const SpritePlacement& p, const CSprite& sprite, bool reciprocalAsFloat) {
        // Negated because the mapping undoes the placement's rotation. At 90 degrees c is about 0
        // and s about -1, so a room point with Y - y = -10 lands 10 columns to the right of the
        // origin.
        const double a = -double(p.angle) * kPi / 180.0;
        c = std::cos(a);
        s = std::sin(a);
        if (reciprocalAsFloat) {
            rx = double(float(1.0 / double(p.xscale)));
            ry = double(float(1.0 / double(p.yscale)));
        } else {
            rx = 1.0 / double(p.xscale);
            ry = 1.0 / double(p.yscale);
        }
        x = p.x;
        y = p.y;
        xo = sprite.xorigin;
        yo = sprite.yorigin;
    }
    // Undoes the placement backwards: move to the position, rotate, unscale, and add the origin
    // last, since the origin is in unscaled frame pixels.
    double U(double X, double Y) const { return ((X - x) * c + (Y - y) * s) * rx + xo; }
    double V(double X, double Y) const { return ((Y - y) * c - (X - x) * s) * ry + yo; }
};

// Integer pixel coordinates from a mapped value; values no frame could hold fall outside.
int64_t Truncated(double v) { return Double_ToInt64(v); }
// Flooring keeps points just outside the left or top edge outside: -0.5 becomes -1, where
// Truncated would give 0 and count it as the first column.
int64_t Floored(double v) { return Double_ToInt64(std::floor(v)); }

// Has to pass before MaskByte is trusted to mean this pixel: u equal to width on row 0 would
// otherwise index the first pixel of row 1.
bool Inside(const CSprite& s, int64_t u, int64_t v) { return u >= 0 && u < s.width && v >= 0 && v < s.height; }

// Reads 0 for a mask without bytes or an index past its size, so a mask smaller than the frame
// counts as clear beyond its end.
uint8_t MaskByte(const SpriteMask& m, const CSprite& s, int64_t u, int64_t v) {
    const int64_t at = v * s.width + u;
    return (m.bytes && at >= 0 && at < m.size) ? m.bytes[at] : 0;
}

}  // namespace

// Resets to the unbuilt state and may be called repeatedly. The count is cleared last because it
// says how many byte blocks there are to free. packedMasks is left alone, so UnpackMasks can
// expand it again later.
void CSprite::FreeMasks() {
    if (masksBuilt || masks) {
        for (int32_t i = 0; i < maskCount; ++i) MemoryManager_Free(masks[i].bytes);
        MemoryManager_Free(masks);
    }
    masks = nullptr;
    maskCount = 0;
    masksBuilt = false;
}

// Expands the one-bit masks on demand; each collision test calls it first, before looking at
// masksBuilt. It does nothing once masks exist, so masks built from images or runs take precedence
// over the packed ones.
void CSprite::UnpackMasks() {
    if (masksBuilt || !packedMasks || packedMaskCount <= 0) return;
    // Rows are padded to whole bytes: a width of 10 takes 2 bytes and leaves the last 6 bits
    // unused.
    const int32_t rowBytes = (width + 7) / 8;
    const int32_t bytes = width * height;
    masks = AllocMasks(packedMaskCount, bytes);
    maskCount = packedMaskCount;
    const uint8_t* p = packedMasks;
    for (int32_t m = 0; m < packedMaskCount; ++m) {
        uint8_t* out = masks[m].bytes;
        // The read pointer moves on by a row at a time and runs straight from one mask into the
        // next, so it must not be reset per mask. The leftmost pixel is the highest bit: column 10
        // is bit 5 of the row's second byte.
        for (int32_t row = 0; row < height; ++row, p += rowBytes)
            for (int32_t column = 0; column < width; ++column)
                out[size_t(row) * size_t(width) + size_t(column)] = (p[column >> 3] >> (7 - (column & 7))) & 1u;
    }
    masksBuilt = true;
}

// Fills one mask either from the bitmap's alpha (kind 0) or as a shape inside bbox, then adds the
// solid pixels of the other mask. bbox must be final before a shape is asked for.
void CSprite::BuildMask(const SpriteMask* other, SpriteMask* mask, const CBitmap32* bitmap, int32_t kindOfMask,
                        int32_t tolerance) {
    if (!mask || !mask->bytes) return;
    // Multiplied in 64 bits and capped by the mask's own size, so the writes below stay inside its
    // block.
    const int64_t pixels = std::min<int64_t>(int64_t(width) * height, mask->size);
    // Alpha stays in the top byte for the comparison, so alpha 1 counts as 16777216 and passes any
    // tolerance from 0 to 255; only fully transparent pixels are then clear.
    if (kindOfMask == 0) {
        const uint32_t* source = bitmap && bitmap->IsValid() ? bitmap->GetPixels() : nullptr;
        // Pixels beyond the bitmap's buffer are written as 0, and a missing or invalid bitmap
        // gives an entirely clear mask.
        const int64_t available = source ? std::min<int64_t>(pixels, int64_t(bitmap->GetWidth()) * bitmap->GetHeight()) : 0;
        // The alpha bits are compared with the tolerance unshifted, as the stored masks were made.
        for (int64_t i = 0; i < pixels; ++i)
            mask->bytes[i] = (i < available && (source[i] & 0xFF000000u) > uint32_t(tolerance)) ? 1 : 0;
    } else {
        // The loops below visit just the part of bbox inside the frame, so everything else has to
        // be cleared here.
        memset(mask->bytes, 0, size_t(mask->size));
        const int32_t l = bbox[0], t = bbox[1], r = bbox[2], b = bbox[3];
        const int32_t cx = int32_t((int64_t(l) + r) / 2), cy = int32_t((int64_t(t) + b) / 2);
        // The extra half pixel lets the shape reach the inclusive edges. For columns 0 to 10 the
        // centre is 5 and the radius 5.5, so column 0 is at -0.91 and passes the strict test; with
        // radius 5 it would be at -1 and fail.
        const double rx = double(cx) - l + 0.5, ry = double(cy) - t + 0.5;
        for (int32_t v = std::max(t, 0); v <= std::min(b, height - 1); ++v)
            for (int32_t u = std::max(l, 0); u <= std::min(r, width - 1); ++u) {
                bool solid = false;
                if (kindOfMask == 1) {
                    solid = true;
                } else if ((kindOfMask == 2 || kindOfMask == 3) && rx > 0 && ry > 0) {
                    const double du = (u - cx) / rx, dv = (v - cy) / ry;
                    // Ellipse against diamond: with both radii 5.5 and a pixel 3 left of and 3
                    // above the centre, each ratio is -0.545. The squares sum to 0.60, inside the
                    // ellipse, and the magnitudes to 1.09, outside the diamond.
                    solid = kindOfMask == 2 ? du * du + dv * dv < 1.0 : std::fabs(du) + std::fabs(dv) < 1.0;
                }
                mask->bytes[size_t(v) * size_t(width) + size_t(u)] = solid ? 1 : 0;
            }
    }
    // Merging only adds solid pixels and never clears one already set.
    if (other && other->bytes) {
        const int32_t n = std::min(other->size, mask->size);
        for (int32_t i = 0; i < n; ++i)
            if (other->bytes[i] == 1) mask->bytes[i] = 1;
    }
}

// Derives one mask per frame straight from alpha, without touching bbox. The old masks go before
// the conditions are checked, so a sprite that fails one is left unbuilt.
void CSprite::BuildMasksFromImages() {
    FreeMasks();
    if (!precise || !transparent || kind != kSpriteBitmap || !HasFrames() || (entries && !ownsEntries)) return;
    // Checked in 64 bits because the next statement multiplies the same two numbers as 32-bit
    // integers.
    if (int64_t(width) * height <= 0 || int64_t(width) * height > INT32_MAX) return;
    masks = AllocMasks(frameCount, width * height);
    maskCount = frameCount;
    for (int32_t f = 0; f < frameCount; ++f) {
        const CBitmap32* b = f < bitmapCount ? bitmaps[f] : nullptr;
        const uint32_t* pixels = b && b->IsValid() ? b->GetPixels() : nullptr;
        const int64_t available = pixels ? std::min<int64_t>(masks[f].size, int64_t(b->GetWidth()) * b->GetHeight()) : 0;
        // Any nonzero alpha makes the pixel at least 0x01000000, whatever its colour, so one
        // comparison replaces a mask and test.
        for (int64_t i = 0; i < available; ++i) masks[f].bytes[i] = pixels[i] > 0x00FFFFFFu ? 1 : 0;
    }
    masksBuilt = true;
}

// Sets bbox by mode (0 from the pixels, 1 the whole frame, 2 the given rectangle, otherwise
// unchanged) and then rebuilds all masks from it. Vector sprites return before anything is freed;
// the later refusals come after the old masks are gone.
void CSprite::CollisionMask(bool separate, int32_t mode, const int32_t rectangle[4], int32_t kindOfMask,
                            int32_t tolerance) {
    if (kind == kSpriteVector) return;
    FreeMasks();
    if (entries && !ownsEntries) return;
    if (!HasFrames() || int64_t(width) * height <= 0 || int64_t(width) * height > INT32_MAX) return;
    masks = AllocMasks(frameCount, width * height);
    maskCount = frameCount;
    auto bitmap = [&](int32_t f) -> const CBitmap32* {
        return f < bitmapCount && bitmaps[f] && bitmaps[f]->IsValid() ? bitmaps[f] : nullptr;
    };

    if (mode == 0) {
        // Starts inverted so that the first solid pixel sets all four edges. An edge still at
        // INT32_MAX afterwards means that no pixel was found.
        int32_t box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int32_t f = 0; f < frameCount; ++f) {
            const CBitmap32* b = bitmap(f);
            if (!b) continue;
            const int32_t w = std::min(width, b->GetWidth()), h = std::min(height, b->GetHeight());
            // Two boxes are gathered in one pass: box runs on over all frames and obeys the
            // tolerance, crop starts afresh for each frame and takes any nonzero alpha.
            int32_t crop[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (int32_t v = 0; v < h; ++v)
                for (int32_t u = 0; u < w; ++u) {
                    const uint32_t p = b->GetPixels()[size_t(v) * size_t(b->GetWidth()) + size_t(u)];
                    if ((p & 0xFF000000u) > uint32_t(tolerance)) {
                        box[0] = std::min(box[0], u);
                        box[1] = std::min(box[1], v);
                        box[2] = std::max(box[2], u);
                        box[3] = std::max(box[3], v);
                    }
                    if (p > 0x00FFFFFFu) {
                        crop[0] = std::min(crop[0], u);
                        crop[1] = std::min(crop[1], v);
                        crop[2] = std::max(crop[2], u);
                        crop[3] = std::max(crop[3], v);
                    }
                }
            // An own entry is cropped to the frame's visible pixels.
            TPageEntry* e = ownsEntries && entries && f < ownedEntryCount ? entries[f] : nullptr;
            if (!e) continue;
            // A frame with nothing visible cannot give a crop, so its entry gets a one-pixel
            // target at offset 0 and keeps its place on the page.
            if (crop[0] == INT32_MAX) {
                e->xOffset = e->yOffset = 0;
                e->targetWidth = e->targetHeight = 1;
            } else {
                e->x = int16_t(e->x + crop[0]);
                e->y = int16_t(e->y + crop[1]);
                e->xOffset = int16_t(crop[0]);
                e->yOffset = int16_t(crop[1]);
                // Crop edges are inclusive, hence the added 1: visible columns 3 to 12 give offset
                // 3 and width 10.
                e->width = e->targetWidth = int16_t(crop[2] - crop[0] + 1);
                e->height = e->targetHeight = int16_t(crop[3] - crop[1] + 1);
            }
        }
        // With no solid pixel in any frame the box collapses to the top left pixel instead of
        // keeping its inverted start values.
        if (box[0] == INT32_MAX) box[0] = box[1] = box[2] = box[3] = 0;
        std::copy(box, box + 4, bbox);
    } else if (mode == 1) {
        bbox[0] = 0;
        bbox[1] = 0;
        bbox[2] = width - 1;
        bbox[3] = height - 1;
    } else if (mode == 2) {
        // The corners are held inside the frame but not sorted. If left ends up above right, the
        // shape loops in BuildMask paint nothing.
        bbox[0] = std::clamp(rectangle[0], 0, std::max(width - 1, 0));
        bbox[1] = std::clamp(rectangle[1], 0, std::max(height - 1, 0));
        bbox[2] = std::clamp(rectangle[2], 0, std::max(width - 1, 0));
        bbox[3] = std::clamp(rectangle[3], 0, std::max(height - 1, 0));
    }

    for (int32_t f = 0; f < frameCount; ++f) {
        // Frame 0 has to be finished first, since without separate masks its pixels are merged
        // into those of each later frame.
        const SpriteMask* first = (!separate && f > 0) ? &masks[0] : nullptr;
        BuildMask(first, &masks[f], bitmap(f), kindOfMask, tolerance);
    }
    masksBuilt = true;
}

// Decodes run-length masks: the top bit of a byte is the pixel value and the low seven bits are
// the length less one. 0x85 is six solid pixels, 0x7F is 128 clear ones. Runs pass over row ends,
// because the mask is treated as one long line.
void CSprite::SetMasksFromRuns(const uint8_t* const* data, const int32_t* counts, int32_t n) {
    FreeMasks();
    if (!precise || n <= 0 || !data || !counts || int64_t(width) * height <= 0 || int64_t(width) * height > INT32_MAX)
        return;
    const int32_t bytes = width * height;
    masks = AllocMasks(n, bytes);
    maskCount = n;
    for (int32_t m = 0; m < n; ++m) {
        int32_t at = 0;
        for (int32_t k = 0; k < counts[m] && data[m] && at < bytes; ++k) {
            const uint8_t run = data[m][k];
            // The last run is cut at the end of the mask, so overlong data cannot write past it.
            const int32_t length = std::min<int32_t>((run & 0x7F) + 1, bytes - at);
            memset(masks[m].bytes + at, run >> 7, size_t(length));
            at += length;
        }
    }
    masksBuilt = true;
}

// Looks for one room pixel, inside both boxes, that is solid in both sprites. The caller must have
// filled the placement boxes in room pixels with inclusive edges. A sprite without masks counts as
// solid over its whole frame.
bool CSprite::CollideSprite(const SpritePlacement& a, CSprite* other, const SpritePlacement& b) {
    if (!other || !HasFrames() || !other->HasFrames()) return false;
    UnpackMasks();
    other->UnpackMasks();
    const SpriteMask* maskA = masksBuilt && maskCount > 0 ? &masks[MaskIndex(a.frame, maskCount)] : nullptr;
    const SpriteMask* maskB =
        other->masksBuilt && other->maskCount > 0 ? &other->masks[MaskIndex(b.frame, other->maskCount)] : nullptr;
    const Mapping ma(a, *this, true), mb(b, *other, true);
    // Unscaled and unrotated pairs can be mapped with whole numbers alone, which is cheaper and
    // free of rounding.
    const bool plain = ma.rx == 1.0 && ma.ry == 1.0 && mb.rx == 1.0 && mb.ry == 1.0 && a.angle == 0.0f && b.angle == 0.0f;
    const bool unrotated = a.angle == 0.0f && b.angle == 0.0f;

    // Boxes that do not overlap give left above right or top above bottom, and the loops then do
    // not run.
    const int32_t left = std::max(a.box[0], b.box[0]), right = std::min(a.box[2], b.box[2]);
    const int32_t top = std::max(a.box[1], b.box[1]), bottom = std::min(a.box[3], b.box[3]);
    // Truncation is towards zero here, so a mapped -0.4 counts as column 0; the point, rectangle
    // and line tests floor it to -1 instead.
    auto locate = [&](const Mapping& m, int32_t X, int32_t Y, int64_t* u, int64_t* v) {
        if (plain) {
            *u = int64_t(m.xo) + X - int64_t(m.x);
            *v = int64_t(m.yo) + Y - int64_t(m.y);
        } else if (unrotated) {
            *u = Truncated((X - m.x) * m.rx + m.xo);
            *v = Truncated((Y - m.y) * m.ry + m.yo);
        } else {
            *u = Truncated(m.U(X, Y));
            *v = Truncated(m.V(X, Y));
        }
    };
    // The counters are 64-bit so that stepping past an edge at INT32_MAX cannot overflow.
    for (int64_t X = left; X <= right; ++X)
        for (int64_t Y = top; Y <= bottom; ++Y) {
            int64_t u, v;
            locate(ma, int32_t(X), int32_t(Y), &u, &v);
            // Most of the work is avoided here: the second sprite is mapped only for pixels where
            // the first is solid.
            if (!Inside(*this, u, v) || (maskA && MaskByte(*maskA, *this, u, v) == 0)) continue;
            locate(mb, int32_t(X), int32_t(Y), &u, &v);
            if (Inside(*other, u, v) && (!maskB || MaskByte(*maskB, *other, u, v) != 0)) return true;
        }
    return false;
}

// Without masks the answer is true, because the caller's box test has already been passed and
// there is nothing finer to ask.
bool CSprite::CollisionPoint(const SpritePlacement& at, int32_t px, int32_t py) {
    UnpackMasks();
    if (!masksBuilt || maskCount <= 0) return true;
    if (!HasFrames()) return false;
    const SpriteMask& mask = masks[MaskIndex(at.frame, maskCount)];
    const Mapping m(at, *this, false);
    int64_t u, v;
    if (std::fabs(at.angle) < kUnrotated) {
        // Divides by the scale directly: px 15, x 10, scale 2 and origin 4 give 5 / 2 + 4 = 6.5,
        // which is column 6.
        u = Floored((px - m.x) / double(at.xscale) + m.xo);
        v = Floored((py - m.y) / double(at.yscale) + m.yo);
    } else {
        u = Floored(m.U(px, py));
        v = Floored(m.V(px, py));
    }
    return Inside(*this, u, v) && MaskByte(mask, *this, u, v) != 0;
}

namespace {

// Scans the box and rectangle's common pixels, X outer and Y inner, for one whose mask byte is 1
// and that the filter admits.
template <typename Filter>
bool ScanRectangle(const CSprite& s, const SpriteMask& mask, const SpritePlacement& at, const int32_t rect[4],
                   Filter&& admit) {
    const Mapping m(at, s, false);
    // Scale must be exactly 1, but a tiny angle is tolerated; such placements then skip the
    // mapping and its rounding.
    const bool plain = at.xscale == 1.0f && at.yscale == 1.0f && std::fabs(at.angle) < kUnrotated;
    const int32_t left = std::max(at.box[0], rect[0]), right = std::min(at.box[2], rect[2]);
    const int32_t top = std::max(at.box[1], rect[1]), bottom = std::min(at.box[3], rect[3]);
    for (int64_t X = left; X <= right; ++X)
        for (int64_t Y = top; Y <= bottom; ++Y) {
            // The filter sees room coordinates and runs before the mapping, so rejected pixels
            // cost little.
            if (!admit(X, Y)) continue;
            int64_t u, v;
            if (plain) {
                u = int64_t(s.xorigin) + X - at.x;
                v = int64_t(s.yorigin) + Y - at.y;
            } else {
                u = Floored(m.U(double(X), double(Y)));
                v = Floored(m.V(double(X), double(Y)));
            }
            // The mask builders in this file write 0 or 1 only, so comparing with 1 agrees with
            // the nonzero test in CollisionPoint.
            if (Inside(s, u, v) && MaskByte(mask, s, u, v) == 1) return true;
        }
    return false;
}

}  // namespace

// The rectangle's corners must come sorted and are inclusive. An unsorted one has an empty overlap
// and reports no hit.
bool CSprite::CollisionRectangle(const SpritePlacement& at, const int32_t rectangle[4]) {
    UnpackMasks();
    if (!masksBuilt || maskCount <= 0) return true;
    if (!HasFrames()) return false;
    return ScanRectangle(*this, masks[MaskIndex(at.frame, maskCount)], at, rectangle,
                         [](int64_t, int64_t) { return true; });
}

bool CSprite::CollisionEllipse(const SpritePlacement& at, const int32_t rectangle[4]) {
    UnpackMasks();
    if (!masksBuilt || maskCount <= 0) return true;
    if (!HasFrames()) return false;
    // Summed in 64 bits, since two large coordinates could overflow an int32_t. Columns 0 to 10
    // give centre 5 and radius 5.
    const int64_t cx = (int64_t(rectangle[0]) + rectangle[2]) / 2, cy = (int64_t(rectangle[1]) + rectangle[3]) / 2;
    const float rx = float((int64_t(rectangle[2]) - rectangle[0]) / 2);
    const float ry = float((int64_t(rectangle[3]) - rectangle[1]) / 2);
    // A flat ellipse holds no pixel.
    if (rx == 0.0f || ry == 0.0f) return false;
    return ScanRectangle(*this, masks[MaskIndex(at.frame, maskCount)], at, rectangle, [&](int64_t X, int64_t Y) {
        const double u = double(X - cx) / rx, v = double(Y - cy) / ry;
        // The border counts: with centre 5 and radius 5, column 0 on the middle row gives exactly
        // 1 and is tested.
        return u * u + v * v <= 1.0;
    });
}

bool CSprite::CollisionLine(const SpritePlacement& at, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    UnpackMasks();
    if (!masksBuilt || maskCount <= 0) return true;
    if (!HasFrames()) return false;
    // Level and upright lines, single points among them, are thin rectangles. Sorting the ends
    // meets CollisionRectangle's precondition, and both slopes below are left with nonzero
    // divisors.
    if (x1 == x2 || y1 == y2) {
        const int32_t rect[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        return CollisionRectangle(at, rect);
    }
    const SpriteMask& mask = masks[MaskIndex(at.frame, maskCount)];
    const Mapping m(at, *this, false);
    auto hits = [&](double X, double Y) {
        const int64_t u = Floored(m.U(X, Y)), v = Floored(m.V(X, Y));
        return Inside(*this, u, v) && MaskByte(mask, *this, u, v) == 1;
    };
    // Steps along the longer axis so that no row or column is skipped; equal lengths go by
    // columns. From (0,0) to (2,10) it walks 11 rows with k = 0.2, reaching X = 1 at Y = 5.
    if (std::llabs(int64_t(x2) - x1) < std::llabs(int64_t(y2) - y1)) {
        // Walked by rows from the end with the smaller y.
        const bool firstIsStart = y1 < y2;
        const double sx = firstIsStart ? x1 : x2, sy = firstIsStart ? y1 : y2;
        const double ex = firstIsStart ? x2 : x1, ey = firstIsStart ? y2 : y1;
        const double k = (ex - sx) / (ey - sy);
        // Only the walked axis is clipped to the box. Points beyond it on the other axis are
        // turned away by the frame and mask test in hits.
        const int64_t from = std::max<int64_t>(at.box[1], int64_t(sy)), to = std::min<int64_t>(at.box[3], int64_t(ey));
        for (int64_t Y = from; Y <= to; ++Y)
            if (hits(sx + (double(Y) - sy) * k, double(Y))) return true;
        return false;
    }
    // Walked by columns from the end with the smaller x.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The ends are sorted by x and x1 differs from x2 here, so the divisor is positive and k lies
    // between -1 and 1.
    const double k = (double(y2) - y1) / (double(x2) - x1);
    const int64_t from = std::max<int64_t>(at.box[0], x1), to = std::min<int64_t>(at.box[2], x2);
    for (int64_t X = from; X <= to; ++X)
        if (hits(double(X), y1 + (double(X) - x1) * k)) return true;
    return false;
}
