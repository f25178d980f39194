/*
 * Remembers one block of memory and answers whether an address lies in it; the end is exclusive,
 * and a null base matches nothing.
 */
#include "Files/Graphics_API/Texture_Sources.h"

namespace {
const uint8_t* g_base = nullptr;
uint32_t g_length = 0;
}  // namespace

void TextureSource_SetGameData(const void* base, uint32_t length) {
    g_base = static_cast<const uint8_t*>(base);
    g_length = base ? length : 0;
}

bool TextureSource_InGameData(const void* address) {
    const auto* p = static_cast<const uint8_t*>(address);
    return g_base && p >= g_base && p < g_base + g_length;
}
