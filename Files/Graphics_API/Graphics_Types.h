// Numbers and records of our graphics device layer. The engine was designed against a
// Direct3D 9 style device, so the layer keeps that device's numbering for render states,
// sampler states, blend factors, comparisons, primitive types, vertex format codes and
// result codes; every value here is our own definition, translated by the back-end.
#pragma once

#include <cstdint>

// Result codes. 0 is success; failures have the top bit set.
using GrResult = int32_t;
constexpr GrResult GR_OK = 0;
constexpr GrResult GR_E_FAIL = int32_t(0x80004005u);
constexpr GrResult GR_E_OUTOFMEMORY = int32_t(0x8007000Eu);
constexpr GrResult GR_E_INVALIDCALL = int32_t(0x8876086Cu);
constexpr GrResult GR_E_NOTAVAILABLE = int32_t(0x8876086Au);
constexpr GrResult GR_E_DEVICELOST = int32_t(0x88760868u);
constexpr GrResult GR_E_DEVICENOTRESET = int32_t(0x88760869u);
constexpr GrResult GR_E_OUTOFVIDEOMEMORY = int32_t(0x8876017Cu);
inline bool Gr_Failed(GrResult r) { return r < 0; }

// Render states the device understands.
enum GrRenderState : uint32_t {
    GRRS_ZENABLE = 7,
    GRRS_FILLMODE = 8,
    GRRS_SHADEMODE = 9,
    GRRS_ZWRITEENABLE = 14,
    GRRS_ALPHATESTENABLE = 15,
    GRRS_SRCBLEND = 19,
    GRRS_DESTBLEND = 20,
    GRRS_CULLMODE = 22,
    GRRS_ZFUNC = 23,
    GRRS_ALPHAREF = 24,
    GRRS_ALPHAFUNC = 25,
    GRRS_ALPHABLENDENABLE = 27,
    GRRS_FOGENABLE = 28,
    GRRS_FOGCOLOR = 34,
    GRRS_FOGTABLEMODE = 35,
    GRRS_FOGSTART = 36,  // float bits
    GRRS_FOGEND = 37,    // float bits
    GRRS_RANGEFOGENABLE = 48,
    GRRS_STENCILENABLE = 52,
    GRRS_STENCILFAIL = 53,
    GRRS_STENCILZFAIL = 54,
    GRRS_STENCILPASS = 55,
    GRRS_STENCILFUNC = 56,
    GRRS_STENCILREF = 57,
    GRRS_STENCILMASK = 58,
    GRRS_STENCILWRITEMASK = 59,
    GRRS_LIGHTING = 137,
    GRRS_AMBIENT = 139,
    GRRS_FOGVERTEXMODE = 140,
    GRRS_NORMALIZENORMALS = 143,
    GRRS_COLORWRITEENABLE = 168,
    GRRS_BLENDFACTOR = 193,
};

enum GrFillMode : uint32_t { GRFILL_POINT = 1, GRFILL_WIREFRAME = 2, GRFILL_SOLID = 3 };
enum GrShadeMode : uint32_t { GRSHADE_FLAT = 1, GRSHADE_GOURAUD = 2 };
enum GrCullMode : uint32_t { GRCULL_NONE = 1, GRCULL_CW = 2, GRCULL_CCW = 3 };
enum GrFogMode : uint32_t { GRFOG_NONE = 0, GRFOG_EXP = 1, GRFOG_EXP2 = 2, GRFOG_LINEAR = 3 };

enum GrBlend : uint32_t {
    GRBLEND_ZERO = 1,
    GRBLEND_ONE = 2,
    GRBLEND_SRCCOLOR = 3,
    GRBLEND_INVSRCCOLOR = 4,
    GRBLEND_SRCALPHA = 5,
    GRBLEND_INVSRCALPHA = 6,
    GRBLEND_DESTALPHA = 7,
    GRBLEND_INVDESTALPHA = 8,
    GRBLEND_DESTCOLOR = 9,
    GRBLEND_INVDESTCOLOR = 10,
    GRBLEND_SRCALPHASAT = 11,
    GRBLEND_BOTHSRCALPHA = 12,
    GRBLEND_BOTHINVSRCALPHA = 13,
    GRBLEND_BLENDFACTOR = 14,
    GRBLEND_INVBLENDFACTOR = 15,
    GRBLEND_SRCCOLOR2 = 16,
    GRBLEND_INVSRCCOLOR2 = 17,
};

enum GrCmpFunc : uint32_t {
    GRCMP_NEVER = 1,
    GRCMP_LESS = 2,
    GRCMP_EQUAL = 3,
    GRCMP_LESSEQUAL = 4,
    GRCMP_GREATER = 5,
    GRCMP_NOTEQUAL = 6,
    GRCMP_GREATEREQUAL = 7,
    GRCMP_ALWAYS = 8,
};

enum GrStencilOp : uint32_t {
    GRSTENCILOP_KEEP = 1,
    GRSTENCILOP_ZERO = 2,
    GRSTENCILOP_REPLACE = 3,
    GRSTENCILOP_INCRSAT = 4,
    GRSTENCILOP_DECRSAT = 5,
    GRSTENCILOP_INVERT = 6,
    GRSTENCILOP_INCR = 7,
    GRSTENCILOP_DECR = 8,
};

