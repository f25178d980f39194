// Script vertex formats and vertex buffers, as drawing and the display see them: the stride and
// the device declaration of a format id, and the device resources the buffers hold. The vertex
// built-ins are not registered, so the null implementation (Graphics_VertexFormatNull.cpp) knows
// no format and holds no buffer.
#pragma once

#include <cstdint>

class IGrDevice;

// Releases the device buffers of every script vertex buffer (display reset and shutdown).
void VertexBuffer_ReleaseDeviceResources();
// The stride of a script vertex format in bytes; 0 for an unknown id.
int32_t VertexFormat_GetStride(uint32_t formatId);
void VertexFormat_SelectDeclaration(IGrDevice* device, uint32_t formatId);
