/*
 * Turns shape calls into vertices for the shared batch and keeps the draw colour and alpha they
 * use. The current colour is held as a device word with alpha already in it, while colours passed
 * as arguments are converted with the draw alpha on the way in. The helpers reserve batch space
 * through batch_alloc, give up when they get null, and stamp each vertex with the drawing depth of
 * that moment, so the depth has to be set before a shape is drawn. Round shapes read shared sine
 * and cosine tables, built on first use and again when the precision changes. Script primitives
 * are gathered in g_draw between begin and end and reach the batch only at the end.
 */
#include "Files/Graphics/Graphics_Draw.h"

#include <algorithm>
#include <cmath>

#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Transform.h"

namespace {

// Added to shape coordinates (together with the projection's half-pixel correction) so that
// the pixel a coordinate names is the one lit.
constexpr float kOffset = 1.0f;
// Sizes the tables and is also the upper clamp of Draw_SetCirclePrecision, so the two cannot drift
// apart.
constexpr int32_t kMaxPrecision = 64;
// Numbers up to this one are taken for texture indices and refused when no such texture exists;
// larger ones are looked up as addresses.
constexpr uintptr_t kLastTextureIndex = 0x4000;

// The one script primitive under construction. Draw_PrimitiveBegin resets it, AddVertex fills it
// and Draw_PrimitiveEnd copies it out, leaving the contents in place until the next begin.
struct Primitive {
    int32_t kind = 0;
    int32_t texture = -1;  // texture-page index
    // Set only when the texture was given as an entry's address; AddVertex then maps u and v into
    // the entry's part of the page.
    const TPageEntry* entry = nullptr;
    // Divisors of that mapping. They stay 1 when the page has no texture, which keeps the division
    // defined.
    float textureWidth = 1.0f, textureHeight = 1.0f;
    BatchVertex vertices[kPrimitiveMaxVertices];
    int32_t count = 0;
};

// State shared by the functions here. The colour and alpha fields overlap, so a change to one has
// to be carried into the other.
struct DrawState {
    uint32_t colour = 0xFF000000u;  // ARGB, alpha byte = alpha
    uint32_t alpha = 255;
    // Kept in script form, since it goes through Draw_SetColour each time it is restored.
    uint32_t defaultColour = 0xFF000000u;
    // Always a multiple of 4, because the round rectangle splits the table into four equal
    // quarters.
    int32_t precision = 24;
    // Entries 0 to precision are filled. The last repeats the angle of the first, so loops may
    // read entry i + 1 and outlines close.
    float cosines[kMaxPrecision + 1] = {};
    float sines[kMaxPrecision + 1] = {};
    bool tablesBuilt = false;
    Primitive primitive;
};

DrawState g_draw;

// Spreads precision steps over a full turn. With 24 steps entry 1 is 15 degrees, entry 6 is 90
// degrees and entry 24 is back at the start.
void BuildTables() {
    const int32_t p = g_draw.precision;
    for (int32_t i = 0; i <= p; ++i) {
        const float angle = float(i) * 2.0f * 3.1415927f / float(p);
        g_draw.cosines[i] = std::cos(angle);
        g_draw.sines[i] = std::sin(angle);
    }
    g_draw.tablesBuilt = true;
}

void EnsureTables() {
    if (!g_draw.tablesBuilt) BuildTables();
}

uint32_t WithAlpha(uint32_t scriptColour) { return Colour_BGRToARGB(scriptColour, g_draw.alpha); }

GPUTexture* White() { return Graphics_GetWhiteTexture(); }

// Reserves vertices of position, depth and colour. The 16 is the vertex size in bytes and has to
// match BatchVertexColoured. The result may be null, which callers check before writing.
BatchVertexColoured* Coloured(int32_t type, int32_t count) {
    return static_cast<BatchVertexColoured*>(batch_alloc(type, White(), 16, count));
}

// The same for the layout that also carries u and v, 24 bytes a vertex.
BatchVertex* Textured(int32_t type, int32_t count) {
    return static_cast<BatchVertex*>(batch_alloc(type, White(), 24, count));
}

BatchVertexColoured V(float x, float y, uint32_t colour) {
    return BatchVertexColoured{x, y, Graphics_GetDepth(), colour};
}

BatchVertex T(float x, float y, uint32_t colour) { return BatchVertex{x, y, Graphics_GetDepth(), colour, 0.0f, 0.0f}; }

bool IsWhole(float v) { return v == std::floor(v); }

// Colour corners of a rectangle given in device colours (the colour forms convert first).
void RectangleArgb(float x1, float y1, float x2, float y2, const uint32_t c[4], bool outline) {
    // Only the second corner is moved, so a rectangle from 10 to 20 runs from 10 to 21 and takes
    // in pixel 20. An edge that is then whole gets a further 0.01, here 21.01, so it does not fall
    // exactly on a pixel boundary.
    x2 += kOffset;
    y2 += kOffset;
    if (IsWhole(x2)) x2 += 0.01f;
    if (IsWhole(y2)) y2 += 0.01f;
    // After the swaps c[0] belongs to the corner with the least x and y, whichever way round the
    // corners were passed.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The fifth vertex repeats the first. It closes the line strip of an outline; in the fan it
    // only adds a triangle without area.
    BatchVertexColoured* v = Coloured(outline ? 3 : 6, 5);
    if (!v) return;
    v[0] = V(x1, y1, c[0]);
    v[1] = V(x2, y1, c[1]);
    v[2] = V(x2, y2, c[2]);
    v[3] = V(x1, y2, c[3]);
    v[4] = V(x1, y1, c[0]);
}

void TriangleArgb(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2, uint32_t c3,
                  bool outline) {
    x1 += kOffset, y1 += kOffset, x2 += kOffset, y2 += kOffset, x3 += kOffset, y3 += kOffset;
    // The outline is a line strip that returns to its first point, hence four vertices for three
    // corners.
    if (outline) {
        BatchVertex* v = Textured(3, 4);
        if (!v) return;
        v[0] = T(x1, y1, c1);
        v[1] = T(x2, y2, c2);
        v[2] = T(x3, y3, c3);
        v[3] = T(x1, y1, c1);
        return;
    }
    BatchVertex* v = Textured(4, 3);
    if (!v) return;
    v[0] = T(x1, y1, c1);
    v[1] = T(x2, y2, c2);
    v[2] = T(x3, y3, c3);
}

// Fits the ellipse into the box of the two corners; fabs lets them come in either order. Corners
// (0,0) and (20,10) become (1,1) and (21,11), giving centre (11,6), radii 10 and 5 and a first
// edge point at (21,6).
void EllipseArgb(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline) {
    EnsureTables();
    x1 += kOffset, y1 += kOffset, x2 += kOffset, y2 += kOffset;
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    const float rx = std::fabs(x1 - x2) / 2.0f, ry = std::fabs(y1 - y2) / 2.0f;
    const int32_t p = g_draw.precision;
    const float* c = g_draw.cosines;
    const float* s = g_draw.sines;
    if (outline) {
        BatchVertexColoured* v = Coloured(3, p + 1);
        if (!v) return;
        for (int32_t i = 0; i <= p; ++i) v[i] = V(cx + c[i] * rx, cy + s[i] * ry, edge);
        return;
    }
    // Separate triangles from the centre, one per step: 24 steps take 72 vertices. The centre
    // colour blends out to the edge colour within each.
    BatchVertexColoured* v = Coloured(4, 3 * p);
    if (!v) return;
    for (int32_t i = 0; i < p; ++i) {
        v[3 * i] = V(cx, cy, centre);
        v[3 * i + 1] = V(cx + c[i] * rx, cy + s[i] * ry, edge);
        v[3 * i + 2] = V(cx + c[i + 1] * rx, cy + s[i + 1] * ry, edge);
    }
}

// Builds a quad by moving both ends half the width sideways. A line from (0,0) to (10,0) of width
// 4 gives t = 0 and u = 2, so with the offset its corners are (1,3), (11,3), (11,-1) and (1,-1).
void LineWidthArgb(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction, and the divisions below would be by zero.
    if (length == 0.0f) return;
    x1 += kOffset, y1 += kOffset, x2 += kOffset, y2 += kOffset;
    const float t = dy * width / 2.0f / length, u = dx * width / 2.0f / length;
    BatchVertexColoured* v = Coloured(6, 4);
    if (!v) return;
    v[0] = V(x1 - t, y1 + u, c1);
    v[1] = V(x2 - t, y2 + u, c2);
    v[2] = V(x2 + t, y2 - u, c2);
    v[3] = V(x1 + t, y1 - u, c1);
}

}  // namespace

