// The drawing group of built-ins: drawing, textures, text, surfaces, skeleton sprites and tiles.
#pragma once

// Registers the group's 300 names in their fixed order.
void Graphics_RegisterBuiltins();
