// The 3-D drawing, model and light built-ins: each reads its arguments and calls the 3-D
// routines of the drawing code.
#include "Files/Function/Function_D3D.h"

#include <cmath>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Function/Function_D3D_Builtins.h"
#include "Files/Function/Function_GpuState.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Graphics/Graphics_3D_Model.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Graphics/Graphics_Primitive3D.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_FileSafety.h"
#include "Platform/Double.h"

namespace {

using Args = ScriptValue*;

// The three short readers take a zero-based argument position and do no count check of their own.
// A body may therefore read only positions below the count in its registration row: F_SetFog reads
// 0 to 3 and its row says 4. When a body gains an argument, each row that names it has to change
// too.
float F(Args a, int n) { return Arg_Float(a, n); }
int32_t I(Args a, int n) { return Arg_Int32(a, n); }
bool B(Args a, int n) { return Arg_Bool(a, n); }

// The two path checks refuse a length equal to this as well as anything above it, so the longest
// path handed on has 1023 characters, or 1024 bytes with its terminating null.
constexpr size_t kMostPathBytes = 1024;

// ---- set-up and render settings ---------------------------------------------------------

D3D_BUILTIN(F_Start) {
    // Start and end are the same call with opposite flags. Both also answer 1 to the script, while
    // the setters below them write no result at all.
    Graphics_Set3DMode(true);
    Value_SetReal(result, 1);
}
D3D_BUILTIN(F_End) {
    Graphics_Set3DMode(false);
    Value_SetReal(result, 1);
}
D3D_BUILTIN(F_SetPerspective) { Graphics_SetPerspective(B(args, 0)); }
D3D_BUILTIN(F_SetHidden) { Graphics_SetHidden(B(args, 0)); }
D3D_BUILTIN(F_SetDepth) { Graphics_SetDepth(F(args, 0)); }
D3D_BUILTIN(F_SetShading) { Graphics_SetShading(B(args, 0)); }
D3D_BUILTIN(F_SetFog) {
    // Start and end are whole numbers, the colour the nearest one.
    const int32_t colour = Double_ToInt32(std::nearbyint(Arg_Real(args, 1)));
    // The nearest whole colour is found with nearbyint, which under the default rounding mode
    // sends exact halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Start and end are
    // narrowed to 16 bits here, so their usable range is -32768 to 32767.
    Graphics_SetFog(B(args, 0), colour, int16_t(I(args, 2)), int16_t(I(args, 3)));
}
D3D_BUILTIN(F_SetCulling) { Graphics_SetCulling(B(args, 0)); }
D3D_BUILTIN(F_SetZWriteEnable) { Graphics_SetZWriteEnable(B(args, 0)); }

// ---- primitives ---------------------------------------------------------------------------

D3D_BUILTIN(F_PrimitiveBegin) { Primitive3D_Begin(I(args, 0), -1); }
// The texture argument is read with Arg_Ptr, as in the shapes and the model draw. The form without
// a texture passes -1 in the same place, so both share one begin routine.
D3D_BUILTIN(F_PrimitiveBeginTexture) { Primitive3D_Begin(I(args, 0), Arg_Ptr(args, 1)); }
D3D_BUILTIN(F_PrimitiveEnd) { Primitive3D_End(); }
D3D_BUILTIN(F_Vertex) { Primitive3D_Vertex(F(args, 0), F(args, 1), F(args, 2)); }
D3D_BUILTIN(F_VertexColour) {
    // The colour is read as a signed 32-bit number and cast, which keeps all its bits. The value
    // after it is a separate float and is not merged into the colour's top byte; the other colour
    // forms do the same.
    Primitive3D_VertexColour(F(args, 0), F(args, 1), F(args, 2), uint32_t(I(args, 3)), F(args, 4));
}
D3D_BUILTIN(F_VertexTexture) { Primitive3D_VertexTexture(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4)); }
D3D_BUILTIN(F_VertexTextureColour) {
    Primitive3D_VertexTextureColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), uint32_t(I(args, 5)),
                                    F(args, 6));
}
D3D_BUILTIN(F_VertexNormal) {
    Primitive3D_VertexNormal(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5));
}
D3D_BUILTIN(F_VertexNormalColour) {
    Primitive3D_VertexNormalColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                   uint32_t(I(args, 6)), F(args, 7));
}
D3D_BUILTIN(F_VertexNormalTexture) {
    Primitive3D_VertexNormalTexture(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                                    F(args, 7));
}
D3D_BUILTIN(F_VertexNormalTextureColour) {
    Primitive3D_VertexNormalTextureColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                          F(args, 6), F(args, 7), uint32_t(I(args, 8)), F(args, 9));
}

