// Extracting a zip archive into a folder through the runner's file writer.
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Support/LoadSave.h"
#include "Files/Run/Run_Command.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr size_t kEntryPathLimit = 1023;

// An entry name that stays inside the folder: not absolute, no drive, no ".." part.
bool StaysInside(const char* name) {
    if (!name || !name[0] || name[0] == '/' || name[0] == '\\') return false;
    if (name[1] == ':') return false;
    const char* part = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == 0) {
            if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
            if (*p == 0) return true;
            part = p + 1;
        }
    }
}

}  // namespace

int32_t Command_Unzip(const char* archive, const char* folder, int32_t nameCapacity, int32_t nameSize, char* names) {
    int error = 0;
    zip_t* zip = archive ? zip_open(archive, ZIP_RDONLY, &error) : nullptr;
    if (!zip) {
        Console_Main().Output("Unable to open %s for decompression\n", archive ? archive : "");
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    const char* base = folder ? folder : "";
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(zip, zip_uint64_t(i), 0);
        if (i < nameCapacity && names && nameSize > 0) {
            char* slot = names + size_t(i) * size_t(nameSize);
            snprintf(slot, size_t(nameSize), "%s/%s", base, entry ? entry : "");
        }
        zip_stat_t stat;
        if (!entry || zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0) continue;
        const size_t length = strlen(entry);
        // Folders are made with the files in them; names that would leave the folder are skipped.
        if (length > 0 && (entry[length - 1] == '/' || entry[length - 1] == '\\')) continue;
        if (!StaysInside(entry) || stat.size > 0x7FFFFFFFu) {
            Console_Main().Output("UNZIP: Failed to write compressed file entry :o\n");
            continue;
        }
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file) continue;
        const uint32_t size = uint32_t(stat.size);
        auto* bytes = static_cast<uint8_t*>(MemoryManager_Alloc(size ? size : 1, __FILE__, __LINE__, true));
        uint32_t done = 0;
        while (done < size) {
            const zip_int64_t got = zip_fread(file, bytes + done, size - done);
            if (got <= 0) break;
            if (uint32_t(got) < size - done) Console_Main().Output("read underflow detected\n");
            done += uint32_t(got);
        }
        zip_fclose(file);
        std::string path = std::string(base) + "/" + entry;
        if (path.size() > kEntryPathLimit) path.resize(kEntryPathLimit);
        if (!LoadSave_WriteFile(path.c_str(), bytes, size))
            Console_Main().Output("UNZIP: Failed to write compressed file entry :o\n");
        MemoryManager_Free(bytes);
    }
    zip_close(zip);
    return int32_t(count);
}
