/*
 * Keeps script-made vertex data in a table of buffers and gives scripts the built-ins to fill,
 * draw, freeze and delete them. A buffer goes through vertex_begin, which picks a format, then
 * writers that append elements at writeOffset, then vertex_end, which makes the format available
 * to submit and freeze. The writers exist in a checked form, which finds its element in the format
 * and reports errors, and a fast form, which relies on the script's order; one call swaps the
 * whole set. Submitting copies the bytes into the batch, or draws a frozen buffer from its device
 * copy.
 */
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Platform/ModuleState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kDefaultCapacity = 32768;
constexpr uint32_t kSmallestCapacity = 256;
// Limits of one batch request, in bytes and in vertices. They meet at 36 bytes per vertex (65536 *
// 36 = 2359296): smaller vertices reach the vertex limit first, larger ones the byte limit.
constexpr int64_t kMaxRequestBytes = 2359296;
constexpr int64_t kMaxRequestVertices = 65536;

// The index is the script's id and a null entry is a free slot. The table owns the records but
// holds pointers, so growing it moves no record and a VertexBuffer* stays valid until its buffer
// is deleted or the module is reset.
std::vector<VertexBuffer*> g_buffers;

uint8_t* Allocate(uint32_t bytes) { return static_cast<uint8_t*>(MemoryManager_Alloc_Here(std::max(bytes, 1u), true)); }

// Grows the data to hold `needed` bytes by half its capacity plus one vertex, new bytes cleared.
void Grow(VertexBuffer* b, int64_t needed, int32_t stride) {
    // With enough room the data stays where it is. Past this point it moves and earlier pointers
    // into it go stale, so writers must compute their address after growing.
    if (int64_t(b->capacity) >= needed) return;
    // With a capacity of 256 and a stride of 20, the 13th vertex needs 260 bytes and the new
    // capacity is 256 + 128 + 20 = 404. A need beyond that step is taken as it is.
    int64_t capacity = int64_t(b->capacity) + b->capacity / 2 + stride;
    capacity = std::max(capacity, needed);
    uint8_t* data = Allocate(uint32_t(capacity));
    if (b->data) memcpy(data, b->data, b->capacity);
    MemoryManager_Free(b->data);
    b->data = data;
    b->capacity = uint32_t(capacity);
}

// Does nothing without a device copy. The pointer is nulled afterwards, so releasing the device
// resources and later deleting the buffer frees the copy once.
void FreeGpu(VertexBuffer* b) {
    if (!b->gpu) return;
    DeviceVertexBuffer_Release(b->gpu);
    delete b->gpu;
    b->gpu = nullptr;
}

void FreeRecord(VertexBuffer* b) {
    MemoryManager_Free(b->data);
    FreeGpu(b);
    delete b;
}

int32_t BuildingStride(const VertexBuffer* b) { return b->buildingRecord ? b->buildingRecord->stride : 0; }

// ---- checked writers --------------------------------------------------------------------

// How a writer finds its element: by usage and type, or by type alone.
struct Writer {
    int32_t argc;
    int32_t type;
    int32_t usage;  // 0: any usage
};

// The buffer and element a checked writer stores into; null after reporting why not.
uint8_t* CheckedElement(int argc, ScriptValue* args, const Writer& w, VertexBuffer** out, uint32_t* bit) {
    if (argc != w.argc) {
        Error_ShowAction("VERTEX BUILDER: Illegal argument count", true);
        return nullptr;
    }
    VertexBuffer* b = VertexBuffer_Get(Arg_Int32(args, 0));
    if (!b || b->frozen) {
        Error_ShowAction("VERTEX BUILDER: Illegal vertex buffer specified.", true);
        return nullptr;
    }
    if (b->buildingFormat == -1) {
        Error_ShowAction("VERTEX BUILDER: Must use vertex_begin() before writing to buffer", true);
        return nullptr;
    }
    VertexFormat* format = VertexFormat_Get(uint32_t(b->buildingFormat));
    if (!format) {
        Error_ShowAction("VERTEX BUILDER: vertex format invalid\n\n", true);
        return nullptr;
    }
    // Stored before the calls that depend on it: VertexBuffer_EnsureVertex takes the stride from
    // this record, and Written takes the stride and the full set of element bits.
    b->buildingRecord = format;
    // Room for the full stride is made once, at the first element of a vertex, so its other
    // elements fit without another test.
    if (b->writtenBits == 0) VertexBuffer_EnsureVertex(b);
    bool matched = false;
    for (const VertexElement& e : format->elements) {
        // With usage 0 the first unwritten element of the type is taken: in a format with two
        // float2 elements, one vertex_float2 call fills the first and the next call the second.
        // Elements may be written in any order, because each has its own offset from the vertex
        // start.
        if (e.type != w.type || (w.usage != 0 && e.usage != w.usage)) continue;
        matched = true;
        if (b->writtenBits & e.bit) continue;
        *out = b;
        *bit = e.bit;
        return b->data + b->writeOffset + e.offset;
    }
    Error_ShowAction(matched ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                             : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n",
                     true);
    return nullptr;
}

