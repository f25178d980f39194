/*
 * Keeps two fixed-size byte blocks in static storage, zeroed from the start, and hands out raw
 * pointers into them.
 */
#include "Files/IO/IO_InputBlock.h"

#include <cstring>

namespace {

struct InputBlocks {
    uint8_t input[kInputBlockSize] = {};
    uint8_t previousInput[kInputBlockSize] = {};
};
InputBlocks g_blocks;

}  // namespace

uint8_t* Win32_InputBlock() { return g_blocks.input; }
uint8_t* Win32_PreviousInputBlock() { return g_blocks.previousInput; }
void Win32_InitCommon() { memset(g_blocks.input, 0, kInputBlockSize); }
