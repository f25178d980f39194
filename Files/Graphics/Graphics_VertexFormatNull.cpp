// No script vertex format or buffer exists: every id is unknown and there is nothing to release.
#include "Files/Graphics/Graphics_VertexFormat.h"

void VertexBuffer_ReleaseDeviceResources() {}
int32_t VertexFormat_GetStride(uint32_t) { return 0; }
void VertexFormat_SelectDeclaration(IGrDevice*, uint32_t) {}
