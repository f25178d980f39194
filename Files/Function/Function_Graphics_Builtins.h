// The built-in bodies of the drawing group, for its registration table.
#pragma once

#include "Files/Code/Code_Value.h"

// Each name below becomes a function of one signature: the result slot first, then two instances,
// the argument count and the argument array. One pointer type therefore fits them all in a
// registration table. The display, window, colour, shape and primitive bodies read their arguments
// by index and never look at the count, so the right number of arguments is a precondition of the
// call. A body without an answer leaves the result slot as it found it. Answers of more than one
// number go through Builtin_MakeRealArray.
#define GRAPHICS_BUILTIN(name) \
    void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

// Makes result a one-row array of the numbers.
void Builtin_MakeRealArray(ScriptValue* result, const double* values, int32_t count);

// Display and window.
GRAPHICS_BUILTIN(F_DisplayGetWidth);
GRAPHICS_BUILTIN(F_DisplayGetHeight);
GRAPHICS_BUILTIN(F_DisplayGetColourDepth);
GRAPHICS_BUILTIN(F_DisplayGetFrequency);
// Answers 0 without asking the host, as F_DisplaySetUiVisibility does.
GRAPHICS_BUILTIN(F_DisplayGetOrientation);
// The four display setters answer 1 when the host took the mode and 0 when it refused it.
GRAPHICS_BUILTIN(F_DisplaySetSize);
GRAPHICS_BUILTIN(F_DisplaySetColourDepth);
GRAPHICS_BUILTIN(F_DisplaySetFrequency);
// Takes width, height, frequency and colour depth, in that order. The host call wants the last two
// the other way round, so keep the script order here and swap only at the host.
GRAPHICS_BUILTIN(F_DisplaySetAll);
// Takes the same four arguments as F_DisplaySetAll but only asks whether the mode is possible: it
// changes no mode and resets no device.
GRAPHICS_BUILTIN(F_DisplayTestAll);
// Takes the wanted multisample count and the vsync flag. It sets a countdown instead of resetting
// the device during the call, and it writes no answer.
GRAPHICS_BUILTIN(F_DisplayReset);
GRAPHICS_BUILTIN(F_DisplayMouseGetX);
GRAPHICS_BUILTIN(F_DisplayMouseGetY);
// Does nothing while the window lacks the focus, and gives the script no sign of that.
GRAPHICS_BUILTIN(F_DisplayMouseSet);
GRAPHICS_BUILTIN(F_DrawEnableDrawEvent);
GRAPHICS_BUILTIN(F_DisplayGetVertexBufferMethod);
GRAPHICS_BUILTIN(F_DisplayGetAlternateSync);
// This setter and F_DisplaySetAlternateSync answer 0 whatever they are given, so the answer can't
// be used to test for success.
GRAPHICS_BUILTIN(F_DisplaySetVertexBufferMethod);
GRAPHICS_BUILTIN(F_DisplaySetAlternateSync);
GRAPHICS_BUILTIN(F_DisplaySetUiVisibility);
GRAPHICS_BUILTIN(F_DrawEnableSwfAa);
GRAPHICS_BUILTIN(F_DrawSetSwfAaLevel);
GRAPHICS_BUILTIN(F_DrawGetSwfAaLevel);
// One empty body that several setter names can share, because it reads no argument and writes no
// result.
GRAPHICS_BUILTIN(F_WindowIgnoredSetter);
// A constant 1, while F_WindowGetZero is a constant 0 for getters whose answer is "no" or "none".
GRAPHICS_BUILTIN(F_WindowGetVisible);
GRAPHICS_BUILTIN(F_WindowGetZero);
GRAPHICS_BUILTIN(F_WindowSetFullscreen);
GRAPHICS_BUILTIN(F_WindowGetFullscreen);
GRAPHICS_BUILTIN(F_WindowSetCaption);
GRAPHICS_BUILTIN(F_WindowGetCaption);
GRAPHICS_BUILTIN(F_WindowSetCursor);
GRAPHICS_BUILTIN(F_WindowGetCursor);
GRAPHICS_BUILTIN(F_WindowSetColour);
GRAPHICS_BUILTIN(F_WindowGetColour);
GRAPHICS_BUILTIN(F_WindowSetMinWidth);
GRAPHICS_BUILTIN(F_WindowSetMaxWidth);
GRAPHICS_BUILTIN(F_WindowSetMinHeight);
GRAPHICS_BUILTIN(F_WindowSetMaxHeight);
GRAPHICS_BUILTIN(F_WindowSetPosition);
GRAPHICS_BUILTIN(F_WindowSetSize);
GRAPHICS_BUILTIN(F_WindowSetRectangle);
GRAPHICS_BUILTIN(F_WindowCenter);
GRAPHICS_BUILTIN(F_WindowGetX);
GRAPHICS_BUILTIN(F_WindowGetY);
GRAPHICS_BUILTIN(F_WindowGetWidth);
GRAPHICS_BUILTIN(F_WindowGetHeight);
// Takes a rectangle as two corners and answers eight numbers for each adapter in one flat row. The
// first four are the part of the rectangle on that adapter, the last four are the adapter's own
// left, top, right and bottom. Two adapters give 16 numbers, with the second adapter starting at
// index 8.
GRAPHICS_BUILTIN(F_WindowGetVisibleRects);
GRAPHICS_BUILTIN(F_WindowMouseGetX);
GRAPHICS_BUILTIN(F_WindowMouseGetY);
GRAPHICS_BUILTIN(F_WindowMouseSet);
// Takes a view number, unlike the F_WindowViewsMouseGetX pair, which takes no argument and asks
// for mouse device 0.
GRAPHICS_BUILTIN(F_WindowViewMouseGetX);
GRAPHICS_BUILTIN(F_WindowViewMouseGetY);
GRAPHICS_BUILTIN(F_WindowViewsMouseGetX);
GRAPHICS_BUILTIN(F_WindowViewsMouseGetY);
GRAPHICS_BUILTIN(F_ScreenSave);
// Takes the file name, then x, y, width and height. A part outside the client area is cut off, and
// no file is written when nothing is left.
GRAPHICS_BUILTIN(F_ScreenSavePart);
// Takes a point in room coordinates and answers the low 24 bits of the pixel. F_DrawGetPixelExt
// takes the same point and keeps all 32 bits.
GRAPHICS_BUILTIN(F_DrawGetPixel);
GRAPHICS_BUILTIN(F_DrawGetPixelExt);

