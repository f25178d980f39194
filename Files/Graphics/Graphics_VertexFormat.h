// Script vertex formats and vertex buffers, as drawing and the display see them: the stride and
// the device declaration of a format id, and the device resources the buffers hold.
#pragma once

#include <cstdint>
#include <vector>

class IGrDevice;
class IGrVertexDeclaration;

// Element types and usages as scripts number them.
enum : int32_t {
    kVertexTypeFloat1 = 1, kVertexTypeFloat2, kVertexTypeFloat3, kVertexTypeFloat4, kVertexTypeColour,
    kVertexTypeUByte4,
};
enum : int32_t {
    kVertexUsagePosition = 1, kVertexUsageColour, kVertexUsageNormal, kVertexUsageTexcoord, kVertexUsageBlendWeight,
    kVertexUsageBlendIndices, kVertexUsagePointSize, kVertexUsageTangent, kVertexUsageBinormal, kVertexUsageTessFactor,
    kVertexUsagePositionT, kVertexUsageFog, kVertexUsageDepth, kVertexUsageSample,
};

struct VertexElement {
    int32_t offset;
    int32_t type;
    int32_t usage;
    uint32_t bit;
};

struct VertexFormat {
    int32_t id = 0;
    int32_t elementCount = 0;
    std::vector<VertexElement> elements;
    IGrVertexDeclaration* declaration = nullptr;
    uint32_t elementBits = 0;  // the elements a complete vertex has written
    int32_t stride = 0;
    uint32_t usageMask = 0;
};

// Bytes of an element type; 0 outside 1 to 6.
int32_t VertexFormat_TypeSize(int32_t type);
VertexFormat* VertexFormat_Get(uint32_t id);
void VertexFormat_AddElement(VertexFormat* format, int32_t type, int32_t usage, uint32_t bit);
void VertexFormat_CreateDecl(VertexFormat* format);
void VertexFormat_ReleaseDecl(VertexFormat* format);
void VertexFormat_DeleteAll();
// Reverses the byte order of every 4-byte component of `count` vertices of the format.
void VertexFormat_SwapEndian(const VertexFormat* format, uint8_t* bytes, int32_t count, int32_t start, int32_t size,
                             bool wrap);
// Registers vertex_format_begin ... vertex_format_add_custom.
void VertexFormat_RegisterBuiltins();
// Back to no format at all, the id sequence at its start (tests).
void VertexFormat_Reset();

// Releases the device buffers of every script vertex buffer (display reset and shutdown).
void VertexBuffer_ReleaseDeviceResources();
// The stride of a script vertex format in bytes; 0 for an unknown id.
int32_t VertexFormat_GetStride(uint32_t formatId);
void VertexFormat_SelectDeclaration(IGrDevice* device, uint32_t formatId);
