/*
 * Keeps a file as a memory buffer with a position, so reads, writes and seeks touch only memory.
 * Open gathers the bytes, MakeHandle wraps them in a growable buffer, and the other calls work on
 * its position and used size. Handles opened for writing carry a name, and VFile_Close hands their
 * whole contents to the save code, so changes last only once the handle is closed. A handle
 * belongs to its caller, who must close it to free the buffer and the name.
 */
#include "Files/IO/IO_VFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Value.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

VFile* MakeHandle(int32_t size) {
    auto* file = new VFile;
    file->buffer = new Buffer_Standard;
    file->buffer->InitAllocated(size, eBuffer_Grow, 1);
    return file;
}

VFile* Open(const char* name, const char* mode, bool resolved) {
    if (!name || !mode) return nullptr;
    const bool text = strchr(mode, 't') != nullptr;
    const bool append = strchr(mode, 'a') != nullptr;
    // Append implies reading as well as writing: closing writes the whole buffer back, so the old
    // contents must be loaded first or they would be lost.
    const bool read = strchr(mode, 'r') != nullptr || append;
    const bool write = strchr(mode, 'w') != nullptr || strchr(mode, '+') != nullptr || append;

    VFile* file = nullptr;
    if (read) {
        uint32_t size = 0;
        uint8_t* bytes = nullptr;
        if (resolved) {
            bytes = LoadSave_ReadFile(name, &size);
        } else {
            bytes = LoadSave_ReadBundleFile(name, &size);
            if (!bytes) bytes = LoadSave_ReadSaveFile(name, &size);
        }
        // The block is freed here once copied. A size of 0 still gives a handle as long as the
        // pointer is not null.
        if (bytes) {
            file = MakeHandle(int32_t(size));
            if (size) memcpy(file->buffer->data, bytes, size);
            // Text that starts with the UTF-8 byte order mark is read from position 3, but the
            // mark stays in the buffer and is written back with the rest. The size test comes
            // first so that a shorter file is not indexed past its end.
            if (text && size > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) file->buffer->position = 3;
            MemoryManager_Free(bytes);
        }
    }
    if (write) {
        if (!file) {
            // Reached by "w", which skips the read, and by "r+" or "a" when no file was found.
            file = MakeHandle(0);
        } else if (append) {
            VFile_Seek(file, 0, 2);
        }
        // VFile_Close writes back only when both the name and the write flag are set, and resolved
        // tells it which save call to use.
        file->name = String_Copy(name);
        file->write = 1;
        file->resolved = resolved ? 1 : 0;
    }
    if (file) file->text = text ? 1 : 0;
    return file;
}

}  // namespace

VFile* VFile_Open(const char* name, const char* mode) { return Open(name, mode, false); }

VFile* VFile_OpenPath(const char* path, const char* mode) { return Open(path, mode, true); }

VFile* VFile_OpenMemory(const void* bytes, int32_t length) {
    if (length < 0) length = 0;
    VFile* file = MakeHandle(length);
    if (length) memcpy(file->buffer->data, bytes, size_t(length));
    return file;
}

void VFile_Close(VFile* file) {
    if (!file) return;
    // Goes by how the handle was opened, not by whether anything was written. It must come before
    // the deletes, since it reads the name and the buffer.
    if (file->write && file->name) {
        const uint32_t size = uint32_t(file->buffer->usedSize);
        if (file->resolved) {
            LoadSave_WriteSavePath(file->name, file->buffer->data, size);
        } else {
            LoadSave_WriteFile(file->name, file->buffer->data, size);
        }
    }
    if (file->name) Mem_Free(file->name);
    delete file->buffer;
    delete file;
}

int32_t VFile_Tell(VFile* file) { return file ? file->buffer->position : 0; }

int32_t VFile_Seek(VFile* file, int32_t offset, int origin) {
    if (!file) return 0;
    IBuffer* b = file->buffer;
    if (origin == 0 || origin == 1) {
        b->Seek(origin, offset);
    } else if (origin == 2) {
        // From the end, offset counts backwards and is held to 0 through usedSize: with 10 bytes
        // used, 3 gives position 7, 20 gives 0 and -3 gives 10.
        b->position = b->usedSize - (offset < 0 ? 0 : (offset > b->usedSize ? b->usedSize : offset));
    }
    return b->position;
}

