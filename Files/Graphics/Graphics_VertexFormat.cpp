/*
 * Lets scripts build vertex formats element by element and gives drawing code the stride and
 * device declaration of a finished one. The script functions share one state: begin opens a
 * format, the adders append elements to it, and end gives it an id, puts it in the table and
 * creates its declaration. Drawing then goes from id to format through a lookup that remembers the
 * last one found. A separate routine reverses the byte order of vertex data laid out in such a
 * format.
 */
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Platform/ModuleState.h"

#include <map>
#include <utility>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics_API/Graphics_Device.h"
#include "Files/Graphics_API/Graphics_Types.h"

namespace {

struct FormatState {
    std::map<int32_t, VertexFormat*> table;
    // Borrowed from the table, so it must be cleared before its format is freed.
    VertexFormat* lastUsed = nullptr;
    int32_t counter = 0;  // ids are never reused
    // Owned here and absent from the table until vertex_format_end, so no id leads to it yet.
    VertexFormat* building = nullptr;
    // A single set bit for the next element, 1, 2, 4 and so on; 0 when no format is open or all 32
    // bits are used.
    uint32_t nextBit = 0;
};
FormatState g_formats;

// Indexed by the script's type number, so the order must follow the enum; entry 0 only fills the
// place below type 1, and kDeclUsages works the same way.
constexpr uint8_t kDeclTypes[7] = {0, GRDECLTYPE_FLOAT1, GRDECLTYPE_FLOAT2, GRDECLTYPE_FLOAT3, GRDECLTYPE_FLOAT4,
                                   GRDECLTYPE_D3DCOLOR, GRDECLTYPE_UBYTE4};
constexpr uint8_t kDeclUsages[15] = {0,
                                     GRDECLUSAGE_POSITION,
                                     GRDECLUSAGE_COLOR,
                                     GRDECLUSAGE_NORMAL,
                                     GRDECLUSAGE_TEXCOORD,
                                     GRDECLUSAGE_BLENDWEIGHT,
                                     GRDECLUSAGE_BLENDINDICES,
                                     GRDECLUSAGE_PSIZE,
                                     GRDECLUSAGE_TANGENT,
                                     GRDECLUSAGE_BINORMAL,
                                     GRDECLUSAGE_TESSFACTOR,
                                     GRDECLUSAGE_POSITIONT,
                                     GRDECLUSAGE_FOG,
                                     GRDECLUSAGE_DEPTH,
                                     GRDECLUSAGE_SAMPLE};

void FreeFormat(VertexFormat* format) {
    VertexFormat_ReleaseDecl(format);
    delete format;
}

// The named adder: a format must be under construction and have a free element bit.
void AddNamed(const char* name, int32_t type, int32_t usage) {
    char text[128];
    if (!g_formats.building) {
        snprintf(text, sizeof text, "%s(): haven't started a new format.", name);
        return Error_ShowAction(text, false);
    }
    // The 32nd element uses bit 31 and the next shift leaves 0. Because 0 also stands for no open
    // format, the test above has to come first to give the right message.
    if (g_formats.nextBit == 0) {
        snprintf(text, sizeof text, "%s(): Too many elements", name);
        return Error_ShowAction(text, false);
    }
    VertexFormat_AddElement(g_formats.building, type, usage, g_formats.nextBit);
    g_formats.nextBit <<= 1;
}

void F_VertexFormatBegin(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue*) {
    // Set before the checks and not changed later, so the script gets -1 on success too; the id
    // comes from vertex_format_end.
    Value_SetReal(result, -1);
    if (argc != 0) return Error_ShowAction("vertex_format_begin(): Illegal argument count", false);
    if (g_formats.building)
        return Error_ShowAction("vertex_format_begin(): Can't start a new format, still creating another one.", false);
    g_formats.building = new VertexFormat;
    g_formats.nextBit = 1;
}

void F_VertexFormatDelete(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Flushed while the format still exists, since queued vertices may depend on it.
    batch_flush();
    auto it = g_formats.table.find(int32_t(Arg_UInt32(args, 0)));
    if (it == g_formats.table.end()) return;
    VertexFormat* format = it->second;
    if (g_formats.lastUsed == format) g_formats.lastUsed = nullptr;
    g_formats.table.erase(it);
    FreeFormat(format);
}

void F_VertexFormatEnd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    if (!g_formats.building)
        return Error_ShowAction("vertex_format_end(): Can't end format, you haven't started one yet.", false);
    VertexFormat* format = std::exchange(g_formats.building, nullptr);
    // Counter 0 gives the bare id bit, counter 1 the bit combined with 1, and so on.
    format->id = g_formats.counter++ | int32_t(kVertexFormatIdBit);
    g_formats.table[format->id] = format;
    // A failed declaration leaves a null pointer, but the format keeps its table entry and the
    // script still receives the id.
    VertexFormat_CreateDecl(format);
    g_formats.nextBit = 0;
    Value_SetReal(result, format->id);
}

