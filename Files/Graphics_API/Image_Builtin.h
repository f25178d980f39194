// The images built into the runner, and the platform hooks for showing a video, an image or a
// text.
//
// The table: u32 count, then count pairs {u32 size, u32 offset from the table's start}; the
// images follow, the first at offset 256. Image 0 is a 64 x 64 DXT5 DDS that nothing loads;
// 1 to 14 are the 64 x 64 DXT5 particle shapes (pixel, disk, square, line, star, circle, ring,
// sphere, flare, spark, explosion, cloud, smoke, snow); 15 is a 256 x 128 DXT5 panel for the
// debug overlay; 16 is the 1024 x 1024 palette PNG splash.
#pragma once

#include <cstdint>

constexpr int32_t kBuiltinImageCount = 17;
constexpr uint32_t kBuiltinImageFirstOffset = 256;

// The runner's own table, drawn once on first use and kept for the run.
const uint8_t* EmbeddedImage_BuiltinTable();

// Remembers the table and the total of its images' sizes (start-up).
void EmbeddedImage_SetTable(const uint8_t* table);
uint32_t EmbeddedImage_TotalSize();
// True for addresses from the table's start up to (not including) the end of its last image.
bool EmbeddedImage_Contains(const void* address);
// Image n's bytes and size; false outside the table.
bool EmbeddedImage_Get(int32_t n, const uint8_t** data, uint32_t* size);

// What show_video, show_image and show_text do on this platform: nothing, successfully.
bool Show_VideoStub(const char* fileName, bool fullScreen, bool loop);
bool Show_ImageStub(const char* fileName, bool fullScreen, int32_t delay);
bool Show_TextStub(const char* fileName, bool fullScreen, int32_t backgroundColour, int32_t delay);

// The images' pixels (bytes blue, green, red, alpha) before encoding: shape k of 14, the
// overlay panel and the splash's palette indices with its palette (256 RGB triples).
void BuiltinImage_DrawShape(int32_t shape, uint8_t* pixels);  // 64 x 64
void BuiltinImage_DrawPanel(uint8_t* pixels);                  // 256 x 128
void BuiltinImage_DrawSplash(uint8_t* indices, uint8_t* palette);  // 1024 x 1024
