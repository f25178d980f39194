// Text state, line breaking, measuring and the four text drawing forms.
#include "Files/Font/Font_Text.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Files/Base/Utf8.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Support/Support_Various.h"

namespace {

// Turns a text into lines and measures or draws them with one font. Width, height and the four
// drawing calls go through Break, which copies the text and lets Text_BreakLines rewrite, decode
// and split it; drawing then walks the lines, applying the alignment kept in g_text.
// Text_ResolveFont is asked at each use, so a font removed after Text_SetFont falls back to the
// default. The plain and transformed forms take colour and alpha from the drawing state, while the
// colour forms get theirs as arguments. The value here marks "no wrapping" and also selects the
// splitter.
constexpr int32_t kUnwrapped = 10000000;
constexpr uint32_t kTimingColour = 0xFFFF00;
constexpr char16_t kCR = 13, kLF = 10, kSpace = 32;

struct TextState {
    // -1 stands for the default font; Text_ResolveFont does the lookup.
    int32_t font = -1;
    int32_t halign = 0;
    int32_t valign = 0;
};
TextState g_text;
TextTimingBegin g_timingBegin = nullptr;
TextTimingEnd g_timingEnd = nullptr;

void TimingBegin() {
    if (g_timingBegin) g_timingBegin(kTimingColour, "Text");
}
void TimingEnd() {
    if (g_timingEnd) g_timingEnd();
}

// Splits at CR and LF alone and needs no font. The buffer holds n characters and a closing 0, so
// b[0] can be read even for an empty text, which gives no lines. "a", CR, LF, "b" gives lines at 0
// and 3. A break at the very end adds no empty last line.
void BreakUnwrapped(TStringList* list, size_t n) {
    std::vector<char16_t>& b = list->buffer;
    char16_t previous = b[0];
    size_t c = 0;
    while (c < n) {
        size_t i = c;
        while (i < n && b[i] != kCR && b[i] != kLF) ++i;
        // A CR LF or LF CR pair is one break.
        if (i == c && ((b[i] == kLF && previous == kCR) || (b[i] == kCR && previous == kLF))) {
            c = i + 1;
            continue;
        }
        // Remembers which character ended this line, so the next pass can recognise the second
        // half of a pair.
        previous = b[i];
        b[i] = 0;
        list->lines.push_back(c);
        c = i + 1;
    }
}

// Fills each line up to the width, then moves the break back to a space where it can. The closing
// 0 at b[n] lets the code look at b[i] when i has reached n.
void BreakWrapped(TStringList* list, size_t n, int32_t width, CFontQV* font) {
    std::vector<char16_t>& b = list->buffer;
    size_t c = 0;
    while (c < n) {
        size_t i = c;
        while (i < n && b[i] == kSpace) ++i;
        // Leading spaces stay in the line but are not counted in its width.
        const size_t textStart = i;
        int32_t sum = 0;
        while (i < n && sum < width && b[i] != kCR) {
            sum += font->CharWidth(uint16_t(b[i]));
            ++i;
        }
        // The last character added went over, so it is given back. With width 25 and characters 10
        // wide the sums are 10, 20, 30: i stops at 3 and returns to 2. A sum equal to the width
        // still fits.
        if (sum > width) --i;
        // Tested before the word search, so a CR directly after a full line ends that line and
        // makes no extra empty one.
        if (b[i] == kCR) {
            b[i] = 0;
            list->lines.push_back(c);
            c = i + 1;
            continue;
        }
        // Not even the first character fits (or the width is 0): no further lines.
        if (i <= textStart) return;
        if (i < n && b[i] != kSpace) {
            // The break fell inside a word; look back for the space before it.
            size_t s = i - 1;
            while (s > c && b[s] != kSpace) --s;
            if (s > c) {
                i = s;
            } else {
                // One word wider than the line: split it where it stops fitting.
                b.insert(b.begin() + ptrdiff_t(i), kSpace);
                // The inserted space gives the end mark a place of its own, so no letter is lost:
                // "abcdef" with room for two becomes "ab", "cd", "ef". Lines are stored as offsets
                // below i, so neither the shift nor a reallocation harms them.
                ++n;
            }
        }
        while (i > c && b[i - 1] == kSpace) --i;
        // When just spaces remain after trimming, no line is stored, but c still moves on and the
        // loop ends.
        if (i > c) {
            b[i] = 0;
            list->lines.push_back(c);
        }
        c = i + 1;
    }
}

// Breaks a copy of the text (the "#" rewriting changes what it is given).
void Break(const char* text, int32_t width, TStringList* list) {
    // Cleared before the null test, because Text_BreakLines leaves the list as it was when the
    // text is null.
    list->Clear();
    if (!text) return;
    std::string copy(text);
    Text_BreakLines(copy.data(), width, list);
}

}  // namespace

