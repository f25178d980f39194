// Files held whole in memory: opened by reading the whole file into a growable byte buffer, read,
// written and sought in that buffer, and written back whole into the save area when a handle
// opened for writing is closed. No operating-system file stays open.
#pragma once

#include <cstdint>

class Buffer_Standard;

struct VFile {
    Buffer_Standard* buffer = nullptr;  // the file's bytes and the position
    uint8_t text = 0;                   // the mode held "t"
    char* name = nullptr;               // memory-manager text; only handles that write back
    uint8_t write = 0;                  // writes back on close
    uint8_t resolved = 0;               // the name is a path resolved already, used as it stands
};

// Mode letters anywhere in the text: "t" text, "r" read, "w" write, "a" read, write and
// append, "+" write. Reads look in the bundle, then the save area. Null when a read-only open
// finds nothing.
VFile* VFile_Open(const char* name, const char* mode);
// The same for a path a file built-in has resolved and checked already: read from and written
// back to exactly that path. Resolving it a second time would re-root a save-area path inside
// the save folder whenever the current folder lies above it.
VFile* VFile_OpenPath(const char* path, const char* mode);
// A read-only handle on a copy of bytes held in memory; closing it writes nothing.
VFile* VFile_OpenMemory(const void* bytes, int32_t length);
void VFile_Close(VFile* file);
int32_t VFile_Tell(VFile* file);
int32_t VFile_Seek(VFile* file, int32_t offset, int origin);
int32_t VFile_Size(VFile* file);
bool VFile_Eof(VFile* file);
bool VFile_Eoln(VFile* file);
// 0 to 255; at or past the end -1, and the position still moves on by one.
int VFile_ReadByte(VFile* file);
// Skips white space and reads a number as strtod does; false (value 0) when none is there.
bool VFile_ReadReal(VFile* file, double* value);
int32_t VFile_Read(void* destination, int32_t size, int32_t count, VFile* file);
int32_t VFile_Write(const void* data, int32_t size, int32_t count, VFile* file);
// Every LF that does not follow a CR is written as CR LF; the bytes written.
int32_t VFile_WriteText(VFile* file, const char* text);
