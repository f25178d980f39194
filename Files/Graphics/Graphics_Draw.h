// The draw colour and alpha, clearing, every untextured 2-D shape (points, lines, rectangles,
// round rectangles, triangles, circles, ellipses, arrows, buttons, health bars) and the
// script-built primitives, all written into the vertex batch at the current drawing depth.
// Colours given as script colours (0x00BBGGRR) take the draw alpha.
#pragma once

#include <cstdint>

// ---- colour and alpha --------------------------------------------------------------------
void Draw_SetColour(uint32_t colour);
void Draw_SetAlpha(float alpha);
uint32_t Draw_GetColour();       // script colour, 24 bits
float Draw_GetAlpha();           // 0..1
uint32_t Draw_GetColourARGB();   // the device word, draw alpha on top
// The colour that game end restores (from the options' "@@DrawColour"); it also becomes the
// current colour.
void Draw_SetDefaultColour(uint32_t colour);
// Game end: the default colour and full alpha again.
void Draw_ResetColourAndAlpha();

// ---- clearing ----------------------------------------------------------------------------
// colour 0xAABBGGRR: the whole current target with depth 1 and stencil 0.
void Draw_Clear(uint32_t colour);
void Draw_ClearAlpha(uint32_t colour, double alpha);

// ---- shapes ------------------------------------------------------------------------------
void Draw_Point(float x, float y);
void Draw_PointColour(float x, float y, uint32_t colour);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
void Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2);
void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, bool outline);
void Draw_RoundRect(float x1, float y1, float x2, float y2, float xRadius, float yRadius, bool outline);
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float xRadius, float yRadius, uint32_t centre,
                          uint32_t edge, bool outline);
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, bool outline);
// 4..64, rounded down to a multiple of 4; 24 after start-up.
void Draw_SetCirclePrecision(int32_t precision);
int32_t Draw_GetCirclePrecision();
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
void Draw_Circle(float x, float y, float radius, bool outline);
void Draw_CircleColour(float x, float y, float radius, uint32_t centre, uint32_t edge, bool outline);
void Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void Draw_Button(float x1, float y1, float x2, float y2, bool up);
void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minimum,
                    uint32_t middle, uint32_t maximum, int32_t direction, bool showBack, bool showBorder);

// ---- script primitives -------------------------------------------------------------------
// Kinds: 1 point list, 2 line list, 3 line strip, 4 triangle list, 5 triangle strip, 6 fan.
constexpr int32_t kPrimitiveMaxVertices = 1001;
// texture: -1 none, a texture-page index, or the address of a texture-page entry.
void Draw_PrimitiveBegin(int32_t kind, intptr_t texture);
void Draw_Vertex(float x, float y);
void Draw_VertexColour(float x, float y, uint32_t colour, double alpha);
void Draw_VertexTexture(float x, float y, float u, float v);
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, double alpha);
void Draw_PrimitiveEnd();
int32_t Draw_PrimitiveVertexCount();
