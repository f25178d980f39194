// The loaded game data file as the chunk readers see it: its bytes (a writable buffer of the
// launch cycle; some readers patch records in place), little-endian reads that never leave the
// file, string references checked before use, and the report of malformed data.
//
// References are 32-bit offsets from the "FORM" tag; 0 means none. A string reference points at
// the text, whose byte length stands in the 4 bytes before it and which ends with a NUL.
#pragma once

#include <cstdint>

// One chunk handed to its reader.
struct GameChunk {
    uint32_t tag;       // the four letters as one little-endian word
    uint8_t* payload;   // inside the loaded data
    uint32_t size;      // payload bytes
    uint32_t offset;    // of the payload, from the start of the file

    // Reads that stay inside the payload: false (and out 0) when pos + width passes its end.
    bool U32(uint32_t pos, uint32_t* out) const;
    bool I32(uint32_t pos, int32_t* out) const;
    bool U8(uint32_t pos, uint8_t* out) const;
    bool F32(uint32_t pos, float* out) const;
    // Room for count words of 4 bytes from pos.
    bool HasWords(uint32_t pos, uint32_t count) const;
    // The count word of a chunk that lists record offsets after it: false, with the chunk
    // reported malformed ("the <what> count ... does not fit in the chunk"), when the count is
    // above limit or its offset words run past the chunk.
    bool ListCount(const char* what, uint32_t limit, uint32_t* count) const;
    // Offset word i of such a list (0 for no record).
    uint32_t ListEntry(uint32_t i) const;
};

inline uint32_t Read_U32LE(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void Write_U32LE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline uint32_t GameData_Tag(const char tag[4]) { return Read_U32LE(reinterpret_cast<const uint8_t*>(tag)); }

// The data of this launch cycle; null and 0 when none is loaded.
void GameData_Set(uint8_t* data, uint32_t length);
uint8_t* GameData_Base();
uint32_t GameData_Length();
// True when the address lies within the loaded file, its first byte to its end inclusive.
bool GameFile_Contains(const void* address);

// Reads of the whole file by offset; false when they would leave it.
bool GameData_U32(uint32_t offset, uint32_t* out);
bool GameData_Range(uint32_t offset, uint32_t length);
// The text of a string reference: null for the reference 0 (valid) and for a reference whose
// text, length word or terminator lies outside the file (invalid).
const char* GameData_String(uint32_t reference, bool* valid);

// Malformed data: logs "Corrupt game data in <tag>: <text>" on the error console and marks the
// load as failed. Readers then stop reading the chunk and return.
void GameData_Malformed(uint32_t tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool GameData_HasFailed();
void GameData_ClearFailure();
// The tag word as its four letters.
struct TagText {
    char text[5];
};
TagText GameData_TagText(uint32_t tag);
