// Text layout and drawing in the current font: the text state (font and alignment), line
// breaking, measuring and the four drawing forms. Texts are UTF-8; in the old data format "#"
// starts a new line and "\#" shows a "#". A separation below 0 stands for the font's line height,
// a width below 0 for no wrapping; angles are degrees, counter-clockwise on the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFontQV;

// The lines of one text: a 16-bit copy of it with a 0 written at the end of each line.
struct TStringList {
    std::vector<char16_t> buffer;
    std::vector<size_t> lines;  // the first character of each line in the buffer
    int32_t Count() const { return int32_t(lines.size()); }
    const char16_t* Line(int32_t k) const { return buffer.data() + lines[size_t(k)]; }
    void Clear() {
        buffer.clear();
        lines.clear();
    }
};

// ---- state ---------------------------------------------------------------------------------
void Text_SetFont(int32_t index);  // a font that does not exist selects the default font (-1)
int32_t Text_GetFont();
void Text_SetHAlign(int32_t value);  // 0 left, 1 centre, 2 right; anything else 0
void Text_SetVAlign(int32_t value);  // 0 top, 1 middle, 2 bottom; anything else 0
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();
// Game end: the default font, left and top alignment, black and opaque drawing.
void Draw_ResetState();
// The font the next text operation uses: the current one when it exists, else the default font.
CFontQV* Text_ResolveFont();

// The debug overlay's timing bar around plain and transformed draws, installed at start-up
// (the overlay lies above the fonts); none by default.
using TextTimingBegin = void (*)(uint32_t colour, const char* label);
using TextTimingEnd = void (*)();
void Text_SetTimingHooks(TextTimingBegin begin, TextTimingEnd end);

// ---- layout ----------------------------------------------------------------------------------
// The text is changed in place by the "#" rewriting.
void Text_BreakLines(char* text, int32_t width, TStringList* lines);
int32_t Text_Width(const char* text, int32_t separation, int32_t width);
int32_t Text_Height(const char* text, int32_t separation, int32_t width);

// ---- drawing ---------------------------------------------------------------------------------
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width);
void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle);
void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t colour1,
                     uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha);
void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                                float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                                uint32_t colour4, float alpha);