// ---- colour and alpha --------------------------------------------------------------------

void Draw_SetColour(uint32_t colour) { g_draw.colour = Colour_BGRToARGB(colour, g_draw.alpha); }

void Draw_SetAlpha(float alpha) {
    // Not a number counts as nothing drawn.
    const float a = alpha > 1.0f ? 1.0f : (alpha > 0.0f ? alpha : 0.0f);
    // The fraction is cut off, so 0.5 is stored as 127 and Draw_GetAlpha returns about 0.498.
    g_draw.alpha = uint32_t(a * 255.0f);
    // The stored colour carries its own alpha byte, which would otherwise keep the old value until
    // the next Draw_SetColour.
    g_draw.colour = Colour_SetAlphaByte(g_draw.colour, g_draw.alpha);
}

// Swaps red and blue back and drops alpha: 0x80FF0000 gives 0x0000FF.
uint32_t Draw_GetColour() {
    const uint32_t c = g_draw.colour;
    return (c >> 16 & 0xFFu) | (c & 0xFF00u) | (c & 0xFFu) << 16;
}

float Draw_GetAlpha() { return float(g_draw.alpha) / 255.0f; }
uint32_t Draw_GetColourARGB() { return g_draw.colour; }

void Draw_SetDefaultColour(uint32_t colour) {
    g_draw.defaultColour = colour;
    Draw_SetColour(colour);
}