// Marks the element written and completes the vertex once every element is.
void Written(VertexBuffer* b, uint32_t bit) {
    b->writtenBits |= bit;
    // The bits equal the format's full set once the last element is in. Clearing them makes the
    // next write open a new vertex; checked writers move writeOffset only here, so for them it
    // marks a vertex start.
    if (b->writtenBits == b->buildingRecord->elementBits) {
        b->writtenBits = 0;
        ++b->vertexCount;
        b->writeOffset += b->buildingRecord->stride;
    }
}

void StoreFloats(uint8_t* at, ScriptValue* args, int first, int count) {
    for (int i = 0; i < count; ++i) {
        const float f = Arg_Float(args, first + i);
        memcpy(at + i * 4, &f, 4);
    }
}
void StoreWord(uint8_t* at, uint32_t word) { memcpy(at, &word, 4); }
// The alpha is taken as a single-precision number, as every vertex value is.
uint32_t ColourWord(ScriptValue* args) { return Colour_ToARGB(Arg_UInt32(args, 1), double(Arg_Float(args, 2))); }
void StoreBytes(uint8_t* at, ScriptValue* args) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(Arg_UInt32(args, 1 + i));
}

// One body serves positions, texture coordinates, normals and the plain float writers. Argc counts
// the buffer id too, so two floats need 3. A refused write leaves the vertex counters alone and
// still returns 0.
template <int Argc, int Type, int Usage, int Floats>
void CheckedFloats(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, 0);
    VertexBuffer* b = nullptr;
    uint32_t bit = 0;
    if (uint8_t* at = CheckedElement(argc, args, Writer{Argc, Type, Usage}, &b, &bit)) {
        StoreFloats(at, args, 1, Floats);
        Written(b, bit);
    }
}

// The single-word writers: a colour (from colour and alpha, or as given) or four bytes.
void StoreColour(uint8_t* at, ScriptValue* args) { StoreWord(at, ColourWord(args)); }
void StoreArgb(uint8_t* at, ScriptValue* args) { StoreWord(at, Arg_UInt32(args, 1)); }

template <int Argc, int Type, int Usage, void (*Store)(uint8_t*, ScriptValue*)>
void CheckedWord(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, 0);
    VertexBuffer* b = nullptr;
    uint32_t bit = 0;
    if (uint8_t* at = CheckedElement(argc, args, Writer{Argc, Type, Usage}, &b, &bit)) {
        Store(at, args);
        Written(b, bit);
    }
}
constexpr auto F_CheckedColour = CheckedWord<3, kVertexTypeColour, kVertexUsageColour, StoreColour>;
constexpr auto F_CheckedArgb = CheckedWord<2, kVertexTypeColour, kVertexUsageColour, StoreArgb>;
constexpr auto F_CheckedUByte4 = CheckedWord<5, kVertexTypeUByte4, 0, StoreBytes>;

// ---- fast writers -----------------------------------------------------------------------
// Release mode: elements in format order on a building buffer; only what memory safety needs is
// checked (an id outside the table or a buffer that is not building is ignored).

