// The built-in bodies of the drawing group, for its registration table.
#pragma once

#include "Files/Code/Code_Value.h"

#define GRAPHICS_BUILTIN(name) \
    void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

// The rows whose module is not built yet; the result stays undefined.
GRAPHICS_BUILTIN(F_GraphicsPending);

// Colours and draw state.
GRAPHICS_BUILTIN(F_DrawSetColour);
GRAPHICS_BUILTIN(F_DrawSetAlpha);
GRAPHICS_BUILTIN(F_DrawGetColour);
GRAPHICS_BUILTIN(F_DrawGetAlpha);
GRAPHICS_BUILTIN(F_MakeColour);
GRAPHICS_BUILTIN(F_MakeColourHSV);
GRAPHICS_BUILTIN(F_ColourGetRed);
GRAPHICS_BUILTIN(F_ColourGetGreen);
GRAPHICS_BUILTIN(F_ColourGetBlue);
GRAPHICS_BUILTIN(F_ColourGetHue);
GRAPHICS_BUILTIN(F_ColourGetSaturation);
GRAPHICS_BUILTIN(F_ColourGetValue);
GRAPHICS_BUILTIN(F_MergeColour);
GRAPHICS_BUILTIN(F_DrawSetBlendMode);
GRAPHICS_BUILTIN(F_DrawSetBlendModeExt);
GRAPHICS_BUILTIN(F_DrawSetColourWriteEnable);
GRAPHICS_BUILTIN(F_DrawSetAlphaTest);
GRAPHICS_BUILTIN(F_DrawSetAlphaTestRefValue);
GRAPHICS_BUILTIN(F_DrawGetAlphaTest);
GRAPHICS_BUILTIN(F_DrawGetAlphaTestRefValue);
GRAPHICS_BUILTIN(F_DrawClear);
GRAPHICS_BUILTIN(F_DrawClearAlpha);

// Shapes and primitives.
GRAPHICS_BUILTIN(F_DrawPoint);
GRAPHICS_BUILTIN(F_DrawLine);
GRAPHICS_BUILTIN(F_DrawLineWidth);
GRAPHICS_BUILTIN(F_DrawRectangle);
GRAPHICS_BUILTIN(F_DrawRoundRect);
GRAPHICS_BUILTIN(F_DrawRoundRectExt);
GRAPHICS_BUILTIN(F_DrawTriangle);
GRAPHICS_BUILTIN(F_DrawCircle);
GRAPHICS_BUILTIN(F_DrawEllipse);
GRAPHICS_BUILTIN(F_DrawArrow);
GRAPHICS_BUILTIN(F_DrawButton);
GRAPHICS_BUILTIN(F_DrawHealthbar);
GRAPHICS_BUILTIN(F_DrawPath);
GRAPHICS_BUILTIN(F_DrawPointColour);
GRAPHICS_BUILTIN(F_DrawLineColour);
GRAPHICS_BUILTIN(F_DrawLineWidthColour);
GRAPHICS_BUILTIN(F_DrawRectangleColour);
GRAPHICS_BUILTIN(F_DrawRoundRectColour);
GRAPHICS_BUILTIN(F_DrawRoundRectColourExt);
GRAPHICS_BUILTIN(F_DrawTriangleColour);
GRAPHICS_BUILTIN(F_DrawCircleColour);
GRAPHICS_BUILTIN(F_DrawEllipseColour);
GRAPHICS_BUILTIN(F_DrawSetCirclePrecision);
GRAPHICS_BUILTIN(F_DrawPrimitiveBegin);
GRAPHICS_BUILTIN(F_DrawPrimitiveBeginTexture);
GRAPHICS_BUILTIN(F_DrawPrimitiveEnd);
GRAPHICS_BUILTIN(F_DrawVertex);
GRAPHICS_BUILTIN(F_DrawVertexColour);
GRAPHICS_BUILTIN(F_DrawVertexTexture);
GRAPHICS_BUILTIN(F_DrawVertexTextureColour);

// Surfaces.
GRAPHICS_BUILTIN(F_SurfaceCreate);
GRAPHICS_BUILTIN(F_SurfaceCreateExt);
GRAPHICS_BUILTIN(F_SurfaceCreateSpecial);
GRAPHICS_BUILTIN(F_SurfaceResize);
GRAPHICS_BUILTIN(F_SurfaceFree);
GRAPHICS_BUILTIN(F_SurfaceExists);
GRAPHICS_BUILTIN(F_SurfaceGetWidth);
GRAPHICS_BUILTIN(F_SurfaceGetHeight);
GRAPHICS_BUILTIN(F_SurfaceGetTexture);
GRAPHICS_BUILTIN(F_SurfaceSetTarget);
GRAPHICS_BUILTIN(F_SurfaceSetTargetExt);
GRAPHICS_BUILTIN(F_SurfaceResetTarget);
GRAPHICS_BUILTIN(F_DrawSurface);
GRAPHICS_BUILTIN(F_DrawSurfaceExt);
GRAPHICS_BUILTIN(F_DrawSurfaceStretched);
GRAPHICS_BUILTIN(F_DrawSurfaceStretchedExt);
GRAPHICS_BUILTIN(F_DrawSurfacePart);
GRAPHICS_BUILTIN(F_DrawSurfacePartExt);
GRAPHICS_BUILTIN(F_DrawSurfaceGeneral);
GRAPHICS_BUILTIN(F_DrawSurfaceTiled);
GRAPHICS_BUILTIN(F_DrawSurfaceTiledExt);
GRAPHICS_BUILTIN(F_SurfaceSave);
GRAPHICS_BUILTIN(F_SurfaceSavePart);
GRAPHICS_BUILTIN(F_SurfaceGetPixel);
GRAPHICS_BUILTIN(F_SurfaceGetPixelExt);
GRAPHICS_BUILTIN(F_SurfaceCopy);
GRAPHICS_BUILTIN(F_SurfaceCopyPart);