void Draw_ResetColourAndAlpha() {
    Draw_SetAlpha(1.0f);
    Draw_SetColour(g_draw.defaultColour);
}

// ---- clearing ----------------------------------------------------------------------------

void Draw_Clear(uint32_t colour) {
    // Vertices still queued were drawn before the clear; without the flush they would appear on
    // top of it.
    batch_flush();
    Graphics_Clear(colour, 1.0f, 0, 7);
}

// The top byte of the colour passed is replaced by the alpha argument, and the draw alpha plays no
// part.
void Draw_ClearAlpha(uint32_t colour, double alpha) { Draw_Clear(colour_from_unit(alpha) << 24 | (colour & 0xFFFFFFu)); }

// ---- shapes ------------------------------------------------------------------------------

void Draw_Point(float x, float y) {
    if (BatchVertexColoured* v = Coloured(1, 1)) v[0] = V(x + kOffset, y + kOffset, g_draw.colour);
}

void Draw_PointColour(float x, float y, uint32_t colour) {
    if (BatchVertexColoured* v = Coloured(1, 1)) v[0] = V(x + kOffset, y + kOffset, WithAlpha(colour));
}

// The colour goes back to script form and Draw_LineColour puts the same draw alpha on again, so
// the result is the current colour.
void Draw_Line(float x1, float y1, float x2, float y2) {
    Draw_LineColour(x1, y1, x2, y2, Draw_GetColour(), Draw_GetColour());
}

void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2) {
    BatchVertexColoured* v = Coloured(2, 2);
    if (!v) return;
    v[0] = V(x1 + kOffset, y1 + kOffset, WithAlpha(colour1));
    v[1] = V(x2 + kOffset, y2 + kOffset, WithAlpha(colour2));
}

void Draw_LineWidth(float x1, float y1, float x2, float y2, float width) {
    LineWidthArgb(x1, y1, x2, y2, width, g_draw.colour, g_draw.colour);
}

void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2) {
    LineWidthArgb(x1, y1, x2, y2, width, WithAlpha(colour1), WithAlpha(colour2));
}