uint8_t* FastElement(ScriptValue* args, int32_t bytes, VertexBuffer** out) {
    const int32_t id = Arg_Int32(args, 0);
    VertexBuffer* b = VertexBuffer_Get(id);
    if (!b || b->frozen || !b->buildingRecord) return nullptr;
    const int32_t stride = BuildingStride(b);
    // Keeps room for a whole stride from the current offset, or for the value itself when that is
    // larger: a float4 takes 16 bytes even in a format with a stride of 4. It runs for each
    // element because fast writes move writeOffset inside a vertex.
    Grow(b, int64_t(b->writeOffset) + std::max(stride, bytes), stride);
    *out = b;
    return b->data + b->writeOffset;
}

// Counts calls instead of comparing types. For a position, a colour and a texture coordinate (8 +
// 4 + 8 bytes) elementCount is 3, so the third call completes a 20-byte vertex.
void FastAdvance(VertexBuffer* b, int32_t bytes) {
    b->writeOffset += bytes;
    if (++b->elementCounter >= b->elementCount) {
        ++b->vertexCount;
        b->elementCounter = 0;
    }
}

template <int Floats>
void FastFloats(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, 0);
    VertexBuffer* b = nullptr;
    if (uint8_t* at = FastElement(args, Floats * 4, &b)) {
        StoreFloats(at, args, 1, Floats);
        FastAdvance(b, Floats * 4);
    }
}
template <void (*Store)(uint8_t*, ScriptValue*)>
void FastWord(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, 0);
    VertexBuffer* b = nullptr;
    if (uint8_t* at = FastElement(args, 4, &b)) {
        Store(at, args);
        FastAdvance(b, 4);
    }
}
constexpr auto F_FastColour = FastWord<StoreColour>;
constexpr auto F_FastArgb = FastWord<StoreArgb>;
constexpr auto F_FastUByte4 = FastWord<StoreBytes>;

// ---- drawing ----------------------------------------------------------------------------

GPUTexture* TextureOf(intptr_t texture) {
    // The same number can carry a texture index or the address of a page entry. Indices are tried
    // first, and the upper bound keeps the cast to int32_t from cutting an address down to a small
    // index.
    if (texture >= 0 && texture < INT32_MAX && Texture_Exists(int32_t(texture))) return texture_get(int32_t(texture));
    if (texture == -1) return nullptr;
    // Only entries the texture pages know are read as entries; anything else draws untextured.
    const auto* entry = reinterpret_cast<const TPageEntry*>(texture);
    return TPageEntry_IsKnown(entry) ? texture_get(entry->page) : nullptr;
}

void Submit(VertexBuffer* b, int32_t kind, intptr_t texture) {
    GPUTexture* t = TextureOf(texture);
    // Freezing frees the data in memory, so this branch has to come before the copying below.
    if (b->frozen) return VertexBuffer_Draw(kind, b->vertexCount, t, b->gpu);
    const VertexFormat* format = VertexFormat_Get(uint32_t(b->format));
    if (!format) return Error_ShowAction("vertex_submit: vertex format invalid", true);
    const int64_t stride = format->stride;
    const int64_t count = b->vertexCount;
    if (count <= 0 || stride <= 0) return;
    if (count * stride < kMaxRequestBytes && count < kMaxRequestVertices) {
        if (void* to = batch_alloc(kind, t, uint32_t(format->id), int32_t(count)))
            memcpy(to, b->data, size_t(count * stride));
        return;
    }
    // Only lists can be cut into requests; strips and fans that large are not drawn.
    const int64_t unit = kind == 1 ? 1 : kind == 2 ? 2 : kind == 4 ? 3 : 0;
    if (unit == 0) return;
    // Rounds down to whole primitives so that no line or triangle is split between requests. For
    // triangles with a stride of 20, 65536 / 3 gives 21845 triangles or 65535 vertices, so 90000
    // vertices go out as 65535 and 24465.
    const int64_t request = unit * (std::min(kMaxRequestBytes / stride, kMaxRequestVertices) / unit);
    // When not even one primitive fits into a request, the step would be 0 and the loop would not
    // end.
    if (request <= 0) return;
    for (int64_t first = 0; first < count; first += request) {
        const int64_t n = std::min(request, count - first);
        if (void* to = batch_alloc(kind, t, uint32_t(format->id), int32_t(n)))
            memcpy(to, b->data + first * stride, size_t(n * stride));
    }
}