// ---- shapes: x1, y1, z1, x2, y2, z2, texture, h repeat, v repeat, then their own ----------

D3D_BUILTIN(F_DrawBlock) {
    Shape3D_DrawBlock(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Arg_Ptr(args, 6),
                      F(args, 7), F(args, 8));
}
D3D_BUILTIN(F_DrawCylinder) {
    // The values of its own start at position 9, after the second repeat: first a flag, then a
    // whole number at 10. The cone has the same layout, but the ellipsoid has no flag, so its
    // whole number moves up to position 9.
    Shape3D_DrawCylinder(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Arg_Ptr(args, 6),
                         F(args, 7), F(args, 8), B(args, 9), I(args, 10));
}
D3D_BUILTIN(F_DrawCone) {
    Shape3D_DrawCone(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Arg_Ptr(args, 6),
                     F(args, 7), F(args, 8), B(args, 9), I(args, 10));
}
D3D_BUILTIN(F_DrawEllipsoid) {
    Shape3D_DrawEllipsoid(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Arg_Ptr(args, 6),
                          F(args, 7), F(args, 8), I(args, 9));
}
D3D_BUILTIN(F_DrawWall) {
    Shape3D_DrawWall(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Arg_Ptr(args, 6),
                     F(args, 7), F(args, 8));
}
D3D_BUILTIN(F_DrawFloor) {
    Shape3D_DrawFloor(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Arg_Ptr(args, 6),
                      F(args, 7), F(args, 8));
}

// ---- projections and the world transform ----------------------------------------------------

