// SEAM: whether image data lies in the loaded game data file (such data is used in place and
// never freed by a texture). Until the start-up's data-file module is part of the build, the
// texture-page reader tells this module where the file it reads lies.
#pragma once

#include <cstdint>

void TextureSource_SetGameData(const void* base, uint32_t length);
bool TextureSource_InGameData(const void* address);