void F_CheckedSubmit(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (argc != 3) return Error_ShowAction("vertex_submit: Illegal argument count", true);
    VertexBuffer* b = VertexBuffer_Get(Arg_Int32(args, 0));
    if (!b) return Error_ShowAction("vertex_submit: Illegal vertex buffer specified.", true);
    if (b->format == -1) return Error_ShowAction("vertex_submit: Must finish with vertex_end() before submitting.", true);
    const int32_t kind = Arg_Int32(args, 1);
    // Kinds run from 1 to 6 for data in memory, but kind 6 is refused for a frozen buffer.
    if (kind < 1 || kind > (b->frozen ? 5 : 6)) return Error_ShowAction("vertex_submit: Primitive type error.", true);
    Submit(b, kind, Arg_Ptr(args, 2));
}

void F_FastSubmit(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    VertexBuffer* b = VertexBuffer_Get(Arg_Int32(args, 0));
    // The device and the batch still need a buffer with content and a kind they know.
    if (!b || b->format == -1) return;
    const int32_t kind = Arg_Int32(args, 1);
    if (kind < 1 || kind > (b->frozen ? 5 : 6)) return;
    Submit(b, kind, Arg_Ptr(args, 2));
}

void F_CheckedFreeze(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (argc != 1) return Error_ShowAction("vertex_freeze: Illegal argument count", true);
    VertexBuffer* b = VertexBuffer_Get(Arg_Int32(args, 0));
    if (!b || b->frozen) return Error_ShowAction("vertex_freeze: Illegal vertex buffer specified.", true);
    if (b->buildingFormat != -1) return Error_ShowAction("vertex_freeze: must end the vertex builder first", true);
    VertexBuffer_Freeze(b);
}

void F_FastFreeze(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    VertexBuffer* b = VertexBuffer_Get(Arg_Int32(args, 0));
    if (b && !b->frozen) VertexBuffer_Freeze(b);
}

// ---- the other built-ins ----------------------------------------------------------------

void F_CreateBuffer(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, VertexBuffer_Create(kDefaultCapacity));
}

void F_CreateBufferExt(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, VertexBuffer_Create(std::max(Arg_UInt32(args, 0), kSmallestCapacity)));
}

void F_DeleteBuffer(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (argc != 1) return Error_ShowAction("vertex_delete_buffer: Illegal argument count", true);
    const uint32_t id = Arg_UInt32(args, 0);
    if (id >= g_buffers.size() || !g_buffers[id])
        return Error_ShowAction("vertex_delete_buffer: Invalid vertex buffer specified", true);
    // The slot is emptied before the record is freed, so the id no longer leads to it and can be
    // given out again.
    FreeRecord(std::exchange(g_buffers[id], nullptr));
}

void F_Begin(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, 0);
    if (argc != 2) return Error_ShowAction("vertex_begin: Illegal argument count", true);
    VertexBuffer* b = VertexBuffer_Get(Arg_Int32(args, 0));
    if (!b || b->frozen) return Error_ShowAction("vertex_begin: Illegal vertex buffer specified.", true);
    VertexFormat* format = VertexFormat_Get(Arg_UInt32(args, 1));
    if (!format) return Error_ShowAction("vertex_create_buffer: Illegal vertex format specified", true);
    // Data and capacity stay, so refilling a buffer overwrites the old bytes and allocates only if
    // it outgrows them. Both writer sets start fresh: writtenBits serves the checked ones,
    // elementCounter and elementCount the fast ones.
    b->writeOffset = b->vertexCount = b->elementCounter = 0;
    b->writtenBits = 0;
    b->buildingFormat = format->id;
    b->elementCount = format->elementCount;
    b->buildingRecord = format;
}

void F_End(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, 0);
    if (argc != 1) return Error_ShowAction("vertex_end: Illegal argument count", true);
    VertexBuffer* b = VertexBuffer_Get(Arg_Int32(args, 0));
    if (!b || b->frozen) return Error_ShowAction("vertex_end: Illegal vertex buffer specified.", true);
    // Only checked writers turn these bits on, and a completed vertex clears them again.
    if (b->writtenBits != 0) return Error_ShowAction("vertex_end: Must finish writing vertex before end.", true);
    // The format has to be saved before buildingFormat goes back to -1. After that the buffer can
    // be submitted or frozen, and writers refuse it until the next vertex_begin.
    b->format = b->buildingFormat;
    b->buildingFormat = -1;
    b->buildingRecord = nullptr;
    b->writtenBits = 0;
}