void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline) {
    // Ordering has to come before the offsets, since the filled form adds 1 to the greater edges
    // only. Edges passed as 20 and 10 become 10 and 20, then 10 and 21.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint32_t c = g_draw.colour;
    if (outline) {
        // An outline moves as a whole, unlike the fill, because its lines have to pass through the
        // pixels named.
        x1 += kOffset, y1 += kOffset, x2 += kOffset, y2 += kOffset;
        if (BatchVertexColoured* v = Coloured(3, 5)) {
            v[0] = V(x1, y1, c);
            v[1] = V(x2, y1, c);
            v[2] = V(x2, y2, c);
            v[3] = V(x1, y2, c);
            v[4] = V(x1, y1, c);
        }
        // The corners as points, so that corner pixels are always lit.
        if (BatchVertexColoured* v = Coloured(1, 4)) {
            v[0] = V(x1, y1, c);
            v[1] = V(x2, y1, c);
            v[2] = V(x2, y2, c);
            v[3] = V(x1, y2, c);
        }
        return;
    }
    x2 += kOffset, y2 += kOffset;
    BatchVertexColoured* v = Coloured(4, 6);
    if (!v) return;
    // Two triangles sharing the diagonal from the first to the third corner.
    v[0] = V(x1, y1, c);
    v[1] = V(x2, y1, c);
    v[2] = V(x2, y2, c);
    v[3] = V(x2, y2, c);
    v[4] = V(x1, y2, c);
    v[5] = V(x1, y1, c);
}

void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, bool outline) {
    const uint32_t c[4] = {WithAlpha(colour1), WithAlpha(colour2), WithAlpha(colour3), WithAlpha(colour4)};
    RectangleArgb(x1, y1, x2, y2, c, outline);
}

void Draw_RoundRect(float x1, float y1, float x2, float y2, float xRadius, float yRadius, bool outline) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The second corner is nudged off whole coordinates here; Draw_RoundRectColour adds the common
    // offset but no nudge of its own.
    if (IsWhole(x2)) x2 += 0.01f;
    if (IsWhole(y2)) y2 += 0.01f;
    Draw_RoundRectColour(x1, y1, x2, y2, xRadius, yRadius, Draw_GetColour(), Draw_GetColour(), outline);
}

// Draws a fan from the centre through four quarter arcs, or the arcs alone as a line strip. The
// straight sides need no vertices of their own: they are the gaps between the end of one arc and
// the start of the next.
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float xRadius, float yRadius, uint32_t centre,
                          uint32_t edge, bool outline) {
    EnsureTables();
    x1 += kOffset, y1 += kOffset, x2 += kOffset, y2 += kOffset;
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    const float width = std::fabs(x2 - x1), height = std::fabs(y2 - y1);
    // The radii are halved where they are used, so they act as the full width and height of the
    // corner ellipse. With width 100 and xRadius 20, arc centres lie 40 from the middle and the
    // arcs reach 10 further, to the edge at 50. Capping at the full size keeps hw and hh from
    // going negative.
    const float rx = std::min(xRadius, width), ry = std::min(yRadius, height);
    const float hw = width / 2.0f - rx / 2.0f, hh = height / 2.0f - ry / 2.0f;
    // The arc centres follow the order of the table's quarters: both offsets positive first, then
    // x negative, both negative, and y negative.
    const float arcX[4] = {cx + hw, cx - hw, cx - hw, cx + hw};
    const float arcY[4] = {cy + hh, cy + hh, cy - hh, cy - hh};
    const int32_t p = g_draw.precision, quarter = p / 4;
    const uint32_t centreArgb = WithAlpha(centre), edgeArgb = WithAlpha(edge);
    // One centre, four arcs of quarter + 1 points and one closing point make p + 6, or 30 for a
    // precision of 24. This holds only while p is a multiple of 4.
    BatchVertex* v = Textured(outline ? 3 : 6, p + 6);
    if (!v) return;
    int32_t n = 0;
    v[n++] = T(cx, cy, centreArgb);
    for (int32_t arc = 0; arc < 4; ++arc)
        for (int32_t i = arc * quarter; i <= (arc + 1) * quarter; ++i)
            v[n++] = T(arcX[arc] + g_draw.cosines[i] * rx / 2.0f, arcY[arc] + g_draw.sines[i] * ry / 2.0f, edgeArgb);
    v[n] = v[1];
    // A line strip would otherwise begin with a spoke from the centre; now its first segment has
    // no length.
    if (outline) v[0] = v[1];
}

void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
    const uint32_t c = g_draw.colour;
    TriangleArgb(x1, y1, x2, y2, x3, y3, c, c, c, outline);
}

void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, bool outline) {
    TriangleArgb(x1, y1, x2, y2, x3, y3, WithAlpha(colour1), WithAlpha(colour2), WithAlpha(colour3), outline);
}

