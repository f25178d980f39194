// The colour, draw-state, shape and primitive built-ins of the drawing group.
#include <cmath>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"

namespace {

// Script calls for colours, draw state, shapes and primitives are turned into calls of the drawing
// layer here. The bodies pick arguments by position, convert them to floats, flags or colours and
// pass them on, while getters write one real number back. The draw colour, alpha and open
// primitive live in that layer, so the order of script calls matters: a state set by one call
// holds for later drawing, and vertices belong between a begin and an end. DrawPath, the packing
// of channels and the healthbar's middle colour are the parts worked out on the spot.
uint32_t ColourArg(ScriptValue* args, int n) { return uint32_t(Arg_Int32(args, n)); }
// Only the low eight bits count, so values wrap instead of being clamped: 255 stays 255, 256
// becomes 0 and -1 becomes 255.
uint8_t LowByte(ScriptValue* args, int n) { return uint8_t(Arg_Int32(args, n) & 0xFF); }

// A path as a line strip in the draw colour: one vertex every 4 pixels of its length, moved by
// (x, y) when absolute, else so that it starts at (x, y).
void DrawPath(const CPath& path, float x, float y, bool absolute) {
    // In the default rounding mode a half goes to the even number: a length of 100 gives 25 steps,
    // and a length of 10 gives 2.5 and so 2.
    const double samples = std::nearbyint(double(path.GetLength()) / 4.0);
    // Written as a negation so that a length that is not a number is turned away too. A path of
    // length 2 or less rounds to 0 steps and draws nothing, which also keeps the division below
    // from dividing by 0.
    if (!(samples >= 1.0)) return;
    if (!absolute) {
        // Taking the start off the offset puts the first vertex on the given point. With a start
        // at 100 and a wanted x of 20 the offset becomes -80, and 100 - 80 is 20 again.
        const PathPoint start = path.GetPosition(0.0f);
        x -= start.x;
        y -= start.y;
    }
    // The limit is compared as a double before the cast, so a huge length is never cast to an
    // integer that can't hold it.
    const int32_t n = samples > kPrimitiveMaxVertices ? kPrimitiveMaxVertices : int32_t(samples);
    // The -1 stands where the textured form passes its texture.
    Draw_PrimitiveBegin(3, -1);
    // The end is included, so 25 steps give 26 vertices and the last one sits at the end of the
    // path.
    for (int32_t k = 0; k <= n; ++k) {
        // The position runs from 0 to 1 along the path. It is divided as a double and only then
        // narrowed, so the steps gather no rounding error from one to the next.
        const PathPoint p = path.GetPosition(float(double(k) / samples));
        Draw_Vertex(p.x + x, p.y + y);
    }
    Draw_PrimitiveEnd();
}

}  // namespace

// ---- colours and draw state --------------------------------------------------------------

void F_DrawSetColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_SetColour(ColourArg(args, 0));
}

void F_DrawSetAlpha(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) { Draw_SetAlpha(Arg_Float(args, 0)); }

void F_DrawGetColour(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // The mask keeps the answer to the three colour channels, whatever the top byte holds.
    Value_SetReal(result, double(Draw_GetColour() & 0xFFFFFFu));
}

void F_DrawGetAlpha(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, double(Draw_GetAlpha()));
}

void F_MakeColour(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // No clamping: an excess spills into the next channel.
    const double red = Arg_Int32(args, 0), green = Arg_Int32(args, 1), blue = Arg_Int32(args, 2);
    // Red 300 with no green gives 300, which reads back as red 44 and green 1. The sum is made in
    // doubles, so large inputs do not overflow an integer on the way.
    Value_SetReal(result, red + green * 256.0 + blue * 65536.0);
}

void F_MakeColourHSV(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Hue, saturation and value each run from 0 to 255 here, so a hue given in degrees would wrap
    // at 256.
    Value_SetReal(result, double(Colour_FromHSV(LowByte(args, 0), LowByte(args, 1), LowByte(args, 2))));
}

void F_ColourGetRed(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Red sits in the lowest byte. For 33023, which is 0x80FF, red is 255, green is 128 and blue
    // is 0.
    Value_SetReal(result, double(ColourArg(args, 0) & 0xFFu));
}

void F_ColourGetGreen(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The shift binds tighter than the mask, so green is moved down first and then cut to one
    // byte.
    Value_SetReal(result, double(ColourArg(args, 0) >> 8 & 0xFFu));
}