// ---- state ----------------------------------------------------------------------------------------

void Text_SetFont(int32_t index) {
    // Existence is tested now and again in Text_ResolveFont, since the font may go away in
    // between.
    if (font_exists_index(index)) {
        g_text.font = index;
        return;
    }
    Font_CreateDefault();
    g_text.font = -1;
}

int32_t Text_GetFont() { return g_text.font; }

void Text_SetTimingHooks(TextTimingBegin begin, TextTimingEnd end) {
    g_timingBegin = begin;
    g_timingEnd = end;
}

namespace {
// The condition holds only when both hooks are installed, although drawing tests each of them
// separately.
const bool kTextSetTimingHooksListed = Module_RegisterHook("Text_SetTimingHooks",
    [] { return g_timingBegin && g_timingEnd; });
}  // namespace
void Text_SetHAlign(int32_t value) { g_text.halign = value >= 0 && value <= 2 ? value : 0; }
void Text_SetVAlign(int32_t value) { g_text.valign = value >= 0 && value <= 2 ? value : 0; }
int32_t Text_GetHAlign() { return g_text.halign; }
int32_t Text_GetVAlign() { return g_text.valign; }

// The timing hooks are kept; just the text and drawing state goes back to its start values.
void Draw_ResetState() {
    g_text = TextState{};
    Draw_SetColour(0);
    Draw_SetAlpha(1.0f);
}

CFontQV* Text_ResolveFont() {
    if (font_exists_index(g_text.font)) return font_get(g_text.font);
    return Font_GetDefault();
}

// ---- layout -----------------------------------------------------------------------------------------

void Text_BreakLines(char* text, int32_t width, TStringList* list) {
    if (!text) return;
    if (width < 0) width = kUnwrapped;
    list->Clear();
    // Must run before decoding: it rewrites the text in place, and its result limits how many
    // characters are read below.
    const int32_t count = String_HashToNewline(text);
    list->buffer.reserve(size_t(count > 0 ? count : 0) + 1);
    const char* p = text;
    // One 16-bit unit is stored for each decoded character, so buffer positions count characters
    // and not UTF-8 bytes.
    for (int32_t k = 0; k < count && *p; ++k) list->buffer.push_back(char16_t(Utf8_Next(p)));
    const size_t n = list->buffer.size();
    // The closing 0 is not part of n; both splitters rely on it.
    list->buffer.push_back(0);
    if (width == kUnwrapped) {
        BreakUnwrapped(list, n);
        return;
    }
    CFontQV* font = Text_ResolveFont();
    // Wrapping needs character widths, so without a font the list stays empty.
    if (font) BreakWrapped(list, n, width, font);
}

// The separation has no influence on the width and is ignored.
int32_t Text_Width(const char* text, int32_t, int32_t width) {
    TStringList list;
    Break(text, width, &list);
    CFontQV* font = Text_ResolveFont();
    int32_t widest = 0;
    for (int32_t k = 0; font && k < list.Count(); ++k) widest = std::max(widest, font->TextWidth(list.Line(k)));
    return widest;
}

int32_t Text_Height(const char* text, int32_t separation, int32_t width) {
    TStringList list;
    Break(text, width, &list);
    if (list.Count() == 0) return 0;
    CFontQV* font = Text_ResolveFont();
    const int32_t lineHeight = font ? font->lineHeight : 0;
    if (separation < 0) separation = lineHeight;
    // The last line counts with its own height and the others with the separation: 3 lines of
    // height 20 at separation 30 give 20 + 2 * 30 = 80.
    return lineHeight + separation * (list.Count() - 1);
}