// Colours and draw state.
GRAPHICS_BUILTIN(F_DrawSetColour);
GRAPHICS_BUILTIN(F_DrawSetAlpha);
GRAPHICS_BUILTIN(F_DrawGetColour);
GRAPHICS_BUILTIN(F_DrawGetAlpha);
// Red is the lowest byte: 255, 128, 0 gives 255 + 128 * 256 = 33023. The three F_ColourGet channel
// readers rely on the same layout.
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
// Makes the clear colour fully opaque, while F_DrawClearAlpha takes the alpha as a second
// argument.
GRAPHICS_BUILTIN(F_DrawClear);
GRAPHICS_BUILTIN(F_DrawClearAlpha);

// Shapes and primitives.
GRAPHICS_BUILTIN(F_DrawPoint);
GRAPHICS_BUILTIN(F_DrawLine);
GRAPHICS_BUILTIN(F_DrawLineWidth);
GRAPHICS_BUILTIN(F_DrawRectangle);
// The corner size is fixed at 10 by 10. F_DrawRoundRectExt takes its own two sizes, which moves
// the outline flag from argument 4 to argument 6.
GRAPHICS_BUILTIN(F_DrawRoundRect);
GRAPHICS_BUILTIN(F_DrawRoundRectExt);
GRAPHICS_BUILTIN(F_DrawTriangle);
GRAPHICS_BUILTIN(F_DrawCircle);
GRAPHICS_BUILTIN(F_DrawEllipse);
GRAPHICS_BUILTIN(F_DrawArrow);
GRAPHICS_BUILTIN(F_DrawButton);
// Takes eleven arguments. Only the two end colours of the bar come from the script; the middle one
// is worked out from them.
GRAPHICS_BUILTIN(F_DrawHealthbar);
// Takes the path, x, y and the absolute flag. With the flag set, x and y are not read.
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
// Starts a primitive without a texture. The vertex built-ins follow, and F_DrawPrimitiveEnd closes
// it; F_DrawPath goes through the same three steps by itself.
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