void F_ColourGetBlue(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, double(ColourArg(args, 0) >> 16 & 0xFFu));
}

void F_ColourGetHue(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Each of the three readers converts the whole colour and keeps one field of it.
    Value_SetReal(result, double(Colour_ToHSV(ColourArg(args, 0)).hue));
}

void F_ColourGetSaturation(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, double(Colour_ToHSV(ColourArg(args, 0)).saturation));
}

void F_ColourGetValue(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, double(Colour_ToHSV(ColourArg(args, 0)).value));
}

void F_MergeColour(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The third argument is the share of the mix, passed on unclamped; the healthbar uses the same
    // function with 0.5.
    Value_SetReal(result, double(Colour_Merge(ColourArg(args, 0), ColourArg(args, 1), Arg_Float(args, 2))));
}

void F_DrawSetBlendMode(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Graphics_SetBlendMode(Arg_Int32(args, 0));
}

void F_DrawSetBlendModeExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Graphics_SetBlendFactors(uint32_t(Arg_Int32(args, 0)), uint32_t(Arg_Int32(args, 1)));
}

void F_DrawSetColourWriteEnable(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Graphics_SetColourWriteEnable(Arg_Bool(args, 0), Arg_Bool(args, 1), Arg_Bool(args, 2), Arg_Bool(args, 3));
}

void F_DrawSetAlphaTest(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Graphics_SetAlphaTestEnable(Arg_Bool(args, 0));
}

void F_DrawSetAlphaTestRefValue(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The cast turns a negative reference into a large unsigned number, and no limit is applied
    // here.
    Graphics_SetAlphaTestRef(uint32_t(Arg_Int32(args, 0)));
}

void F_DrawGetAlphaTest(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Graphics_GetAlphaTestEnable() ? 1.0 : 0.0);
}

void F_DrawGetAlphaTestRefValue(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, double(Graphics_GetAlphaTestRef()));
}

void F_DrawClear(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The top byte of the script's colour is thrown away and replaced by 255, so a plain 24-bit
    // colour never clears to a transparent target: 0x0000FF becomes 0xFF0000FF.
    Draw_Clear((ColourArg(args, 0) & 0xFFFFFFu) | 0xFF000000u);
}

void F_DrawClearAlpha(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Here the colour is passed whole and the alpha travels beside it, so there is no masking.
    Draw_ClearAlpha(ColourArg(args, 0), Arg_Float(args, 1));
}

// ---- shapes ------------------------------------------------------------------------------

void F_DrawPoint(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_Point(Arg_Float(args, 0), Arg_Float(args, 1));
}

void F_DrawLine(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_Line(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3));
}

void F_DrawLineWidth(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_LineWidth(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4));
}

void F_DrawRectangle(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_Rectangle(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Bool(args, 4));
}

void F_DrawRoundRect(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The two 10s are the corner sizes that F_DrawRoundRectExt takes from the script.
    // F_DrawRoundRectColour repeats them, so change both together to keep plain and coloured
    // corners alike.
    Draw_RoundRect(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), 10.0f, 10.0f,
                   Arg_Bool(args, 4));
}

void F_DrawRoundRectExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // This flag is tested as a number above zero and not through Arg_Bool: 0.25 counts as set and
    // -1 does not. F_DrawTriangle does the same, while the coloured forms of both use Arg_Bool.
    Draw_RoundRect(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                   Arg_Float(args, 5), Arg_Float(args, 6) > 0.0f);
}

void F_DrawTriangle(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_Triangle(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                  Arg_Float(args, 5), Arg_Float(args, 6) > 0.0f);
}

void F_DrawCircle(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_Circle(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Bool(args, 3));
}

void F_DrawEllipse(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_Ellipse(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Bool(args, 4));
}

void F_DrawArrow(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_Arrow(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4));
}

void F_DrawButton(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_Button(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Bool(args, 4));
}

void F_DrawHealthbar(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const uint32_t minimum = ColourArg(args, 6), maximum = ColourArg(args, 7);
    // The middle colour is an even mix of the two ends, passed between them. The back colour is
    // argument 5, ahead of both ends, and the direction and the two flags follow as arguments 8 to
    // 10.
    Draw_Healthbar(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                   ColourArg(args, 5), minimum, Colour_Merge(minimum, maximum, 0.5f), maximum, Arg_Int32(args, 8),
                   Arg_Bool(args, 9), Arg_Bool(args, 10));
}