void F_GetNumber(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, 0);
    if (argc != 1) return Error_ShowAction("vertex_get_number: Illegal argument count", true);
    const VertexBuffer* b = VertexBuffer_Get(Arg_Int32(args, 0));
    if (!b) return Error_ShowAction("vertex_get_number: specified vertex buffer doesn't exists", true);
    Value_SetReal(result, b->vertexCount);
}

void F_GetBufferSize(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const VertexBuffer* b = VertexBuffer_Get(Arg_Int32(args, 0));
    if (!b) {
        Value_SetReal(result, -1);
        Script_Error("Vertex Buffer index is out of range");
        return;
    }
    // These are allocated bytes, not written ones: a new default buffer gives 32768. Freezing
    // leaves the number as it was.
    Value_SetReal(result, double(b->capacity));
}

// Both from-buffer built-ins: the byte buffer and the format, or null after the report.
bool FromBufferSources(int argc, int wanted, ScriptValue* args, const char* name, IBuffer** buffer,
                       VertexFormat** format) {
    char text[128];
    // The order of the chain counts: arguments are read only once their number is right, and a
    // failed lookup stops the next one, so a call gives at most one report.
    if (argc != wanted) {
        snprintf(text, sizeof text, "%s: Illegal argument count", name);
    } else if (!(*buffer = Buffer_Get(Arg_Int32(args, 0)))) {
        snprintf(text, sizeof text, "%s: specified buffer doesn't exists", name);
    } else if (!(*format = VertexFormat_Get(Arg_UInt32(args, 1)))) {
        snprintf(text, sizeof text, "%s: specified vertex format doesn't exist", name);
    } else {
        return true;
    }
    Error_ShowAction(text, true);
    return false;
}

// Leaves the record as vertex_end would, with a finished format and no building in progress, so
// the copy can be submitted or frozen at once. The id must come from a successful create, as the
// lookup is not tested.
VertexBuffer* MadeFrom(int32_t id, const VertexFormat* format, int32_t bytes, int32_t count) {
    VertexBuffer* b = VertexBuffer_Get(id);
    b->writeOffset = bytes;
    b->vertexCount = count;
    b->format = format->id;
    b->buildingFormat = -1;
    b->elementCount = format->elementCount;
    return b;
}

void F_CreateFromBuffer(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    const char* name = "vertex_create_buffer_from_buffer";
    IBuffer* buffer = nullptr;
    VertexFormat* format = nullptr;
    if (!FromBufferSources(argc, 2, args, name, &buffer, &format)) return;
    const uint32_t used = uint32_t(std::max(buffer->usedSize, 0));
    const int32_t id = VertexBuffer_Create(std::max(used, kSmallestCapacity));
    if (id < 0) return Error_ShowAction("vertex_create_buffer_from_buffer: could not create vertex buffer", true);
    VertexBuffer* b = VertexBuffer_Get(id);
    // An empty source skips the copy and gives a buffer with no vertices. Below, 50 used bytes
    // with a stride of 20 count as 2 vertices, as the 10 bytes left over are no whole vertex.
    if (used) memcpy(b->data, buffer->data, used);
    // A format without elements has no vertex size: its buffer holds no vertex.
    const int32_t count = format->stride > 0 ? int32_t(used / uint32_t(format->stride)) : 0;
    MadeFrom(id, format, int32_t(used), count);
    Value_SetReal(result, id);
}

void F_CreateFromBufferExt(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    const char* name = "vertex_create_buffer_from_buffer_ext";
    IBuffer* buffer = nullptr;
    VertexFormat* format = nullptr;
    if (!FromBufferSources(argc, 4, args, name, &buffer, &format)) return;
    const int32_t offset = Arg_Int32(args, 2);
    const int32_t count = Arg_Int32(args, 3);
    // Computed in 64 bits because the product can pass the 32-bit range: 20 * 200000000 is
    // 4000000000, which the next line turns into the error path, as it does a negative count.
    const int64_t size = int64_t(format->stride) * count;
    const int32_t id = (count >= 0 && size <= INT32_MAX) ? VertexBuffer_Create(uint32_t(size)) : -1;
    if (id < 0) return Error_ShowAction("vertex_create_buffer_from_buffer_ext: could not create vertex buffer", true);
    VertexBuffer* b = VertexBuffer_Get(id);
    Buffer_CopyMemory(b->data, int32_t(size), buffer->data, buffer->size, offset, int32_t(size), 0, false,
                      buffer->type == eBuffer_Wrap);
    MadeFrom(id, format, int32_t(size), count);
    Value_SetReal(result, id);
}

}  // namespace