// Sprites and backgrounds.
GRAPHICS_BUILTIN(F_DrawSelf);
// Function_Graphics.h declares plain-parameter forms of draw_sprite, draw_sprite_ext and
// draw_sprite_part for compiled code, so a change in what these built-ins do must be made to agree
// with them.
GRAPHICS_BUILTIN(F_DrawSprite);
GRAPHICS_BUILTIN(F_DrawSpriteExt);
GRAPHICS_BUILTIN(F_DrawSpritePos);
GRAPHICS_BUILTIN(F_DrawSpriteStretched);
GRAPHICS_BUILTIN(F_DrawSpriteStretchedExt);
GRAPHICS_BUILTIN(F_DrawSpritePart);
GRAPHICS_BUILTIN(F_DrawSpritePartExt);
GRAPHICS_BUILTIN(F_DrawSpriteGeneral);
GRAPHICS_BUILTIN(F_DrawSpriteTiled);
GRAPHICS_BUILTIN(F_DrawSpriteTiledExt);
GRAPHICS_BUILTIN(F_DrawBackground);
GRAPHICS_BUILTIN(F_DrawBackgroundExt);
GRAPHICS_BUILTIN(F_DrawBackgroundStretched);
GRAPHICS_BUILTIN(F_DrawBackgroundStretchedExt);
GRAPHICS_BUILTIN(F_DrawBackgroundPart);
GRAPHICS_BUILTIN(F_DrawBackgroundPartExt);
GRAPHICS_BUILTIN(F_DrawBackgroundGeneral);
GRAPHICS_BUILTIN(F_DrawBackgroundTiled);
GRAPHICS_BUILTIN(F_DrawBackgroundTiledExt);

// Textures.
GRAPHICS_BUILTIN(F_SpriteGetTexture);
GRAPHICS_BUILTIN(F_BackgroundGetTexture);
GRAPHICS_BUILTIN(F_SpriteGetUvs);
GRAPHICS_BUILTIN(F_BackgroundGetUvs);
GRAPHICS_BUILTIN(F_TextureGetUvs);
GRAPHICS_BUILTIN(F_TextureExists);
GRAPHICS_BUILTIN(F_TextureGetWidth);
GRAPHICS_BUILTIN(F_TextureGetHeight);
GRAPHICS_BUILTIN(F_TexturePreload);
GRAPHICS_BUILTIN(F_TextureSetPriority);
GRAPHICS_BUILTIN(F_TextureSetInterpolation);
GRAPHICS_BUILTIN(F_TextureSetInterpolationExt);
GRAPHICS_BUILTIN(F_TextureSetRepeat);
GRAPHICS_BUILTIN(F_TextureSetRepeatExt);
GRAPHICS_BUILTIN(F_TextureSetBlending);
GRAPHICS_BUILTIN(F_TextureGlobalScale);
GRAPHICS_BUILTIN(F_ShaderEnableCornerId);
GRAPHICS_BUILTIN(F_FontGetTexture);
GRAPHICS_BUILTIN(F_FontGetUvs);

// Text.
GRAPHICS_BUILTIN(F_DrawSetFont);
GRAPHICS_BUILTIN(F_DrawSetHAlign);
GRAPHICS_BUILTIN(F_DrawSetVAlign);
GRAPHICS_BUILTIN(F_StringWidth);
GRAPHICS_BUILTIN(F_StringHeight);
GRAPHICS_BUILTIN(F_StringWidthExt);
GRAPHICS_BUILTIN(F_StringHeightExt);
GRAPHICS_BUILTIN(F_DrawText);
GRAPHICS_BUILTIN(F_DrawTextExt);
GRAPHICS_BUILTIN(F_DrawTextTransformed);
GRAPHICS_BUILTIN(F_DrawTextExtTransformed);
GRAPHICS_BUILTIN(F_DrawTextColour);
GRAPHICS_BUILTIN(F_DrawTextTransformedColour);
GRAPHICS_BUILTIN(F_DrawTextExtColour);
GRAPHICS_BUILTIN(F_DrawTextExtTransformedColour);