void F_AddPosition(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    AddNamed("vertex_format_add_position", kVertexTypeFloat2, kVertexUsagePosition);
}
void F_AddPosition3d(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    AddNamed("vertex_format_add_position_3d", kVertexTypeFloat3, kVertexUsagePosition);
}
void F_AddColour(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    AddNamed("vertex_format_add_colour", kVertexTypeColour, kVertexUsageColour);
}
void F_AddNormal(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    AddNamed("vertex_format_add_normal", kVertexTypeFloat3, kVertexUsageNormal);
}
void F_AddTexcoord(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    AddNamed("vertex_format_add_textcoord", kVertexTypeFloat2, kVertexUsageTexcoord);
}

void F_AddCustom(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t type = Arg_Int32(args, 0);
    const int32_t usage = Arg_Int32(args, 1);
    // VertexFormat_CreateDecl uses both numbers as table indexes, so types outside 1 to 6 and
    // usages outside 1 to 14 must stop here.
    if (type < kVertexTypeFloat1 || type > kVertexTypeUByte4)
        return Error_ShowAction("vertex_format_add_custom(): illegal types", false);
    if (usage < kVertexUsagePosition || usage > kVertexUsageSample)
        return Error_ShowAction("vertex_format_add_custom(): illegal usage", false);
    // Adding to no format would have nowhere to go.
    if (!g_formats.building)
        return Error_ShowAction("vertex_format_add_custom(): haven't started a new format.", false);
    // No element-count test: past the 32nd an element carries bit 0 and is never required.
    VertexFormat_AddElement(g_formats.building, type, usage, g_formats.nextBit);
    g_formats.nextBit <<= 1;
}

constexpr BuiltinRow kVertexFormatRows[] = {
    {"vertex_format_begin", F_VertexFormatBegin, 0},
    {"vertex_format_delete", F_VertexFormatDelete, 1},
    {"vertex_format_end", F_VertexFormatEnd, 0},
    {"vertex_format_add_position", F_AddPosition, 0},
    {"vertex_format_add_position_3d", F_AddPosition3d, 0},
    {"vertex_format_add_colour", F_AddColour, 0},
    {"vertex_format_add_color", F_AddColour, 0},
    {"vertex_format_add_normal", F_AddNormal, 0},
    {"vertex_format_add_textcoord", F_AddTexcoord, 0},
    {"vertex_format_add_texcoord", F_AddTexcoord, 0},
    {"vertex_format_add_custom", F_AddCustom, 2},
};

// Reverses the four bytes at each component position of one vertex, positions taken mod size
// when wrapping.
void SwapVertex(const VertexFormat* format, uint8_t* bytes, int64_t start, int64_t size, bool wrap) {
    for (const VertexElement& e : format->elements) {
        // Colour and ubyte4 are 4 bytes, so they count as one component and are reversed as a
        // whole; float3 gives 12 / 4 = 3 components.
        const int32_t components = VertexFormat_TypeSize(e.type) / 4;
        for (int32_t c = 0; c < components; ++c) {
            int64_t at[4];
            for (int k = 0; k < 4; ++k) {
                at[k] = start + e.offset + c * 4 + k;
                // Wrapped byte by byte, because a component can straddle the end: with size 40, a
                // component at 38 uses bytes 38, 39, 0 and 1.
                if (wrap) at[k] %= size;
            }
            std::swap(bytes[at[0]], bytes[at[3]]);
            std::swap(bytes[at[1]], bytes[at[2]]);
        }
    }
}

}  // namespace

int32_t VertexFormat_TypeSize(int32_t type) {
    static const int32_t kSizes[7] = {0, 4, 8, 12, 16, 4, 4};
    return (type >= 1 && type <= 6) ? kSizes[type] : 0;
}

VertexFormat* VertexFormat_Get(uint32_t id) {
    if (g_formats.lastUsed && uint32_t(g_formats.lastUsed->id) == id) return g_formats.lastUsed;
    auto it = g_formats.table.find(int32_t(id));
    g_formats.lastUsed = it == g_formats.table.end() ? nullptr : it->second;
    return g_formats.lastUsed;
}