// Hands out a view, not ownership. After a freeze data is null while the vertex count and format
// stay, so the caller has to look at frozen; before that the pointer holds until the buffer grows,
// freezes or is deleted.
bool VertexBuffer_LookupForBuffers(int32_t id, BufferVertexSource* out) {
    const VertexBuffer* b = VertexBuffer_Get(id);
    if (!b) return false;
    out->data = b->data;
    out->vertexCount = b->vertexCount;
    out->frozen = b->frozen;
    out->formatId = b->format;
    out->vertexSize = b->format == -1 ? 0 : VertexFormat_GetStride(uint32_t(b->format));
    return true;
}

namespace {

// Writers, submit and freeze start in their checked form, and VertexBuffer_RegisterWriters can
// replace them by name. Both spellings of colour share one function.
constexpr BuiltinRow kVertexBufferRows[] = {
    {"vertex_create_buffer", F_CreateBuffer, 0},
    {"vertex_create_buffer_ext", F_CreateBufferExt, 1},
    {"vertex_delete_buffer", F_DeleteBuffer, 1},
    {"vertex_begin", F_Begin, 2},
    {"vertex_end", F_End, 1},
    {"vertex_position", CheckedFloats<3, kVertexTypeFloat2, kVertexUsagePosition, 2>, 3},
    {"vertex_position_3d", CheckedFloats<4, kVertexTypeFloat3, kVertexUsagePosition, 3>, 4},
    {"vertex_colour", F_CheckedColour, 3},
    {"vertex_color", F_CheckedColour, 3},
    {"vertex_argb", F_CheckedArgb, 2},
    {"vertex_texcoord", CheckedFloats<3, kVertexTypeFloat2, kVertexUsageTexcoord, 2>, 3},
    {"vertex_normal", CheckedFloats<4, kVertexTypeFloat3, kVertexUsageNormal, 3>, 4},
    {"vertex_float1", CheckedFloats<2, kVertexTypeFloat1, 0, 1>, 2},
    {"vertex_float2", CheckedFloats<3, kVertexTypeFloat2, 0, 2>, 3},
    {"vertex_float3", CheckedFloats<4, kVertexTypeFloat3, 0, 3>, 4},
    {"vertex_float4", CheckedFloats<5, kVertexTypeFloat4, 0, 4>, 5},
    {"vertex_ubyte4", F_CheckedUByte4, 5},
    {"vertex_submit", F_CheckedSubmit, 3},
    {"vertex_freeze", F_CheckedFreeze, 1},
    {"vertex_get_number", F_GetNumber, 1},
    {"vertex_get_buffer_size", F_GetBufferSize, 1},
    {"vertex_create_buffer_from_buffer", F_CreateFromBuffer, 2},
    {"vertex_create_buffer_from_buffer_ext", F_CreateFromBufferExt, 4},
};

}  // namespace

VertexBuffer* VertexBuffer_Get(int32_t id) {
    return (id >= 0 && size_t(id) < g_buffers.size()) ? g_buffers[size_t(id)] : nullptr;
}

int32_t VertexBuffer_Create(uint32_t capacity) {
    // The lowest free slot is reused, so a deleted id can come back for a new buffer. The index is
    // taken before the resize, which invalidates the iterator. In a full table it equals the old
    // size, the first new slot: with 32 buffers the next id is 32 and the table grows to 64.
    auto slot = std::find(g_buffers.begin(), g_buffers.end(), nullptr);
    size_t id = size_t(slot - g_buffers.begin());
    if (slot == g_buffers.end()) g_buffers.resize(g_buffers.empty() ? 32 : g_buffers.size() * 2, nullptr);
    auto* b = new VertexBuffer;
    b->data = Allocate(capacity);
    b->capacity = capacity;
    g_buffers[id] = b;
    return int32_t(id);
}

