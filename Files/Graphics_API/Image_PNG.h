// PNG images: decoding from memory (with the reduction by the global texture scale) and the
// PNG file writer. Decoded pixels are 32-bit words in the device's byte order: blue, green,
// red, alpha.
#pragma once

#include <cstdint>
#include <cstdio>

struct PNGDecodeState;

// The largest image any decoder accepts: each side at most 16384 pixels and at most 64 Mi
// pixels in all, so that a header can never ask for more memory than an image can use.
constexpr int32_t kImageMaxSide = 16384;
constexpr int64_t kImageMaxPixels = int64_t(1) << 26;
bool Image_SizeAcceptable(int64_t width, int64_t height);

// The global texture scale (a power of two, 1 by default) that loaded images are reduced by.
void Texture_SetGlobalScale(int32_t scale);
int32_t Texture_GetGlobalScale();

// Decodes the PNG (unless a decode state is still held: then that state's image is reported).
// The pixels belong to the decode state until PNG_Free. Null, and -1 x -1, on failure.
uint8_t* PNG_LoadFromMemory(const void* data, uint32_t size, int32_t* width, int32_t* height, bool applyScale);
// Reads the header only and frees the state; false, and -1 x -1, on failure.
bool PNG_GetSize(const void* data, uint32_t size, int32_t* width, int32_t* height, bool applyScale);
void PNG_Free();
bool PNG_ReadHeader(PNGDecodeState* state);
// Decodes of their own, outside the shared state and silent (the image loader's): the pixels
// in a new memory-manager block or null; the size alone.
uint8_t* PNG_DecodeToBlock(const void* data, uint32_t size, int32_t* width, int32_t* height);
bool PNG_ReadSize(const void* data, uint32_t size, int32_t* width, int32_t* height);
bool PNG_Decode(PNGDecodeState* state);

// Decodes a PNG a band of rows at a time into memory that the caller gives (bytes blue, green,
// red, alpha), so that an image goes straight where it is wanted without a buffer of its own.
// Silent, as the image loader's decodes are.
class PNGRowReader {
public:
    // Reads the header.
    PNGRowReader(const void* data, uint32_t size);
    ~PNGRowReader();
    PNGRowReader(const PNGRowReader&) = delete;
    PNGRowReader& operator=(const PNGRowReader&) = delete;
    // The header was read and the rows come in one pass, top to bottom (not interlaced).
    bool Ready() const;
    int32_t Width() const;
    int32_t Height() const;
    // The next `count` rows, `pitch` bytes apart; false when the data is damaged or has no
    // more rows.
    bool ReadRows(uint8_t* out, int32_t pitch, int32_t count);

private:
    PNGDecodeState* m_state = nullptr;
    int32_t m_nextRow = 0;
};

// The box reduction; may work in place (destination == source).
void Image_HalveBox(int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination, int32_t sourceWidth,
                    int32_t sourceHeight, const uint8_t* source);

// Writes pixels (bytes red, green, blue, alpha; rows of width x 4 bytes, top first) as an RGBA
// PNG file in the save area; the name passes the same check as the file built-ins' names.
// False when it is refused or any step fails.
bool write_png_file(const char* fileName, const uint8_t* pixels, int32_t width, int32_t height);
// The same into an open stream.
bool PNG_WriteStream(FILE* file, const uint8_t* pixels, int32_t width, int32_t height);