int32_t VFile_Size(VFile* file) { return file ? file->buffer->usedSize : 0; }

bool VFile_Eof(VFile* file) { return !file || file->buffer->position >= file->buffer->usedSize; }

bool VFile_Eoln(VFile* file) {
    if (VFile_Eof(file)) return true;
    const uint8_t c = file->buffer->data[file->buffer->position];
    return c == 13 || c == 10;
}

int VFile_ReadByte(VFile* file) {
    if (!file) return -1;
    IBuffer* b = file->buffer;
    if (b->position < 0 || b->position >= b->usedSize) {
        // The limit keeps the increment from overflowing when a caller goes on reading past the
        // end.
        if (b->position < INT32_MAX) ++b->position;
        return -1;
    }
    return b->data[b->position++];
}

// With "  3.5,7" at position 0, the spaces move it to 2, strtod takes "3.5" and the position ends
// at 5, on the comma. When no number follows, the skipped white space stays consumed.
bool VFile_ReadReal(VFile* file, double* value) {
    *value = 0.0;
    if (!file) return false;
    IBuffer* b = file->buffer;
    while (b->position >= 0 && b->position < b->usedSize && isspace(b->data[b->position])) ++b->position;
    if (b->position < 0 || b->position >= b->usedSize) return false;
    // strtod reads up to a zero byte and never past white space, so it gets a terminated copy
    // of the bytes up to the next white space or the end of the image.
    int32_t end0 = b->position;
    while (end0 < b->usedSize && b->data[end0] != 0 && !isspace(b->data[end0])) ++end0;
    const std::string rest(reinterpret_cast<const char*>(b->data + b->position), size_t(end0 - b->position));
    char* end = nullptr;
    const double parsed = strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    *value = parsed;
    b->position += int32_t(end - rest.c_str());
    return true;
}

int32_t VFile_Read(void* destination, int32_t size, int32_t count, VFile* file) {
    if (!file) return 0;
    IBuffer* b = file->buffer;
    const int64_t wanted = int64_t(size) * count;
    if (wanted <= 0 || b->position < 0 || b->position >= b->usedSize) return 0;
    const int64_t left = b->usedSize - b->position;
    // Asks for single bytes, so the last element may be partial: three 4-byte elements with 10
    // bytes left ask for 10 bytes.
    return b->Read(destination, 1, int32_t(wanted < left ? wanted : left));
}

int32_t VFile_Write(const void* data, int32_t size, int32_t count, VFile* file) {
    if (!file) return 0;
    IBuffer* b = file->buffer;
    const int64_t end = int64_t(b->position < 0 ? 0 : b->position) + int64_t(size) * count;
    // The file's length is the buffer's used size; the block grows by doubling, so writing a
    // file a byte or a line at a time costs time in proportion to its length.
    if (end > b->size && end < INT32_MAX / 2) {
        // Here size is below end, and end is below half of INT32_MAX, so doubling fits in 32 bits.
        // A 1024-byte block that must hold 1030 bytes grows to 2048.
        int64_t capacity = b->size < 1024 ? 1024 : int64_t(b->size) * 2;
        if (capacity < end) capacity = end;
        b->Resize(int32_t(capacity));
    }
    return b->Write(data, size, count);
}

int32_t VFile_WriteText(VFile* file, const char* text) {
    if (!file || !text) return 0;
    std::string out;
    char previous = 0;
    for (const char* p = text; *p; ++p) {
        // Looks at the input character before this one, so "\n\n" becomes two CR LF pairs while
        // "\r\n" passes unchanged.
        if (*p == '\n' && previous != '\r') out.push_back('\r');
        out.push_back(*p);
        previous = *p;
    }
    return out.empty() ? 0 : VFile_Write(out.data(), 1, int32_t(out.size()), file);
}