// Tiles.
GRAPHICS_BUILTIN(F_TileGetX);
GRAPHICS_BUILTIN(F_TileGetY);
GRAPHICS_BUILTIN(F_TileGetLeft);
GRAPHICS_BUILTIN(F_TileGetTop);
GRAPHICS_BUILTIN(F_TileGetWidth);
GRAPHICS_BUILTIN(F_TileGetHeight);
GRAPHICS_BUILTIN(F_TileGetDepth);
GRAPHICS_BUILTIN(F_TileGetVisible);
GRAPHICS_BUILTIN(F_TileGetXScale);
GRAPHICS_BUILTIN(F_TileGetYScale);
GRAPHICS_BUILTIN(F_TileGetBlend);
GRAPHICS_BUILTIN(F_TileGetAlpha);
GRAPHICS_BUILTIN(F_TileGetBackground);
GRAPHICS_BUILTIN(F_TileSetVisible);
GRAPHICS_BUILTIN(F_TileSetBackground);
GRAPHICS_BUILTIN(F_TileSetRegion);
GRAPHICS_BUILTIN(F_TileSetPosition);
GRAPHICS_BUILTIN(F_TileSetDepth);
GRAPHICS_BUILTIN(F_TileSetScale);
GRAPHICS_BUILTIN(F_TileSetBlend);
GRAPHICS_BUILTIN(F_TileSetAlpha);
GRAPHICS_BUILTIN(F_TileGetCount);
GRAPHICS_BUILTIN(F_TileGetId);
GRAPHICS_BUILTIN(F_TileGetIds);
GRAPHICS_BUILTIN(F_TileGetIdsAtDepth);
GRAPHICS_BUILTIN(F_TileAdd);
GRAPHICS_BUILTIN(F_TileExists);
GRAPHICS_BUILTIN(F_TileDelete);
GRAPHICS_BUILTIN(F_TileLayerHide);
GRAPHICS_BUILTIN(F_TileLayerShow);
GRAPHICS_BUILTIN(F_TileLayerDelete);
GRAPHICS_BUILTIN(F_TileLayerShift);
GRAPHICS_BUILTIN(F_TileLayerFind);
GRAPHICS_BUILTIN(F_TileLayerDeleteAt);
GRAPHICS_BUILTIN(F_TileLayerDepth);

// Vector shapes.
GRAPHICS_BUILTIN(F_CollisionShape);
GRAPHICS_BUILTIN(F_DrawShape);
GRAPHICS_BUILTIN(F_DrawShapeString);

// Skeleton sprites.
GRAPHICS_BUILTIN(F_SkeletonAnimationSet);
GRAPHICS_BUILTIN(F_SkeletonAnimationSetExt);
GRAPHICS_BUILTIN(F_SkeletonAnimationGet);
GRAPHICS_BUILTIN(F_SkeletonAnimationMix);
GRAPHICS_BUILTIN(F_SkeletonAnimationGetDuration);
GRAPHICS_BUILTIN(F_SkeletonAnimationGetFrames);
GRAPHICS_BUILTIN(F_SkeletonAnimationClear);
GRAPHICS_BUILTIN(F_SkeletonAnimationGetFrame);
GRAPHICS_BUILTIN(F_SkeletonAnimationSetFrame);
GRAPHICS_BUILTIN(F_SkeletonSkinSet);
GRAPHICS_BUILTIN(F_SkeletonSkinGet);
GRAPHICS_BUILTIN(F_SkeletonAttachmentSet);
GRAPHICS_BUILTIN(F_SkeletonAttachmentGet);
GRAPHICS_BUILTIN(F_SkeletonAttachmentCreate);
GRAPHICS_BUILTIN(F_SkeletonCollisionDrawSet);
GRAPHICS_BUILTIN(F_SkeletonBoneDataGet);
GRAPHICS_BUILTIN(F_SkeletonBoneDataSet);
GRAPHICS_BUILTIN(F_SkeletonBoneStateGet);
GRAPHICS_BUILTIN(F_SkeletonBoneStateSet);
GRAPHICS_BUILTIN(F_SkeletonGetMinMax);
GRAPHICS_BUILTIN(F_SkeletonGetNumBounds);
GRAPHICS_BUILTIN(F_SkeletonGetBounds);
GRAPHICS_BUILTIN(F_SkeletonAnimationList);
GRAPHICS_BUILTIN(F_SkeletonSkinList);
GRAPHICS_BUILTIN(F_SkeletonSlotData);
GRAPHICS_BUILTIN(F_DrawSkeleton);
GRAPHICS_BUILTIN(F_DrawSkeletonTime);
GRAPHICS_BUILTIN(F_DrawSkeletonInstance);
GRAPHICS_BUILTIN(F_DrawSkeletonCollision);