// 30 becomes 28, 3 becomes 4 and 100 becomes 64.
void Draw_SetCirclePrecision(int32_t precision) {
    precision = std::clamp(precision, 4, kMaxPrecision);
    g_draw.precision = precision - precision % 4;
    // Rebuilt at once, because EnsureTables looks only at the built flag and would keep tables
    // made for the old step count.
    BuildTables();
}

int32_t Draw_GetCirclePrecision() { return g_draw.precision; }

void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline) {
    EllipseArgb(x1, y1, x2, y2, g_draw.colour, g_draw.colour, outline);
}

void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline) {
    EllipseArgb(x1, y1, x2, y2, WithAlpha(centre), WithAlpha(edge), outline);
}

void Draw_Circle(float x, float y, float radius, bool outline) {
    EllipseArgb(x - radius, y - radius, x + radius, y + radius, g_draw.colour, g_draw.colour, outline);
}

void Draw_CircleColour(float x, float y, float radius, uint32_t centre, uint32_t edge, bool outline) {
    Draw_EllipseColour(x - radius, y - radius, x + radius, y + radius, centre, edge, outline);
}

void Draw_Arrow(float x1, float y1, float x2, float y2, float size) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return;
    // A head longer than the shaft is cut to the shaft's length.
    size = std::min(size, length);
    const uint32_t c = g_draw.colour;
    if (BatchVertexColoured* v = Coloured(2, 2)) {
        v[0] = V(x1 + kOffset, y1 + kOffset, c);
        v[1] = V(x2 + kOffset, y2 + kOffset, c);
    }
    // The head's base lies size back along the line and a third of size to either side. From (0,0)
    // to (10,0) with size 3, l = 3 and g = 0, so before the offset the head is (7,1), (10,0),
    // (7,-1).
    const float l = size * dx / length, g = size * dy / length;
    if (BatchVertexColoured* v = Coloured(4, 3)) {
        v[0] = V(x2 - l - g / 3.0f + kOffset, y2 - g + l / 3.0f + kOffset, c);
        v[1] = V(x2 + kOffset, y2 + kOffset, c);
        v[2] = V(x2 - l + g / 3.0f + kOffset, y2 - g - l / 3.0f + kOffset, c);
    }
}

// Two triangles split along a diagonal give the light and dark edges; the face is then drawn over
// them in the current colour, inset by 2, so only a rim remains. A pressed button swaps the two
// shades.
void Draw_Button(float x1, float y1, float x2, float y2, bool up) {
    const uint32_t light = up ? 0xFFFFFFu : 0x808080u, dark = up ? 0x808080u : 0xFFFFFFu;
    Draw_TriangleColour(x1, y1, x2, y1, x1, y2, light, light, light, false);
    Draw_TriangleColour(x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
    Draw_Rectangle(x1 + 2.0f, y1 + 2.0f, x2 - 2.0f, y2 - 2.0f, false);
}

void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minimum,
                    uint32_t middle, uint32_t maximum, int32_t direction, bool showBack, bool showBorder) {
    if (showBack) Draw_RectangleColour(x1, y1, x2, y2, back, back, back, back, false);
    if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    // Not a number fails both comparisons and becomes 0, which leaves just the back and the
    // border.
    amount = amount > 100.0f ? 100.0f : (amount > 0.0f ? amount : 0.0f);
    if (amount <= 0.0f) return;
    const float fraction = amount / 100.0f, width = x2 - x1, height = y2 - y1;
    // The direction picks the side that stays fixed: right for 1, top for 2, bottom for 3 and left
    // otherwise. From x 0 to 200 an amount of 25 fills 0 to 50 by default and 150 to 200 for
    // direction 1.
    switch (direction) {
        case 1: x1 = x2 - width * fraction; break;
        case 2: y2 = y1 + height * fraction; break;
        case 3: y1 = y2 - height * fraction; break;
        default: x2 = x1 + width * fraction; break;
    }
    // Two blends meet at 50: 25 is halfway from minimum to middle, 75 halfway from middle to
    // maximum.
    const uint32_t colour = amount <= 50.0f ? Colour_Lerp(minimum, middle, amount / 50.0f)
                                            : Colour_Lerp(middle, maximum, (amount - 50.0f) / 50.0f);
    Draw_RectangleColour(x1, y1, x2, y2, colour, colour, colour, colour, false);
    if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}