// Sampler states.
enum GrSamplerState : uint32_t {
    GRSAMP_ADDRESSU = 1,
    GRSAMP_ADDRESSV = 2,
    GRSAMP_MAGFILTER = 5,
    GRSAMP_MINFILTER = 6,
};
enum GrTextureAddress : uint32_t { GRTADDRESS_WRAP = 1, GRTADDRESS_CLAMP = 3 };
enum GrTextureFilter : uint32_t { GRTEXF_NONE = 0, GRTEXF_POINT = 1, GRTEXF_LINEAR = 2 };
constexpr int kGrSamplerStages = 8;
constexpr int kGrTextureStages = 9;  // stages 0..8 may hold a texture

// Texture stage combining; the engine only ever sets the colour and alpha operation of stage 0.
enum GrTextureStageState : uint32_t { GRTSS_COLOROP = 1, GRTSS_ALPHAOP = 4 };
enum GrTextureOp : uint32_t {
    GRTOP_DISABLE = 1,
    GRTOP_SELECTARG1 = 2,  // the texture
    GRTOP_SELECTARG2 = 3,  // the vertex colour
    GRTOP_MODULATE = 4,    // texture x vertex colour
};

// Primitive types.
enum GrPrimitiveType : int32_t {
    GRPT_POINTLIST = 1,
    GRPT_LINELIST = 2,
    GRPT_LINESTRIP = 3,
    GRPT_TRIANGLELIST = 4,
    GRPT_TRIANGLESTRIP = 5,
    GRPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits and the three layouts the engine draws with.
constexpr uint32_t GRFVF_XYZ = 0x002;
constexpr uint32_t GRFVF_XYZRHW = 0x004;
constexpr uint32_t GRFVF_NORMAL = 0x010;
constexpr uint32_t GRFVF_DIFFUSE = 0x040;
constexpr uint32_t GRFVF_TEX1 = 0x100;
constexpr uint32_t kFvfColoured = GRFVF_XYZ | GRFVF_DIFFUSE;                               // 0x42, 16 bytes
constexpr uint32_t kFvfTextured = GRFVF_XYZ | GRFVF_DIFFUSE | GRFVF_TEX1;                  // 0x142, 24 bytes
constexpr uint32_t kFvfNormalTextured = GRFVF_XYZ | GRFVF_NORMAL | GRFVF_DIFFUSE | GRFVF_TEX1;  // 0x152, 36 bytes
// A layout code with this bit names a script vertex format instead of a flexible format.
constexpr uint32_t kVertexFormatIdBit = 0x1000000;

// Bytes of one vertex of a flexible format code (0 for none of the known bits).
inline int32_t Fvf_Stride(uint32_t fvf) {
    int32_t size = 0;
    if (fvf & GRFVF_XYZ) size += 12;
    if (fvf & GRFVF_XYZRHW) size += 16;
    if (fvf & GRFVF_NORMAL) size += 12;
    if (fvf & GRFVF_DIFFUSE) size += 4;
    if (fvf & GRFVF_TEX1) size += 8;
    return size;
}

// Surface and texture formats.
enum GrFormat : uint32_t {
    GRFMT_UNKNOWN = 0,
    GRFMT_A8R8G8B8 = 21,  // 32-bit words 0xAARRGGBB: bytes B, G, R, A in memory
    GRFMT_X8R8G8B8 = 22,
    GRFMT_A4R4G4B4 = 26,  // 16-bit words, alpha in the top nibble
    GRFMT_D32 = 71,
    GRFMT_D24S8 = 75,
    GRFMT_D16 = 80,
    GRFMT_R16F = 111,
    GRFMT_R32F = 114,
};

enum GrPool : uint32_t { GRPOOL_DEFAULT = 0, GRPOOL_MANAGED = 1, GRPOOL_SYSTEMMEM = 2 };
constexpr uint32_t GRUSAGE_RENDERTARGET = 0x1;
constexpr uint32_t GRUSAGE_WRITEONLY = 0x8;
constexpr uint32_t GRUSAGE_DYNAMIC = 0x200;

constexpr uint32_t GRLOCK_READONLY = 0x10;
constexpr uint32_t GRLOCK_DISCARD = 0x2000;
constexpr uint32_t GRLOCK_NOOVERWRITE = 0x1000;

constexpr uint32_t GRCLEAR_TARGET = 1;
constexpr uint32_t GRCLEAR_ZBUFFER = 2;
constexpr uint32_t GRCLEAR_STENCIL = 4;

enum GrTransform : uint32_t { GRTS_VIEW = 2, GRTS_PROJECTION = 3, GRTS_WORLD = 256 };

enum GrSwapEffect : uint32_t { GRSWAP_DISCARD = 1, GRSWAP_FLIP = 2, GRSWAP_COPY = 3, GRSWAP_FLIPEX = 5 };
constexpr uint32_t GRPRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t GRPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Vertex processing behaviours asked for at creation.
constexpr uint32_t GRCREATE_FPU_PRESERVE = 0x02;
constexpr uint32_t GRCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t GRCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

// Raster capability bits.
constexpr uint32_t GRPRASTERCAPS_FOGVERTEX = 0x80;
constexpr uint32_t GRPRASTERCAPS_FOGTABLE = 0x100;

struct GrViewport {
    int32_t x, y, width, height;
    float minZ, maxZ;
};

struct GrRect {
    int32_t left, top, right, bottom;
};

struct GrLockedRect {
    int32_t pitch;
    void* bits;
};