// ---- drawing ------------------------------------------------------------------------------------------

namespace {

// The x offset of a line for the horizontal alignment (integer, toward zero for centring).
int32_t LineOffset(CFontQV* font, const char16_t* line) {
    if (g_text.halign == 0) return 0;
    const int32_t width = font->TextWidth(line);
    return g_text.halign == 1 ? -(width / 2) : -width;
}

template <typename DrawLine>
void DrawLines(float x, float y, const char* text, int32_t separation, int32_t width, DrawLine&& draw) {
    CFontQV* font = Text_ResolveFont();
    if (!font || !text) return;
    TStringList list;
    Break(text, width, &list);
    if (separation < 0) separation = font->lineHeight;
    const int32_t count = list.Count();
    // The block counts as separation times lines, halved as an integer: 3 lines at 15 move up 22
    // when centred vertically.
    if (g_text.valign == 1) y -= float((separation * count) / 2);
    else if (g_text.valign == 2) y -= float(separation * count);
    for (int32_t k = 0; k < count; ++k) {
        const char16_t* line = list.Line(k);
        // Empty lines draw nothing but still take up their height below.
        if (*line) draw(font, x + float(LineOffset(font, line)), y, line);
        y += float(separation);
    }
}

template <typename DrawLine>
void DrawLinesTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle, DrawLine&& draw) {
    CFontQV* font = Text_ResolveFont();
    if (!font || !text) return;
    TStringList list;
    Break(text, width, &list);
    if (separation < 0) separation = font->lineHeight;
    const float theta = angle * 3.1415927f / 180.0f;
    const float s = std::sin(theta), c = std::cos(theta);
    // The step from one line to the next, turned with the text. At angle 0 it is straight down; at
    // 90 the text runs upwards and the next line lies to the right.
    const float dx = s * yscale * float(separation), dy = c * yscale * float(separation);
    const int32_t count = list.Count();
    if (g_text.valign == 1) {
        x -= float(count) * dx * 0.5f;
        y -= float(count) * dy * 0.5f;
    } else if (g_text.valign == 2) {
        x -= float(count) * dx;
        y -= float(count) * dy;
    }
    for (int32_t k = 0; k < count; ++k) {
        const char16_t* line = list.Line(k);
        if (*line) {
            float h = 0.0f;
            if (g_text.halign == 1) h = -(float(font->TextWidth(line)) * xscale * 0.5f);
            else if (g_text.halign == 2) h = -(float(font->TextWidth(line)) * xscale);
            draw(font, x + h * c, y - h * s, line);
        }
        x += dx;
        y += dy;
    }
}

}  // namespace

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width) {
    TimingBegin();
    const uint32_t colour = Draw_GetColour();
    const float alpha = Draw_GetAlpha();
    DrawLines(x, y, text, separation, width,
              [&](CFontQV* font, float lx, float ly, const char16_t* line) { font->Draw(lx, ly, line, colour, alpha); });
    TimingEnd();
}

void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t colour1,
                     uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha) {
    // Each line receives the same four colours, so a gradient starts again on every line.
    DrawLines(x, y, text, separation, width, [&](CFontQV* font, float lx, float ly, const char16_t* line) {
        font->DrawLine(lx, ly, line, colour1, colour2, colour3, colour4, alpha);
    });
}

void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle) {
    TimingBegin();
    const uint32_t colour = Draw_GetColour();
    const float alpha = Draw_GetAlpha();
    DrawLinesTransformed(x, y, text, separation, width, xscale, yscale, angle,
                         [&](CFontQV* font, float lx, float ly, const char16_t* line) {
                             font->DrawTransformed(lx, ly, line, xscale, yscale, angle, colour, alpha);
                         });
    TimingEnd();
}

void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                                float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                                uint32_t colour4, float alpha) {
    DrawLinesTransformed(x, y, text, separation, width, xscale, yscale, angle,
                         [&](CFontQV* font, float lx, float ly, const char16_t* line) {
                             font->DrawLineTransformed(lx, ly, line, xscale, yscale, angle, colour1, colour2, colour3,
                                                       colour4, alpha);
                         });
}
