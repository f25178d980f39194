#include "Files/IO/IO_VFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Value.h"
#include "Files/IO/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

VFile* MakeHandle(int32_t size) {
    auto* file = new VFile;
    file->buffer = new Buffer_Standard;
    file->buffer->InitAllocated(size, eBuffer_Grow, 1);
    return file;
}

}  // namespace

VFile* VFile_Open(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    const bool text = strchr(mode, 't') != nullptr;
    const bool append = strchr(mode, 'a') != nullptr;
    const bool read = strchr(mode, 'r') != nullptr || append;
    const bool write = strchr(mode, 'w') != nullptr || strchr(mode, '+') != nullptr || append;

    VFile* file = nullptr;
    if (read) {
        uint32_t size = 0;
        uint8_t* bytes = LoadSave_ReadBundleFile(name, &size);
        if (!bytes) bytes = LoadSave_ReadSaveFile(name, &size);
        if (bytes) {
            file = MakeHandle(int32_t(size));
            if (size) memcpy(file->buffer->data, bytes, size);
            if (text && size > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) file->buffer->position = 3;
            MemoryManager_Free(bytes);
        }
    }
    if (write) {
        if (!file) {
            file = MakeHandle(0);
        } else if (append) {
            file->buffer->Seek(2, 0);
        }
        file->name = String_Copy(name);
        file->write = 1;
    }
    if (file) file->text = text ? 1 : 0;
    return file;
}

VFile* VFile_OpenMemory(const void* bytes, int32_t length) {
    if (length < 0) length = 0;
    VFile* file = MakeHandle(length);
    if (length) memcpy(file->buffer->data, bytes, size_t(length));
    return file;
}

void VFile_Close(VFile* file) {
    if (!file) return;
    if (file->write && file->name)
        LoadSave_WriteFile(file->name, file->buffer->data, uint32_t(file->buffer->usedSize));
    if (file->name) Mem_Free(file->name);
    delete file->buffer;
    delete file;
}

int32_t VFile_Tell(VFile* file) { return file ? file->buffer->position : 0; }

int32_t VFile_Seek(VFile* file, int32_t offset, int origin) {
    if (!file) return 0;
    if (origin >= 0 && origin <= 2) file->buffer->Seek(origin, offset);
    return file->buffer->position;
}

int32_t VFile_Size(VFile* file) { return file ? file->buffer->size : 0; }

bool VFile_Eof(VFile* file) { return !file || file->buffer->position >= file->buffer->size; }

bool VFile_Eoln(VFile* file) {
    if (VFile_Eof(file)) return true;
    const uint8_t c = file->buffer->data[file->buffer->position];
    return c == 13 || c == 10;
}

int VFile_ReadByte(VFile* file) {
    if (!file) return -1;
    IBuffer* b = file->buffer;
    if (b->position < 0 || b->position >= b->size) {
        if (b->position < INT32_MAX) ++b->position;
        return -1;
    }
    return b->data[b->position++];
}

bool VFile_ReadReal(VFile* file, double* value) {
    *value = 0.0;
    if (!file) return false;
    IBuffer* b = file->buffer;
    while (b->position >= 0 && b->position < b->size && isspace(b->data[b->position])) ++b->position;
    if (b->position < 0 || b->position >= b->size) return false;
    // strtod reads up to a zero byte and never past white space, so it gets a terminated copy
    // of the bytes up to the next white space or the end of the image.
    int32_t end0 = b->position;
    while (end0 < b->size && b->data[end0] != 0 && !isspace(b->data[end0])) ++end0;
    const std::string rest(reinterpret_cast<const char*>(b->data + b->position), size_t(end0 - b->position));
    char* end = nullptr;
    const double parsed = strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    *value = parsed;
    b->position += int32_t(end - rest.c_str());
    return true;
}

int32_t VFile_Read(void* destination, int32_t size, int32_t count, VFile* file) {
    return file ? file->buffer->Read(destination, size, count) : 0;
}

int32_t VFile_Write(const void* data, int32_t size, int32_t count, VFile* file) {
    return file ? file->buffer->Write(data, size, count) : 0;
}

int32_t VFile_WriteText(VFile* file, const char* text) {
    if (!file || !text) return 0;
    std::string out;
    char previous = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n' && previous != '\r') out.push_back('\r');
        out.push_back(*p);
        previous = *p;
    }
    return out.empty() ? 0 : file->buffer->Write(out.data(), 1, int32_t(out.size()));
}