void VertexFormat_AddElement(VertexFormat* format, int32_t type, int32_t usage, uint32_t bit) {
    int32_t offset = 0;
    // Elements are packed without padding: float3, colour and float2 get offsets 0, 12 and 16, and
    // the stride ends at 24.
    for (const VertexElement& e : format->elements) offset += VertexFormat_TypeSize(e.type);
    format->elements.push_back(VertexElement{offset, type, usage, bit});
    format->elementCount = int32_t(format->elements.size());
    format->elementBits |= bit;
    format->stride = offset + VertexFormat_TypeSize(type);
    format->usageMask |= 1u << (uint32_t(usage) & 31);
}

void VertexFormat_CreateDecl(VertexFormat* format) {
    std::vector<GrVertexElement> elements;
    for (size_t i = 0; i < format->elements.size(); ++i) {
        const VertexElement& e = format->elements[i];
        uint8_t index = 0;
        // Repeated usages are numbered in order of adding, so a first texcoord gets index 0 and a
        // second gets 1.
        for (size_t j = 0; j < i; ++j) index += format->elements[j].usage == e.usage ? 1 : 0;
        elements.push_back(GrVertexElement{0, uint16_t(e.offset), kDeclTypes[e.type], 0, kDeclUsages[e.usage], index});
    }
    elements.push_back(GrVertexElement{0xFF, 0, 17, 0, 0, 0});  // the end marker
    IGrDevice* device = Graphics_GetDevice();
    IGrVertexDeclaration* declaration = nullptr;
    if (!device || Gr_Failed(device->CreateVertexDeclaration(elements.data(), &declaration)) || !declaration) {
        Console_Main().Output("Could not create native vertex format\n");
        declaration = nullptr;
    }
    // Overwrites the old pointer without releasing it, so a format that holds a declaration needs
    // VertexFormat_ReleaseDecl first.
    format->declaration = declaration;
}

void VertexFormat_ReleaseDecl(VertexFormat* format) {
    delete format->declaration;
    format->declaration = nullptr;
}

// A format still under construction is not in the table and survives this; the id counter also
// runs on.
void VertexFormat_DeleteAll() {
    batch_flush();
    for (auto& [id, format] : g_formats.table) FreeFormat(format);
    g_formats.table.clear();
    g_formats.lastUsed = nullptr;
}

void VertexFormat_Reset() {
    VertexFormat_DeleteAll();
    // An open format has no declaration yet, so a plain delete is enough; it must precede the
    // assignment, which would lose the pointer.
    delete g_formats.building;
    g_formats = FormatState{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, VertexFormat_Reset);
}  // namespace

void VertexFormat_SwapEndian(const VertexFormat* format, uint8_t* bytes, int32_t count, int32_t start, int32_t size,
                             bool wrap) {
    // A negative size means no limit, which leaves nothing to wrap around.
    if (!format || !bytes || (size < 0 && wrap)) return;
    const int64_t stride = format->stride;
    int64_t n = count;
    if (size >= 0 && !wrap) {
        // Only whole vertices that fit are kept: stride 12, start 10, size 40 and count 5 give 30
        // / 12 = 2. A start past the end gives zero or less, and the loop does nothing.
        if (start + stride * n > size) n = stride ? (int64_t(size) - start) / stride : 0;
    } else if (size >= 0) {
        // At most one trip round the buffer, so no byte is reversed twice: stride 12 and size 40
        // allow 3 vertices. From start 10 they begin at 10, 22 and 34, and the last one runs on to
        // byte 5.
        if (stride * n > size) n = stride ? size / stride : 0;
        if (size > 0 && start + stride * n > size) {
            // The wrapped pass: positions continue at the start of the buffer.
            int64_t at = start % size;
            for (int64_t k = 0; k < n; ++k) {
                SwapVertex(format, bytes, at, size, true);
                at = (at + stride) % size;
            }
            return;
        }
    }
    for (int64_t k = 0; k < n; ++k) SwapVertex(format, bytes, start + k * stride, size, false);
}

void VertexFormat_RegisterBuiltins() { Code_Function_RegisterRows(kVertexFormatRows, 0); }

int32_t VertexFormat_GetStride(uint32_t formatId) {
    const VertexFormat* format = VertexFormat_Get(formatId);
    return format ? format->stride : 0;
}

void VertexFormat_SelectDeclaration(IGrDevice* device, uint32_t formatId) {
    const VertexFormat* format = VertexFormat_Get(formatId);
    if (!device) return;
    // A format without a declaration selects no layout, so the device refuses the draw rather
    // than reading the vertices by the previous one.
    if (format && format->declaration) device->SetVertexDeclaration(format->declaration);
    else device->SetFVF(0);
}