// ---- script primitives -------------------------------------------------------------------

void Draw_PrimitiveBegin(int32_t kind, intptr_t texture) {
    // Everything is reset before the texture is looked at, so after an illegal texture the
    // primitive can still be filled and is drawn with page -1.
    Primitive& p = g_draw.primitive;
    p.count = 0;
    p.kind = kind;
    p.entry = nullptr;
    p.texture = -1;
    p.textureWidth = p.textureHeight = 1.0f;
    // The range is tested before the cast, as an address cut to 32 bits could otherwise match an
    // existing index.
    if (texture >= 0 && texture < INT32_MAX && Texture_Exists(int32_t(texture))) {
        p.texture = int32_t(texture);
        return;
    }
    if (texture == -1) return;
    // A small number that names no texture is reported here. The first comparison asks whether the
    // value fits in 32 bits, so the low half of a long address is not mistaken for an index.
    if (uintptr_t(uint32_t(texture)) == uintptr_t(texture) && uint32_t(texture) <= kLastTextureIndex) {
        Error_ShowAction("Illegal texture supplied.", true);
        return;
    }
    // The address of a texture-page entry, as the frame built-ins hand them out; anything else
    // would be read as one, so only entries the texture pages know are taken.
    const auto* entry = reinterpret_cast<const TPageEntry*>(texture);
    // This has to stay ahead of the first read through the pointer.
    if (!TPageEntry_IsKnown(entry)) {
        Error_ShowAction("Illegal texture supplied.", true);
        return;
    }
    p.entry = entry;
    p.texture = entry->page;
    if (GPUTexture* t = texture_get(entry->page)) {
        p.textureWidth = float(t->width);
        p.textureHeight = float(t->height);
    }
}

namespace {

// With an entry, u and v run from 0 to 1 across the entry and are turned into page coordinates:
// for x 64, target width 32 and a page 256 wide, u = 0.5 gives (64 + 16) / 256 = 0.3125. Otherwise
// they are stored as passed.
void AddVertex(float x, float y, uint32_t colour, float u, float v, bool mapUv) {
    Primitive& p = g_draw.primitive;
    // Vertices past the limit are dropped without a report.
    if (p.count >= kPrimitiveMaxVertices) return;
    if (mapUv && p.entry) {
        u = (float(p.entry->x) + u * float(p.entry->targetWidth)) / p.textureWidth;
        v = (float(p.entry->y) + v * float(p.entry->targetHeight)) / p.textureHeight;
    }
    p.vertices[p.count++] = BatchVertex{x, y, Graphics_GetDepth(), colour, u, v};
}

}  // namespace

void Draw_Vertex(float x, float y) { AddVertex(x, y, g_draw.colour, 0.0f, 0.0f, false); }

// The alpha argument replaces the draw alpha for this vertex.
void Draw_VertexColour(float x, float y, uint32_t colour, double alpha) {
    AddVertex(x, y, Colour_BGRToARGB(colour, colour_from_unit(alpha)), 0.0f, 0.0f, false);
}

void Draw_VertexTexture(float x, float y, float u, float v) { AddVertex(x, y, g_draw.colour, u, v, true); }

void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, double alpha) {
    AddVertex(x, y, Colour_BGRToARGB(colour, colour_from_unit(alpha)), u, v, true);
}

// Works out how many primitives the vertices make and draws nothing for an unknown kind or fewer
// than one: two vertices of a fan give 0. The count is not cleared, so Draw_PrimitiveVertexCount
// still reports it until the next begin.
void Draw_PrimitiveEnd() {
    const Primitive& p = g_draw.primitive;
    const int32_t n = p.count;
    int32_t primitives;
    switch (p.kind) {
        case 1: primitives = n; break;
        case 2: primitives = n / 2; break;
        case 3: primitives = n - 1; break;
        case 4: primitives = n / 3; break;
        case 5:
        case 6: primitives = n - 2; break;
        default: return;
    }
    if (primitives < 1) return;
    auto* v = static_cast<BatchVertex*>(batch_alloc(p.kind, texture_get(p.texture), 24, n));
    if (!v) return;
    std::copy(p.vertices, p.vertices + n, v);
}

int32_t Draw_PrimitiveVertexCount() { return g_draw.primitive.count; }
