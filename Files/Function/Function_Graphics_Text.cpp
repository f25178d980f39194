// The text built-ins of the drawing group: the font and alignment, measuring, and the eight
// drawing forms, which draw the text form of any value.
#include <cstring>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Text.h"
#include "Files/Code/Code_Value.h"
#include "Files/Font/Font_Text.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Platform/MemoryManager.h"

namespace {

// Lets scripts set the font and alignment, measure strings and draw text. A drawing call turns its
// third argument into text through ValueText, whose buffer comes from Value_ToTextBuffer and lasts
// until the built-in returns, then passes it to one of the Text_ drawing calls. The measuring
// calls go through MeasureString, which accepts string arguments and does not convert other
// values. Font and alignment are set through Text_ calls of their own and are not passed along
// when drawing or measuring.
constexpr int32_t kTextStartSize = 1024;

// As a cast and not a clamp, this turns -1 into 0xFFFFFFFF.
uint32_t Colour(ScriptValue* args, int n) { return uint32_t(Arg_Int32(args, n)); }

// The text of argument n in a block of its own, freed when the holder goes.
class ValueText {
public:
    // Converts a value of another kind too, so a script can draw a number without making a string
    // first.
    ValueText(ScriptValue* args, int n) : m_text(Value_ToTextBuffer(&args[n], kTextStartSize)) {}
    ~ValueText() { Mem_Free(m_text); }
    // Copying is barred because two holders of one pointer would both free it.
    ValueText(const ValueText&) = delete;
    ValueText& operator=(const ValueText&) = delete;
    const char* c_str() const { return m_text; }

private:
    char* m_text;
};

// Measures a copy of the string argument (null when the argument is not a string).
template <typename Measure>
void MeasureString(ScriptValue* result, ScriptValue* args, Measure&& measure) {
    const char* text = Arg_String(args, 0);
    // Leaves the result as the caller passed it, so a non-string argument does not give a width or
    // height of 0.
    if (!text) return;
    char* copy = String_Copy(text);
    const int32_t value = measure(copy);
    // Freed once measure has returned a plain number, so nothing from the copy is needed
    // afterwards.
    Mem_Free(copy);
    Value_MakeReal(result, double(value));
}

}  // namespace

// Returns a terminated block cut to the text's length, which the caller must free; ValueText does
// this in its destructor.
char* Value_ToTextBuffer(ScriptValue* value, int32_t startSize) {
    ValueTextBlock block{};
    // At least one byte, so that the terminator written below has room even for a start size of 0
    // or less.
    block.capacity = startSize > 0 ? startSize : 1;
    block.start = static_cast<char*>(Code_Alloc(uint32_t(block.capacity)));
    block.start[0] = '\0';
    block.write = block.start;
    // The block is passed by address and its fields are read again afterwards, so start and write
    // must both be current when the conversion returns.
    Value_ToText(&block, value);
    *block.write = '\0';
    // The distance written, without the terminator: for "12.5" it is 4, and the block is cut to 5
    // bytes.
    const uint32_t length = uint32_t(block.write - block.start);
    return static_cast<char*>(Code_Realloc(block.start, length + 1));
}

void Draw_SetFont(int32_t font) { Text_SetFont(font); }

GRAPHICS_BUILTIN(F_DrawSetFont) { Text_SetFont(Arg_Int32(args, 0)); }
GRAPHICS_BUILTIN(F_DrawSetHAlign) { Text_SetHAlign(Arg_Int32(args, 0)); }
GRAPHICS_BUILTIN(F_DrawSetVAlign) { Text_SetVAlign(Arg_Int32(args, 0)); }

GRAPHICS_BUILTIN(F_StringWidth) {
    // The two -1 values take the places of the separation and width that the Ext forms read from
    // the script.
    MeasureString(result, args, [](const char* t) { return Text_Width(t, -1, -1); });
}
GRAPHICS_BUILTIN(F_StringHeight) {
    MeasureString(result, args, [](const char* t) { return Text_Height(t, -1, -1); });
}
GRAPHICS_BUILTIN(F_StringWidthExt) {
    const int32_t separation = Arg_Int32(args, 1), width = Arg_Int32(args, 2);
    // Capturing by reference works because measure runs before MeasureString returns, while both
    // locals still exist.
    MeasureString(result, args, [&](const char* t) { return Text_Width(t, separation, width); });
}
GRAPHICS_BUILTIN(F_StringHeightExt) {
    const int32_t separation = Arg_Int32(args, 1), width = Arg_Int32(args, 2);
    MeasureString(result, args, [&](const char* t) { return Text_Height(t, separation, width); });
}

GRAPHICS_BUILTIN(F_DrawText) {
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    ValueText text(args, 2);
    // The pointer is good until text goes out of scope at the end of the function, so Text_Draw
    // must not be handed it for later use.
    Text_Draw(x, y, text.c_str(), -1, -1);
}

GRAPHICS_BUILTIN(F_DrawTextExt) {
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    ValueText text(args, 2);
    Text_Draw(x, y, text.c_str(), Arg_Int32(args, 3), Arg_Int32(args, 4));
}

GRAPHICS_BUILTIN(F_DrawTextTransformed) {
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    ValueText text(args, 2);
    // Without separation and width arguments, the transform values start at argument 3; in the Ext
    // form they start at 5.
    Text_DrawTransformed(x, y, text.c_str(), -1, -1, Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5));
}

GRAPHICS_BUILTIN(F_DrawTextExtTransformed) {
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    ValueText text(args, 2);
    Text_DrawTransformed(x, y, text.c_str(), Arg_Int32(args, 3), Arg_Int32(args, 4), Arg_Float(args, 5),
                         Arg_Float(args, 6), Arg_Float(args, 7));
}

GRAPHICS_BUILTIN(F_DrawTextColour) {
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    ValueText text(args, 2);
    // Four colours and then the alpha, in arguments 3 to 7; the Ext form has them two places
    // later.
    Text_DrawColour(x, y, text.c_str(), -1, -1, Colour(args, 3), Colour(args, 4), Colour(args, 5), Colour(args, 6),
                    Arg_Float(args, 7));
}

GRAPHICS_BUILTIN(F_DrawTextTransformedColour) {
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    ValueText text(args, 2);
    Text_DrawTransformedColour(x, y, text.c_str(), -1, -1, Arg_Float(args, 3), Arg_Float(args, 4), Arg_Float(args, 5),
                               Colour(args, 6), Colour(args, 7), Colour(args, 8), Colour(args, 9), Arg_Float(args, 10));
}

GRAPHICS_BUILTIN(F_DrawTextExtColour) {
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    ValueText text(args, 2);
    Text_DrawColour(x, y, text.c_str(), Arg_Int32(args, 3), Arg_Int32(args, 4), Colour(args, 5), Colour(args, 6),
                    Colour(args, 7), Colour(args, 8), Arg_Float(args, 9));
}

GRAPHICS_BUILTIN(F_DrawTextExtTransformedColour) {
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    ValueText text(args, 2);
    // The longest form, reading arguments 0 to 12: position, text, separation and width, three
    // transform values, four colours and alpha.
    Text_DrawTransformedColour(x, y, text.c_str(), Arg_Int32(args, 3), Arg_Int32(args, 4), Arg_Float(args, 5),
                               Arg_Float(args, 6), Arg_Float(args, 7), Colour(args, 8), Colour(args, 9),
                               Colour(args, 10), Colour(args, 11), Arg_Float(args, 12));
}