D3D_BUILTIN(F_SetProjection) {
    Graphics_SetProjection(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                           F(args, 7), F(args, 8));
}
D3D_BUILTIN(F_SetProjectionExt) {
    Graphics_SetProjectionExt(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                              F(args, 7), F(args, 8), F(args, 9), F(args, 10), F(args, 11), F(args, 12));
}
D3D_BUILTIN(F_SetProjectionOrtho) {
    Graphics_SetProjectionOrtho(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
D3D_BUILTIN(F_SetProjectionPerspective) {
    Graphics_SetProjectionPerspective(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
D3D_BUILTIN(F_TransformSetIdentity) { Transform_SetIdentity(); }
D3D_BUILTIN(F_TransformSetTranslation) { Transform_SetTranslation(F(args, 0), F(args, 1), F(args, 2)); }
D3D_BUILTIN(F_TransformSetScaling) { Transform_SetScaling(F(args, 0), F(args, 1), F(args, 2)); }
D3D_BUILTIN(F_TransformSetRotationX) { Transform_SetRotationX(F(args, 0)); }
D3D_BUILTIN(F_TransformSetRotationY) { Transform_SetRotationY(F(args, 0)); }
D3D_BUILTIN(F_TransformSetRotationZ) { Transform_SetRotationZ(F(args, 0)); }
D3D_BUILTIN(F_TransformSetRotationAxis) { Transform_SetRotationAxis(F(args, 0), F(args, 1), F(args, 2), F(args, 3)); }
D3D_BUILTIN(F_TransformAddTranslation) { Transform_AddTranslation(F(args, 0), F(args, 1), F(args, 2)); }
D3D_BUILTIN(F_TransformAddScaling) { Transform_AddScaling(F(args, 0), F(args, 1), F(args, 2)); }
D3D_BUILTIN(F_TransformAddRotationX) { Transform_AddRotationX(F(args, 0)); }
D3D_BUILTIN(F_TransformAddRotationY) { Transform_AddRotationY(F(args, 0)); }
D3D_BUILTIN(F_TransformAddRotationZ) { Transform_AddRotationZ(F(args, 0)); }
D3D_BUILTIN(F_TransformAddRotationAxis) { Transform_AddRotationAxis(F(args, 0), F(args, 1), F(args, 2), F(args, 3)); }
D3D_BUILTIN(F_TransformStackClear) { TransformStack_Clear(); }
// The stack routines answer with a bool, which this and the four built-ins after it turn into 1 or
// 0. A script can thus tell from the result whether a push or pop succeeded, since nothing is
// reported here when it did not.
D3D_BUILTIN(F_TransformStackEmpty) { Value_SetReal(result, TransformStack_Empty() ? 1 : 0); }
D3D_BUILTIN(F_TransformStackPush) { Value_SetReal(result, TransformStack_Push() ? 1 : 0); }
D3D_BUILTIN(F_TransformStackPop) { Value_SetReal(result, TransformStack_Pop() ? 1 : 0); }
D3D_BUILTIN(F_TransformStackTop) { Value_SetReal(result, TransformStack_Top() ? 1 : 0); }
D3D_BUILTIN(F_TransformStackDiscard) { Value_SetReal(result, TransformStack_Discard() ? 1 : 0); }
D3D_BUILTIN(F_TransformVertex) {
    float x = 0, y = 0, z = 0;
    // The transformed point comes back through three floats, which are then widened to double
    // because the script array is built from doubles. The array holds x, y, z in that order.
    Transform_Vertex(F(args, 0), F(args, 1), F(args, 2), &x, &y, &z);
    const double values[3] = {x, y, z};
    Builtin_MakeRealArray(result, values, 3);
}

// ---- models -----------------------------------------------------------------------------------

ModelValue Fv(Args a, int n) {
    // A model value is written through either its f or its i member, and whoever reads the command
    // has to use the same one. Coordinates, normals, texture positions and repeats go in as f;
    // colours, flags and the whole numbers of the shapes go in as i.
    ModelValue v;
    v.f = F(a, n);
    return v;
}
ModelValue Iv(Args a, int n) {
    ModelValue v;
    v.i = I(a, n);
    return v;
}
ModelValue Bv(Args a, int n) {
    ModelValue v;
    // A flag is stored as the integer 1 or 0, so it sits in the i member like the whole number
    // that follows it in a cylinder or cone.
    v.i = B(a, n) ? 1 : 0;
    return v;
}
// Each model built-in except the create one has the model's index as argument 0, so its other
// arguments start at position 1.
int32_t Model(Args a) { return I(a, 0); }

D3D_BUILTIN(F_ModelCreate) { Value_SetReal(result, C3DModel::Create()); }
D3D_BUILTIN(F_ModelDestroy) { C3DModel::Destroy(Model(args)); }
D3D_BUILTIN(F_ModelClear) { C3DModel::Clear(Model(args)); }

D3D_BUILTIN(F_ModelLoad) {
    const char* name = Arg_String(args, 1);
    std::string path;
    // The save area is asked before the bundle, so a saved file hides a bundled one of the same
    // name. If neither has the file, path stays empty and the check below handles that together
    // with a path that is too long.
    if (LoadSave_SaveFileExists(name)) path = save_path_resolve(name);
    else if (LoadSave_BundleFileExists(name)) path = bundle_path_resolve(name);
    if (path.empty() || path.size() >= kMostPathBytes) {
        // The name can be null here, and printing a null pointer with %s is undefined, hence the
        // empty string in its place.
        Console_Main().Output("d3d_model_load - unable to find file %s\n", name ? name : "");
        Value_SetReal(result, 0);
        return;
    }
    // The 1 is set before the load and is not changed after it, so it tells the script that a file
    // was found and its path accepted, not how reading the model went.
    Value_SetReal(result, 1);
    C3DModel::Load(Model(args), path.c_str());
}

D3D_BUILTIN(F_ModelSave) {
    // The model is written to the path this call gives back, not to the script's own text, so the
    // refusal of a name has to be tested on the returned string. A refused save is silent: no
    // message and no result.
    const std::string path = File_SafeSavePath(Arg_String(args, 1));
    // A name the save area refuses writes nothing.
    if (path.empty() || path.size() >= kMostPathBytes) return;
    C3DModel::Save(Model(args), path.c_str());
}

D3D_BUILTIN(F_ModelLoadBuffer) {
    Console_Main().Output("Calling d3d_model_load_buffer");
    C3DModel::LoadBuffer(Model(args), I(args, 1));
}
D3D_BUILTIN(F_ModelSaveBuffer) { C3DModel::SaveBuffer(Model(args), I(args, 1)); }
D3D_BUILTIN(F_ModelDraw) { C3DModel::Draw(Model(args), F(args, 1), F(args, 2), F(args, 3), Arg_Ptr(args, 4)); }

D3D_BUILTIN(F_ModelPrimitiveBegin) {
    ModelValue kind;
    // The primitive kind is read as a whole number but stored as a float, so it belongs to the f
    // member although it is an integer in meaning. The immediate form passes the same argument on
    // as an integer.
    kind.f = float(I(args, 1));
    C3DModel::AddCommand(Model(args), kModelPrimitiveBegin, {kind});
}
D3D_BUILTIN(F_ModelPrimitiveEnd) { C3DModel::AddCommand(Model(args), kModelPrimitiveEnd, {}); }
// The vertex commands from here on keep the argument order of the matching d3d_vertex built-ins,
// moved up by one for the model index. In the colour form, for example, the colour is argument 3
// when drawn at once and argument 4 here. A change to one family's layout needs the same change in
// the other.
D3D_BUILTIN(F_ModelVertex) { C3DModel::AddCommand(Model(args), kModelVertex, {Fv(args, 1), Fv(args, 2), Fv(args, 3)}); }
D3D_BUILTIN(F_ModelVertexColour) {
    C3DModel::AddCommand(Model(args), kModelVertexColour,
                         {Fv(args, 1), Fv(args, 2), Fv(args, 3), Iv(args, 4), Fv(args, 5)});
}
D3D_BUILTIN(F_ModelVertexTexture) {
    C3DModel::AddCommand(Model(args), kModelVertexTexture,
                         {Fv(args, 1), Fv(args, 2), Fv(args, 3), Fv(args, 4), Fv(args, 5)});
}
D3D_BUILTIN(F_ModelVertexTextureColour) {
    C3DModel::AddCommand(Model(args), kModelVertexTextureColour,
                         {Fv(args, 1), Fv(args, 2), Fv(args, 3), Fv(args, 4), Fv(args, 5), Iv(args, 6), Fv(args, 7)});
}
D3D_BUILTIN(F_ModelVertexNormal) {
    C3DModel::AddCommand(Model(args), kModelVertexNormal,
                         {Fv(args, 1), Fv(args, 2), Fv(args, 3), Fv(args, 4), Fv(args, 5), Fv(args, 6)});
}
D3D_BUILTIN(F_ModelVertexNormalColour) {
    C3DModel::AddCommand(Model(args), kModelVertexNormalColour,
                         {Fv(args, 1), Fv(args, 2), Fv(args, 3), Fv(args, 4), Fv(args, 5), Fv(args, 6), Iv(args, 7),
                          Fv(args, 8)});
}
D3D_BUILTIN(F_ModelVertexNormalTexture) {
    C3DModel::AddCommand(Model(args), kModelVertexNormalTexture,
                         {Fv(args, 1), Fv(args, 2), Fv(args, 3), Fv(args, 4), Fv(args, 5), Fv(args, 6), Fv(args, 7),
                          Fv(args, 8)});
}
D3D_BUILTIN(F_ModelVertexNormalTextureColour) {
    C3DModel::AddCommand(Model(args), kModelVertexNormalTextureColour,
                         {Fv(args, 1), Fv(args, 2), Fv(args, 3), Fv(args, 4), Fv(args, 5), Fv(args, 6), Fv(args, 7),
                          Fv(args, 8), Iv(args, 9), Fv(args, 10)});
}
// The shapes: six corners and the two repeats, then their own values.
void AddShape(Args a, int32_t kind, std::initializer_list<ModelValue> more) {
    // The shapes take no texture, and the model index in front makes up for it: the corners move
    // up by one, to 1 to 6, while the repeats stay at 7 and 8, just as in the d3d_draw shapes.
    // Only eight of the ten slots are given here; the last two are value-initialised, so a shape
    // with fewer values of its own does not pass on stray memory.
    ModelValue v[10] = {Fv(a, 1), Fv(a, 2), Fv(a, 3), Fv(a, 4), Fv(a, 5), Fv(a, 6), Fv(a, 7), Fv(a, 8)};
    int32_t slot = 8;
    // There is room for two more values and no check, so a caller may pass at most two. Block,
    // wall and floor pass none, the ellipsoid one, the cylinder and cone two.
    for (const ModelValue& m : more) v[slot++] = m;
    // Ten values go out whatever the shape, so the kind alone tells which of the last two count.
    // For a cylinder v[8] is the flag and v[9] the whole number; for an ellipsoid v[8] is the
    // whole number and v[9] is filler.
    C3DModel::AddCommand(I(a, 0), kind, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
}
D3D_BUILTIN(F_ModelBlock) { AddShape(args, kModelBlock, {}); }
D3D_BUILTIN(F_ModelCylinder) { AddShape(args, kModelCylinder, {Bv(args, 9), Iv(args, 10)}); }
D3D_BUILTIN(F_ModelCone) { AddShape(args, kModelCone, {Bv(args, 9), Iv(args, 10)}); }
D3D_BUILTIN(F_ModelEllipsoid) { AddShape(args, kModelEllipsoid, {Iv(args, 9)}); }
D3D_BUILTIN(F_ModelWall) { AddShape(args, kModelWall, {}); }
D3D_BUILTIN(F_ModelFloor) { AddShape(args, kModelFloor, {}); }

// ---- lights -----------------------------------------------------------------------------------

bool LightIndexOk(int32_t index) {
    // This has to come before a light's entry is fetched, because the index selects the entry to
    // be written. The message spells out its bounds as text, so it must be kept in step with
    // kLightCount.
    if (index >= 0 && index < kLightCount) return true;
    Error_ShowAction("Light index out of range - must be between 0 and 7 (inclusive)", false);
    return false;
}

// Each byte of a script colour / 255, red first; alpha is always 1.
void StoreColour(LightEntry& light, uint32_t colour) {
    // Red is the lowest byte. The colour 0x0080FF gives red 255 / 255 = 1, green 128 / 255 = about
    // 0.502 and blue 0. The top byte is not looked at, so whatever alpha the caller puts there has
    // no effect on the entry.
    light.colour[0] = float(colour & 0xFF) / 255.0f;
    light.colour[1] = float((colour >> 8) & 0xFF) / 255.0f;
    light.colour[2] = float((colour >> 16) & 0xFF) / 255.0f;
    light.colour[3] = 1.0f;
}

D3D_BUILTIN(F_LightDefineAmbient) {
    // Light state goes to two places, here and in the built-ins below: the Lights_ table, which
    // the draw_light_get family reads back, and the Light_ or Graphics_ call. Both must be given
    // the change, or what a script reads would differ from what was set for drawing.
    Lights_SetAmbient(I(args, 0));
    Light_DefineAmbient(I(args, 0));
}

D3D_BUILTIN(F_LightDefineDirection) {
    const int32_t index = I(args, 0);
    if (!LightIndexOk(index)) return;
    const float dx = F(args, 1), dy = F(args, 2), dz = F(args, 3);
    // The top byte is forced to 255, so a script colour of 0x0000FF is passed on as 0xFF0000FF.
    const uint32_t colour = uint32_t(I(args, 4)) | 0xFF000000u;
    // A direction of length 0 stays the zero vector: such a light lights nothing.
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Multiplying by the inverse length gives a unit vector: (0, 3, 4) has length 5 and becomes
    // (0, 0.6, 0.8). The test keeps a zero vector from being divided by zero, which would fill the
    // entry with NaN.
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    const float n[3] = {dx * scale, dy * scale, dz * scale};
    // The entry is changed in place and its enabled member is left alone, so redefining a light
    // that is on keeps it on, and defining a new one does not switch it on.
    LightEntry& light = Lights_Entry(index);
    light.type = kLightDirectional;
    // The table holds the reverse of the script's direction, pointing back towards the light,
    // while the call at the end gets the vector as the script meant it. For (0, 0.6, 0.8) the
    // entry holds (0, -0.6, -0.8), and that is also what draw_light_get returns.
    for (int k = 0; k < 3; ++k) light.direction[k] = -n[k];
    light.direction[3] = 1.0f;
    // An entry can change kind, so the half this kind does not use is cleared; otherwise the
    // position and range of an earlier point light would stay behind. The point form clears the
    // direction for the same reason.
    for (float& p : light.posRange) p = 0.0f;
    StoreColour(light, colour);
    Light_DefineDirection(index, n[0], n[1], n[2], colour);
}

D3D_BUILTIN(F_LightDefinePoint) {
    const int32_t index = I(args, 0);
    if (!LightIndexOk(index)) return;
    const float x = F(args, 1), y = F(args, 2), z = F(args, 3), range = F(args, 4);
    const uint32_t colour = uint32_t(I(args, 5));
    LightEntry& light = Lights_Entry(index);
    light.type = kLightPoint;
    light.posRange[0] = x;
    light.posRange[1] = y;
    light.posRange[2] = z;
    light.posRange[3] = range;
    for (float& d : light.direction) d = 0.0f;
    StoreColour(light, colour | 0xFF000000u);
    // Here the top byte is cleared, whereas the directional form passes it as 255: 0x80FF00FF goes
    // out as 0x00FF00FF. The table entry has alpha 1 in both cases.
    Light_DefinePoint(index, x, y, z, range, colour & 0xFFFFFFu);
}

D3D_BUILTIN(F_LightEnable) {
    const int32_t index = I(args, 0);
    if (!LightIndexOk(index)) return;
    const bool enable = B(args, 1);
    // The state is kept as a float, as the rest of the entry's numbers are, and draw_light_get
    // hands it out unchanged as its first value.
    Lights_Entry(index).enabled = enable ? 1.0f : 0.0f;
    Light_Enable(index, enable);
}

D3D_BUILTIN(F_SetLighting) {
    Lights_SetLightingFlag(B(args, 0));
    Graphics_SetLighting(B(args, 0));
}

// The cast to unsigned comes before the widening so that a colour with its top bit set reads as a
// positive number: 0xFF0000FF gives 4278190335, not -16776961.
D3D_BUILTIN(F_LightGetAmbient) { Value_SetReal(result, double(uint32_t(Lights_GetAmbient()))); }
D3D_BUILTIN(F_GetLighting) { Value_SetReal(result, Lights_GetLightingFlag() ? 1 : 0); }

D3D_BUILTIN(F_LightGet) {
    // This body checks its own count and index, with messages that name the function, instead of
    // using LightIndexOk. After either message it returns without writing a result.
    if (argc != 1) {
        Error_ShowAction("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    const int32_t index = I(args, 0);
    if (index < 0 || index >= kLightCount) {
        Error_ShowAction("draw_light_get() - light index out of range", false);
        return;
    }
    const LightEntry& light = Lights_Entry(index);
    // A point light answers with its position and range, any other type with its direction. The
    // four numbers therefore have to be read according to the type that stands before them in the
    // array.
    const float* place = light.type == kLightPoint ? light.posRange : light.direction;
    auto byte = [](float unit) { return uint32_t(Double_ToInt32(double(unit) * 255.0)) & 0xFFu; };
    // This puts the colour back together in the order StoreColour took it apart, with alpha in the
    // top byte. Pure red, stored as (1, 0, 0, 1), becomes 0xFF0000FF.
    const uint32_t colour = byte(light.colour[3]) << 24 | byte(light.colour[2]) << 16 | byte(light.colour[1]) << 8 |
                            byte(light.colour[0]);
    // Scripts index this array by position, so the order is fixed: enabled, type, the four place
    // values, colour. For a directional light the sixth value is the constant 1 stored when it was
    // defined; for a point light it is the range.
    const double values[7] = {light.enabled, double(light.type), place[0], place[1], place[2], place[3],
                              double(colour)};
    Builtin_MakeRealArray(result, values, 7);
}

// ---- flushing ---------------------------------------------------------------------------------

D3D_BUILTIN(F_DrawFlush) {
    Value_SetReal(result, 0);
    batch_flush();
}
D3D_BUILTIN(F_DrawTextureFlush) {
    Value_SetReal(result, 0);
    // The batch goes first, so that drawing already queued is sent on before the textures it may
    // use are flushed.
    batch_flush();
    Texture_FlushAll();
    if (Debug_TagsWanted()) Debug_AddEventTag(kDebugTagGraphics, "Flushed all textures");
}

// A row holds the script name, the body and the argument count, which is one more than the highest
// position the body reads. The colour and color spellings are separate rows that share a body, so
// a new count has to be entered in both.
constexpr BuiltinRow kSetUpRows[] = {
    {"d3d_start", F_Start, 0},
    {"d3d_end", F_End, 0},
    {"d3d_set_perspective", F_SetPerspective, 1},
    {"d3d_set_hidden", F_SetHidden, 1},
    {"d3d_set_depth", F_SetDepth, 1},
    {"d3d_set_shading", F_SetShading, 1},
    {"d3d_set_fog", F_SetFog, 4},
    {"d3d_set_culling", F_SetCulling, 1},
    {"d3d_set_zwriteenable", F_SetZWriteEnable, 1},
    {"d3d_primitive_begin", F_PrimitiveBegin, 1},
    {"d3d_primitive_begin_texture", F_PrimitiveBeginTexture, 2},
    {"d3d_primitive_end", F_PrimitiveEnd, 0},
    {"d3d_vertex", F_Vertex, 3},
    {"d3d_vertex_colour", F_VertexColour, 5},
    {"d3d_vertex_color", F_VertexColour, 5},
    {"d3d_vertex_texture", F_VertexTexture, 5},
    {"d3d_vertex_texture_colour", F_VertexTextureColour, 7},
    {"d3d_vertex_texture_color", F_VertexTextureColour, 7},
    {"d3d_vertex_normal", F_VertexNormal, 6},
    {"d3d_vertex_normal_colour", F_VertexNormalColour, 8},
    {"d3d_vertex_normal_color", F_VertexNormalColour, 8},
    {"d3d_vertex_normal_texture", F_VertexNormalTexture, 8},
    {"d3d_vertex_normal_texture_colour", F_VertexNormalTextureColour, 10},
    {"d3d_vertex_normal_texture_color", F_VertexNormalTextureColour, 10},
    {"d3d_draw_block", F_DrawBlock, 9},
    {"d3d_draw_cylinder", F_DrawCylinder, 11},
    {"d3d_draw_cone", F_DrawCone, 11},
    {"d3d_draw_ellipsoid", F_DrawEllipsoid, 10},
    {"d3d_draw_wall", F_DrawWall, 9},
    {"d3d_draw_floor", F_DrawFloor, 9},
    {"d3d_set_projection", F_SetProjection, 9},
    {"d3d_set_projection_ext", F_SetProjectionExt, 13},
    {"d3d_set_projection_ortho", F_SetProjectionOrtho, 5},
    {"d3d_set_projection_perspective", F_SetProjectionPerspective, 5},
    {"d3d_transform_set_identity", F_TransformSetIdentity, 0},
    {"d3d_transform_set_translation", F_TransformSetTranslation, 3},
    {"d3d_transform_set_scaling", F_TransformSetScaling, 3},
    {"d3d_transform_set_rotation_x", F_TransformSetRotationX, 1},
    {"d3d_transform_set_rotation_y", F_TransformSetRotationY, 1},
    {"d3d_transform_set_rotation_z", F_TransformSetRotationZ, 1},
    {"d3d_transform_set_rotation_axis", F_TransformSetRotationAxis, 4},
    {"d3d_transform_add_translation", F_TransformAddTranslation, 3},
    {"d3d_transform_add_scaling", F_TransformAddScaling, 3},
    {"d3d_transform_add_rotation_x", F_TransformAddRotationX, 1},
    {"d3d_transform_add_rotation_y", F_TransformAddRotationY, 1},
    {"d3d_transform_add_rotation_z", F_TransformAddRotationZ, 1},
    {"d3d_transform_add_rotation_axis", F_TransformAddRotationAxis, 4},
    {"d3d_transform_stack_clear", F_TransformStackClear, 0},
    {"d3d_transform_stack_empty", F_TransformStackEmpty, 0},
    {"d3d_transform_stack_push", F_TransformStackPush, 0},
    {"d3d_transform_stack_pop", F_TransformStackPop, 0},
    {"d3d_transform_stack_top", F_TransformStackTop, 0},
    {"d3d_transform_stack_discard", F_TransformStackDiscard, 0},
    {"d3d_transform_vertex", F_TransformVertex, 3},
};

// The vertex and primitive rows count one argument more than their immediate counterparts, for the
// model index. The shape rows have the same count as the d3d_draw ones, because the index takes
// the place of the texture: 11 for a cylinder in both tables.
constexpr BuiltinRow kModelRows[] = {
    {"d3d_model_create", F_ModelCreate, 0},
    {"d3d_model_destroy", F_ModelDestroy, 1},
    {"d3d_model_clear", F_ModelClear, 1},
    {"d3d_model_load", F_ModelLoad, 2},
    {"d3d_model_save", F_ModelSave, 2},
    {"d3d_model_load_buffer", F_ModelLoadBuffer, 2},
    {"d3d_model_save_buffer", F_ModelSaveBuffer, 2},
    {"d3d_model_draw", F_ModelDraw, 5},
    {"d3d_model_primitive_begin", F_ModelPrimitiveBegin, 2},
    {"d3d_model_primitive_end", F_ModelPrimitiveEnd, 1},
    {"d3d_model_vertex", F_ModelVertex, 4},
    {"d3d_model_vertex_colour", F_ModelVertexColour, 6},
    {"d3d_model_vertex_color", F_ModelVertexColour, 6},
    {"d3d_model_vertex_texture", F_ModelVertexTexture, 6},
    {"d3d_model_vertex_texture_colour", F_ModelVertexTextureColour, 8},
    {"d3d_model_vertex_texture_color", F_ModelVertexTextureColour, 8},
    {"d3d_model_vertex_normal", F_ModelVertexNormal, 7},
    {"d3d_model_vertex_normal_colour", F_ModelVertexNormalColour, 9},
    {"d3d_model_vertex_normal_color", F_ModelVertexNormalColour, 9},
    {"d3d_model_vertex_normal_texture", F_ModelVertexNormalTexture, 9},
    {"d3d_model_vertex_normal_texture_colour", F_ModelVertexNormalTextureColour, 11},
    {"d3d_model_vertex_normal_texture_color", F_ModelVertexNormalTextureColour, 11},
    {"d3d_model_block", F_ModelBlock, 9},
    {"d3d_model_cylinder", F_ModelCylinder, 11},
    {"d3d_model_cone", F_ModelCone, 11},
    {"d3d_model_ellipsoid", F_ModelEllipsoid, 10},
    {"d3d_model_wall", F_ModelWall, 9},
    {"d3d_model_floor", F_ModelFloor, 9},
};

// These names share their bodies with the first five rows of kDrawLightRows, so a change to one of
// those bodies affects both sets of names. The functions that read light state back exist only
// under draw_ names.
constexpr BuiltinRow kLightRows[] = {
    {"d3d_light_define_ambient", F_LightDefineAmbient, 1},
    {"d3d_light_define_direction", F_LightDefineDirection, 5},
    {"d3d_light_define_point", F_LightDefinePoint, 6},
    {"d3d_light_enable", F_LightEnable, 2},
    {"d3d_set_lighting", F_SetLighting, 1},
};

constexpr BuiltinRow kFlushRows[] = {
    {"draw_texture_flush", F_DrawTextureFlush, 0},
    {"draw_flush", F_DrawFlush, 0},
};

constexpr BuiltinRow kDrawLightRows[] = {
    {"draw_light_define_ambient", F_LightDefineAmbient, 1},
    {"draw_light_define_direction", F_LightDefineDirection, 5},
    {"draw_light_define_point", F_LightDefinePoint, 6},
    {"draw_light_enable", F_LightEnable, 2},
    {"draw_set_lighting", F_SetLighting, 1},
    {"draw_light_get_ambient", F_LightGetAmbient, 0},
    {"draw_light_get", F_LightGet, 1},
    {"draw_get_lighting", F_GetLighting, 0},
};

}  // namespace

// The rows are split over several tables because other groups register between them: alpha
// blending and the matrices come before the flush rows, the matrix stack and GPU state after them.
// Joining the two light tables, or moving a call, would change the order in which the built-ins
// are registered.
void Graphics3D_RegisterBuiltins() {
    Code_Function_RegisterRows(kSetUpRows, 1);
    Code_Function_RegisterRows(kModelRows, 1);
    Code_Function_RegisterRows(kLightRows, 1);
    AlphaBlend_RegisterBuiltins();
    Matrix_RegisterBuiltins();
    Code_Function_RegisterRows(kFlushRows, 1);
    MatrixStack_RegisterBuiltins();
    GpuState_RegisterBuiltins();
    Code_Function_RegisterRows(kDrawLightRows, 1);
}
