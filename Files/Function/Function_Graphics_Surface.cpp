// The surface built-ins of the drawing group.
#include <utility>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Room/Room_Class.h"
#include "Platform/MemoryManager.h"

namespace {

// Gives scripts their surface operations: creating, resizing, freeing, targeting, drawing,
// copying, saving and reading pixels. The built-ins unpack the script's argument array, hand the
// work to the surface, texture and drawing calls, and put a number or a pointer in the result
// where one is wanted. Surfaces travel as integer ids, and a texture is looked up from an id
// through TextureOf once Present has found the surface. No state is kept here; the surfaces, the
// target and the render state live behind those calls, so Copy has to undo the target and state
// changes it makes.
constexpr const char* kMissing = "Trying to use non-existing surface.";

// The cast keeps the bit pattern of a negative script integer, so -1 becomes 0xFFFFFFFF instead of
// being clamped.
uint32_t ColourArg(ScriptValue* args, int n) { return uint32_t(Arg_Int32(args, n)); }

// True when the surface exists; otherwise the missing-surface report.
bool Present(int32_t id) {
    // The report is made here, so a caller that gets false just stops; reporting again would give
    // the script two errors for one mistake.
    if (Surface_Exists(id)) return true;
    Error_ShowAction(kMissing, false);
    return false;
}

// Two lookups: the surface id gives a texture id, and that id gives the texture object. Callers
// run Present first.
GPUTexture* TextureOf(int32_t id) { return texture_get(Surface_GetTexture(id)); }

// Saves a rectangle of a surface as an RGBA PNG in the save area.
void Save(int32_t id, const char* name, int32_t x, int32_t y, int32_t width, int32_t height) {
    // The block belongs to this function and must be freed below. On null no file is written and
    // no error is raised here.
    uint8_t* block = Texture_ReadPixels(TextureOf(id), x, y, width, height);
    if (!block) return;
    // Both sides are widened before the multiplication, so the product is worked out in size_t and
    // not in 32-bit int.
    const size_t pixels = size_t(width) * size_t(height);
    // Swaps bytes 0 and 2 of a pixel to get from blue, green, red, alpha to the order the PNG
    // needs: 10 20 30 FF becomes 30 20 10 FF. It must run exactly once before the write, as a
    // second pass would swap them back.
    for (size_t i = 0; i < pixels; ++i) std::swap(block[i * 4], block[i * 4 + 2]);
    write_png_file(name, block, width, height);
    MemoryManager_Free(block);
}

// Copies a rectangle between two surfaces with the destination as render target. F_SurfaceCopy and
// F_SurfaceCopyPart both end here.
void Copy(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy, int32_t width,
          int32_t height) {
    // Both ids are tested before any state changes, so an early return has nothing to undo. The
    // test stops at the first missing surface, so two missing ones give one report.
    if (!Present(destination) || !Present(source)) return;
    Surface_SetTarget(destination);
    // The push must come before the depth test is turned off, so that the pop brings the caller's
    // setting back. The pair sits inside the target change, and the two are undone in reverse
    // order.
    gpu_state_push();
    render_state_set(kRenderStateZEnable, 0);
    Texture_CopyRect(TextureOf(destination), x, y, TextureOf(source), sx, sy, width, height);
    gpu_state_pop();
    Surface_ResetTarget();
}

// Gives 0 by 0 when no room is current, so the tiled draws need no room test of their own.
void RoomSize(float* width, float* height) {
    const CRoom* room = Room_GetCurrent();
    *width = room ? float(room->width) : 0.0f;
    *height = room ? float(room->height) : 0.0f;
}

}  // namespace

namespace {
// A negative id stands for a failed create and is not logged, so both create built-ins can call
// this without checking the id.
void TagCreated(int32_t width, int32_t height, int32_t id) {
    if (id >= 0 && Debug_TagsWanted()) Debug_AddEventTag(kDebugTagGraphics, "Create %ix%i surface (id %i)", width, height, id);
}
}  // namespace

void F_SurfaceCreate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t width = Arg_Int32(args, 0), height = Arg_Int32(args, 1);
    const int32_t id = Surface_Create(width, height, -1);
    TagCreated(width, height, id);
    Value_SetReal(result, id);
}