void F_DrawPath(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const CPath* path = Path_Get(Arg_Int32(args, 0));
    // An unknown path is reported and the call ends here, before the other arguments are read and
    // before a primitive is begun.
    if (!path) {
        Error_ShowAction("Trying to drawn non-existing path.", false);
        return;
    }
    const bool absolute = Arg_Bool(args, 3);
    // An absolute path stays where its own points lie, so its offset is 0 and arguments 1 and 2
    // are not even converted.
    DrawPath(*path, absolute ? 0.0f : Arg_Float(args, 1), absolute ? 0.0f : Arg_Float(args, 2), absolute);
}

void F_DrawPointColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_PointColour(Arg_Float(args, 0), Arg_Float(args, 1), ColourArg(args, 2));
}

void F_DrawLineColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_LineColour(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), ColourArg(args, 4),
                    ColourArg(args, 5));
}

void F_DrawLineWidthColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_LineWidthColour(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                         Arg_Float(args, 4), ColourArg(args, 5), ColourArg(args, 6));
}

void F_DrawRectangleColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Four colours stand between the corners and the flag, so the outline flag is argument 8 here
    // and argument 4 in F_DrawRectangle.
    Draw_RectangleColour(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                         ColourArg(args, 4), ColourArg(args, 5), ColourArg(args, 6), ColourArg(args, 7),
                         Arg_Bool(args, 8));
}

void F_DrawRoundRectColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_RoundRectColour(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), 10.0f, 10.0f,
                         ColourArg(args, 4), ColourArg(args, 5), Arg_Bool(args, 6));
}

void F_DrawRoundRectColourExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_RoundRectColour(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                         Arg_Float(args, 4), Arg_Float(args, 5), ColourArg(args, 6), ColourArg(args, 7),
                         Arg_Bool(args, 8));
}

void F_DrawTriangleColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The three colours follow the three points in the same order, which puts the flag at argument
    // 9.
    Draw_TriangleColour(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                        Arg_Float(args, 4), Arg_Float(args, 5), ColourArg(args, 6), ColourArg(args, 7),
                        ColourArg(args, 8), Arg_Bool(args, 9));
}

void F_DrawCircleColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_CircleColour(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), ColourArg(args, 3), ColourArg(args, 4),
                      Arg_Bool(args, 5));
}

void F_DrawEllipseColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Draw_EllipseColour(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                       ColourArg(args, 4), ColourArg(args, 5), Arg_Bool(args, 6));
}

void F_DrawSetCirclePrecision(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The number goes on as given; any limit on it is up to the drawing layer.
    Draw_SetCirclePrecision(Arg_Int32(args, 0));
}

void F_DrawPrimitiveBegin(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The kind of primitive is passed on unchecked.
    Draw_PrimitiveBegin(Arg_Int32(args, 0), -1);
}

void F_DrawPrimitiveBeginTexture(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The texture is read with Arg_Ptr and not as a 32-bit integer, since it is a pointer-sized
    // value.
    Draw_PrimitiveBegin(Arg_Int32(args, 0), Arg_Ptr(args, 1));
}

void F_DrawPrimitiveEnd(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { Draw_PrimitiveEnd(); }

void F_DrawVertex(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Gives a position only, so the vertex takes the current draw colour, which is also how
    // DrawPath gets its colour.
    Draw_Vertex(Arg_Float(args, 0), Arg_Float(args, 1));
}

void F_DrawVertexColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Colour and alpha come from the call itself, as two separate arguments, and serve this vertex
    // alone.
    Draw_VertexColour(Arg_Float(args, 0), Arg_Float(args, 1), ColourArg(args, 2), Arg_Float(args, 3));
}

void F_DrawVertexTexture(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Arguments 2 and 3 are the texture coordinates, which are of use after
    // F_DrawPrimitiveBeginTexture.
    Draw_VertexTexture(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3));
}

void F_DrawVertexTextureColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // The texture pair stands before the colour, so colour and alpha are arguments 4 and 5 here
    // but 2 and 3 in F_DrawVertexColour.
    Draw_VertexTextureColour(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                             ColourArg(args, 4), Arg_Float(args, 5));
}
