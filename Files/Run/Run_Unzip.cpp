// Extracting a zip archive into a folder through the runner's file writer.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Support/LoadSave.h"
#include "Files/Run/Run_Command.h"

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
    std::vector<uint8_t> block(size_t(1) << 16);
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
        std::string path = std::string(base) + "/" + entry;
        if (path.size() > kEntryPathLimit) path.resize(kEntryPathLimit);
        // Written as it inflates, a block at a time: the size the archive declares is only a
        // claim, and what is held and written follows the bytes that really come.
        CSaveFileWriter writer(path.c_str());
        bool written = writer.IsOpen();
        const uint64_t size = stat.size;
        uint64_t done = 0;
        while (written && done < size) {
            const uint64_t wanted = std::min<uint64_t>(block.size(), size - done);
            const zip_int64_t got = zip_fread(file, block.data(), wanted);
            if (got <= 0) break;
            if (uint64_t(got) < wanted) Console_Main().Output("read underflow detected\n");
            written = writer.Write(block.data(), size_t(got));
            done += uint64_t(got);
        }
        zip_fclose(file);
        if (!written || !writer.Commit()) Console_Main().Output("UNZIP: Failed to write compressed file entry :o\n");
    }
    zip_close(zip);
    return int32_t(count);
}