// Takes no notice of its arguments: it reports the error and gives -1, a value that TagCreated
// also treats as no surface.
void F_SurfaceCreateExt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Error_ShowAction("surface_create_ext() not supported", false);
    Value_SetReal(result, -1);
}

void F_SurfaceCreateSpecial(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t width = Arg_Int32(args, 0), height = Arg_Int32(args, 1);
    const int32_t id = Surface_CreateExt(width, height, -1, Arg_Int32(args, 2));
    TagCreated(width, height, id);
    Value_SetReal(result, id);
}

// The result is set to 1 on success; on the failing paths it is left as the caller passed it.
void F_SurfaceResize(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0), width = Arg_Int32(args, 1), height = Arg_Int32(args, 2);
    // Tested before the id is looked at, so the limits hold for the application surface too. A
    // side of 8192 passes and 8193 is refused.
    if (width < 0 || height < 1 || width > 8192 || height > 8192) {
        Error_ShowAction("Invalid surface dimensions", false);
        return;
    }
    // The application surface takes its own path, which returns before the existence test and the
    // immediate resize below.
    if (id == Surface_GetApplicationId()) {
        // The frame drawing makes the new size at the start of the next frame.
        AppSurface_RequestResize(width, height);
        // Here 1 means that the request was made; the surface still has its old size when the
        // script goes on.
        Value_SetReal(result, 1);
        return;
    }
    if (!Surface_Exists(id)) {
        Error_ShowAction("Surface does not exist", false);
        return;
    }
    if (!Surface_Resize(id, width, height)) return;
    if (Debug_TagsWanted()) Debug_AddEventTag(kDebugTagGraphics, "Resize surface to %ix%i (id %i)", width, height, id);
    Value_SetReal(result, 1);
}

void F_SurfaceFree(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    // Logged before the free and without an existence test, so the event shows that a free was
    // asked for, not that a surface went away.
    if (Debug_TagsWanted()) Debug_AddEventTag(kDebugTagGraphics, "Free surface (id %i)", id);
    Surface_Free(id, false);
}

void F_SurfaceExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Surface_Exists(Arg_Int32(args, 0)) ? 1 : 0);
}

void F_SurfaceGetWidth(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Surface_GetWidth(Arg_Int32(args, 0)));
}

void F_SurfaceGetHeight(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Surface_GetHeight(Arg_Int32(args, 0)));
}

void F_SurfaceGetTexture(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The pointer holds the integer texture id itself, not an address, so it must not be
    // dereferenced. Going through intptr_t widens the id to pointer size before the cast.
    result->ptr = reinterpret_cast<void*>(intptr_t(Surface_GetTexture(Arg_Int32(args, 0))));
    result->flags = 0;
    result->kind = VALUE_PTR;
}

void F_SurfaceSetTarget(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The plain form fixes the first parameter at 0, so its surface id is argument 0; in the Ext
    // form the id moves to argument 1.
    Value_SetReal(result, Surface_SetTargetExt(0, Arg_Int32(args, 0)) ? 1 : 0);
}

void F_SurfaceSetTargetExt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Surface_SetTargetExt(Arg_Int32(args, 0), Arg_Int32(args, 1)) ? 1 : 0);
}

void F_SurfaceResetTarget(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Surface_ResetTarget() ? 1 : 0);
}

void F_DrawSurface(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    if (Present(id)) Surface_Draw(id, Arg_Float(args, 1), Arg_Float(args, 2));
}

void F_DrawSurfaceExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    if (Present(id))
        Surface_DrawExt(id, Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                        Arg_Float(args, 5), ColourArg(args, 6), Arg_Float(args, 7));
}

// Shares Surface_DrawStretched with the Ext form, filling in white and the value of Draw_GetAlpha
// where that form reads arguments 5 and 6.
void F_DrawSurfaceStretched(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    if (Present(id))
        Surface_DrawStretched(id, Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                              0xFFFFFF, Draw_GetAlpha());
}

void F_DrawSurfaceStretchedExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    if (Present(id))
        Surface_DrawStretched(id, Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                              ColourArg(args, 5), Arg_Float(args, 6));
}

// Passes 1.0 twice, white and the value of Draw_GetAlpha where the Ext form reads arguments 7 to
// 10.
void F_DrawSurfacePart(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Surface_DrawPart(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                     Arg_Float(args, 4), Arg_Float(args, 5), Arg_Float(args, 6), 1.0f, 1.0f, 0xFFFFFF,
                     Draw_GetAlpha());
}

void F_DrawSurfacePartExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Surface_DrawPart(Arg_Int32(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                     Arg_Float(args, 4), Arg_Float(args, 5), Arg_Float(args, 6), Arg_Float(args, 7),
                     Arg_Float(args, 8), ColourArg(args, 9), Arg_Float(args, 10));
}

void F_DrawSurfaceGeneral(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    if (Present(id))
        Surface_DrawGeneral(id, Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                            Arg_Float(args, 5), Arg_Float(args, 6), Arg_Float(args, 7), Arg_Float(args, 8),
                            Arg_Float(args, 9), ColourArg(args, 10), ColourArg(args, 11), ColourArg(args, 12),
                            ColourArg(args, 13), Arg_Float(args, 14));
}

void F_DrawSurfaceTiled(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    if (!Present(id)) return;
    float width, height;
    RoomSize(&width, &height);
    // The four floats after the two flags run from 0, 0 to the room's size, so the extent follows
    // the room and not the surface.
    Surface_DrawTiled(id, Arg_Float(args, 1), Arg_Float(args, 2), 1.0f, 1.0f, true, true, 0.0f, 0.0f, width, height,
                      0xFFFFFF, Draw_GetAlpha());
}

void F_DrawSurfaceTiledExt(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    if (!Present(id)) return;
    float width, height;
    RoomSize(&width, &height);
    Surface_DrawTiled(id, Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4), true, true,
                      0.0f, 0.0f, width, height, ColourArg(args, 5), Arg_Float(args, 6));
}

void F_SurfaceSave(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    const char* name = Arg_String(args, 1);
    // A missing surface is reported by Present, while a null name ends the call silently.
    if (Present(id) && name) Save(id, name, 0, 0, Surface_GetWidth(id), Surface_GetHeight(id));
}

void F_SurfaceSavePart(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t id = Arg_Int32(args, 0);
    const char* name = Arg_String(args, 1);
    if (Present(id) && name) Save(id, name, Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4), Arg_Int32(args, 5));
}

void F_SurfaceGetPixelExt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Set first, so that a missing surface or a failed read still gives the script 0.
    Value_SetReal(result, 0);
    const int32_t id = Arg_Int32(args, 0);
    if (!Present(id)) return;
    uint8_t* block = Texture_ReadPixels(TextureOf(id), Arg_Int32(args, 1), Arg_Int32(args, 2), 1, 1);
    if (!block) return;
    // Blue, green, red, alpha in memory: red goes to the low byte, alpha stays on top.
    const uint32_t word = uint32_t(block[2]) | uint32_t(block[1]) << 8 | uint32_t(block[0]) << 16 |
                          uint32_t(block[3]) << 24;
    // Freed after the bytes are packed into word. Bytes 10 20 30 FF (hex) give 0xFF102030.
    MemoryManager_Free(block);
    Value_SetReal(result, double(word));
}

void F_SurfaceGetPixel(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    F_SurfaceGetPixelExt(result, self, other, argc, args);
    // Reuses the number the Ext form has just stored and drops its top byte, so 0xFF102030 becomes
    // 0x102030. The largest 32-bit value fits a double exactly, so no colour bits are lost on the
    // way.
    Value_SetReal(result, double(uint32_t(result->real) & 0xFFFFFFu));
}

void F_SurfaceCopy(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t source = Arg_Int32(args, 3);
    Copy(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), source, 0, 0, Surface_GetWidth(source),
         Surface_GetHeight(source));
}

void F_SurfaceCopyPart(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Copy(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4),
         Arg_Int32(args, 5), Arg_Int32(args, 6), Arg_Int32(args, 7));
}