// buildingRecord has to be set first; without it the stride is 0 and no room is added.
void VertexBuffer_EnsureVertex(VertexBuffer* buffer) {
    const int32_t stride = BuildingStride(buffer);
    Grow(buffer, int64_t(buffer->writeOffset) + stride, stride);
}

// Both failure exits come before any change, so a buffer that can't be frozen keeps its data in
// memory. That data is freed only after it was written to the device buffer, and the frozen flag
// then makes writers, vertex_begin and vertex_end refuse it.
bool VertexBuffer_Freeze(VertexBuffer* buffer) {
    const VertexFormat* format = VertexFormat_Get(uint32_t(buffer->format));
    if (!format) return false;
    DeviceVertexBuffer* gpu = DeviceVertexBuffer_Create(uint32_t(format->id), buffer->vertexCount, 0);
    if (!gpu) return false;
    DeviceVertexBuffer_Write(gpu, buffer->data, buffer->writeOffset);
    buffer->gpu = gpu;
    buffer->frozen = true;
    MemoryManager_Free(buffer->data);
    buffer->data = nullptr;
    return true;
}

// Each call sets the same names, so the mode can be switched again later. vertex_begin and
// vertex_end are not in the list: one form serves both modes, which is why vertex_begin prepares
// the counters of both writer sets.
void VertexBuffer_RegisterWriters(bool checked) {
    struct Pair {
        const char* name;
        BuiltinFunctionPtr checked;
        BuiltinFunctionPtr fast;
    };
    static const Pair kWriters[] = {
        {"vertex_position", CheckedFloats<3, kVertexTypeFloat2, kVertexUsagePosition, 2>, FastFloats<2>},
        {"vertex_position_3d", CheckedFloats<4, kVertexTypeFloat3, kVertexUsagePosition, 3>, FastFloats<3>},
        {"vertex_colour", F_CheckedColour, F_FastColour},
        {"vertex_color", F_CheckedColour, F_FastColour},
        {"vertex_argb", F_CheckedArgb, F_FastArgb},
        {"vertex_texcoord", CheckedFloats<3, kVertexTypeFloat2, kVertexUsageTexcoord, 2>, FastFloats<2>},
        {"vertex_normal", CheckedFloats<4, kVertexTypeFloat3, kVertexUsageNormal, 3>, FastFloats<3>},
        {"vertex_float1", CheckedFloats<2, kVertexTypeFloat1, 0, 1>, FastFloats<1>},
        {"vertex_float2", CheckedFloats<3, kVertexTypeFloat2, 0, 2>, FastFloats<2>},
        {"vertex_float3", CheckedFloats<4, kVertexTypeFloat3, 0, 3>, FastFloats<3>},
        {"vertex_float4", CheckedFloats<5, kVertexTypeFloat4, 0, 4>, FastFloats<4>},
        {"vertex_ubyte4", F_CheckedUByte4, F_FastUByte4},
        {"vertex_submit", F_CheckedSubmit, F_FastSubmit},
        {"vertex_freeze", F_CheckedFreeze, F_FastFreeze},
    };
    for (const Pair& p : kWriters) Code_Function_Replace(p.name, checked ? p.checked : p.fast);
}

void VertexBuffer_RegisterBuiltins() {
    Code_Function_RegisterRows(kVertexBufferRows, 0);
}

// Drops the device copies but keeps the records, their ids and their frozen flags. Freezing freed
// the copy in memory, so nothing here can bring those vertices back.
void VertexBuffer_ReleaseGPU() {
    for (VertexBuffer* b : g_buffers)
        if (b) FreeGpu(b);
}

// Empties the table after freeing its records, so ids start from 0 again. Clearing the lookup
// keeps the buffer module from calling into this one after the reset.
void VertexBuffer_Reset() {
    for (VertexBuffer* b : g_buffers)
        if (b) FreeRecord(b);
    g_buffers.clear();
    Buffer_SetVertexBufferLookup(nullptr);
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, VertexBuffer_Reset);
}  // namespace

void VertexBuffer_ReleaseDeviceResources() { VertexBuffer_ReleaseGPU(); }
