// Buffers and files: whole-buffer saves and loads, and the asynchronous saves and loads, singly
// or in named groups, whose files are written or read at the next asynchronous drain and whose
// completion reaches scripts as an asynchronous event (72) with "id", "status" and "error".
#include "Files/Buffer/Buffer_Files.h"
#include "Platform/ModuleState.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Main.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// One file of a request. A load names its buffer by id and finds it when the file is read, so a
// buffer deleted meanwhile is never written to.
struct FileEntry {
    int32_t buffer = -1;
    std::string name;
    std::vector<uint8_t> data;  // a save's bytes as they were when the call was made
    int32_t size = 0;
    int32_t offset = 0;
};

struct Pending {
    std::optional<std::string> group;
    std::vector<FileEntry> saves;  // newest first
    std::vector<FileEntry> loads;
};
Pending g_pending;
BufferGroupOptions g_options;

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<FileEntry> files, std::string name, bool save, bool group);

    std::vector<FileEntry> entries;
    std::string groupName;
    bool isSave;
    int32_t saveStatus = 1;  // 0 once any file failed
    int32_t error = 0;
    int32_t fromGroup;
};

int32_t MakeMap(HTTP_REQ_CONTEXT* request, void*, int32_t* map) {
    auto* work = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(request);
    const DsMapPair pairs[] = {
        {"id", double(work->id), nullptr},
        {"status", double(work->saveStatus), nullptr},
        {"error", double(work->error), nullptr},
    };
    *map = DsMap_CreateFromPairs(3, pairs);
    return kAsyncSaveLoad;
}

uint8_t* ReadEither(const std::string& path, uint32_t* length) {
    if (LoadSave_SaveFileExists(path.c_str())) return LoadSave_ReadSaveFile(path.c_str(), length);
    if (LoadSave_BundleFileExists(path.c_str())) return LoadSave_ReadBundleFile(path.c_str(), length);
    return nullptr;
}

// Runs on the main thread inside the drain, before the drain looks at the state.
void Poll(HTTP_REQ_CONTEXT* request) {
    auto* work = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(request);
    if (work->state == eAsync_Finished) return;
    for (const FileEntry& entry : work->entries) {
        const std::string path = work->groupName + "/" + entry.name;
        if (work->isSave) {
            // The group's folder in the save area.
            if (!LoadSave_WriteFile(path.c_str(), entry.data.data(), uint32_t(entry.data.size()))) work->saveStatus = 0;
            continue;
        }
        uint32_t length = 0;
        uint8_t* bytes = ReadEither(path, &length);
        if (!bytes) bytes = ReadEither(entry.name, &length);
        IBuffer* buffer = Buffer_Get(entry.buffer);
        if (!bytes || !buffer) {
            work->saveStatus = 0;
        } else {
            Buffer_CopyFromMemory(buffer, bytes, int32_t(length), 0, entry.size, entry.offset, true, false, false);
        }
        MemoryManager_Free(bytes);
    }
    work->state = eAsync_Finished;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<FileEntry> files, std::string name, bool save,
                                                         bool group)
    : HTTP_REQ_CONTEXT(nullptr, 0, MakeMap, nullptr, nullptr, false),
      entries(std::move(files)),
      groupName(std::move(name)),
      isSave(save),
      fromGroup(group ? 1 : 0) {
    on_poll = Poll;
}

// Hands the pending list to a new request; its id, or -1 when a load group mixes the bundle and
// the save area.
int32_t StartRequest(bool save, const std::string& group, bool fromGroup) {
    std::vector<FileEntry> entries = save ? std::move(g_pending.saves) : std::move(g_pending.loads);
    g_pending.saves.clear();
    g_pending.loads.clear();
    if (!save) {
        int32_t inBundle = 0;
        for (const FileEntry& entry : entries) {
            Console_Main().Output("LOAD: checking file %s\n", entry.name.c_str());
            if (LoadSave_BundleFileExists(entry.name.c_str())) ++inBundle;
        }
        Console_Main().Output("LOAD: numFiles %d, numBundleFiles %d\n", int(entries.size()), inBundle);
        if (inBundle > 0 && inBundle < int32_t(entries.size())) {
            Script_Error("Do not mix buffer loads from bundle and savedata in one group.");
            return -1;
        }
    }
    DsLock lock;  // the drain sees the request whole
    return (new ASYNC_SAVE_LOAD_REQ_CONTEXT(std::move(entries), group, save, fromGroup))->id;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool IBuffer::Save(const char* name, int32_t offset, int32_t count) {
    uint8_t* block = nullptr;
    int32_t length = 0;
    if (!name || !ExtractRange(&block, &length, offset, count, false)) return false;
    const bool written = LoadSave_WriteFile(name, block, uint32_t(length));
    MemoryManager_Free(block);
    return written;
}

bool IBuffer::Load(const char* name, int32_t sourceOffset, int32_t count, int32_t destinationOffset) {
    if (!name || strncmp(name, "http://", 7) == 0 || strncmp(name, "https://", 8) == 0) return false;
    uint32_t length = 0;
    uint8_t* bytes = ReadEither(name, &length);
    if (!bytes) return false;
    LoadFromMemory(bytes, int32_t(length), sourceOffset, count, destinationOffset);
    MemoryManager_Free(bytes);
    return true;
}

int32_t Buffer_SaveAsync(int32_t id, const char* name, int32_t offset, int32_t size) {
    if (!g_pending.loads.empty()) Script_Error("mixing async save and loads in the same group");
    FileEntry entry;
    entry.name = name ? name : "";
    entry.size = size;
    entry.offset = offset;
    uint8_t* block = nullptr;
    int32_t length = 0;
    if (IBuffer* buffer = Buffer_Get(id); buffer && buffer->ExtractRange(&block, &length, offset, size, false)) {
        entry.data.assign(block, block + length);
        MemoryManager_Free(block);
    }
    g_pending.saves.insert(g_pending.saves.begin(), std::move(entry));
    if (g_pending.group) return -1;
    return StartRequest(true, "default", false);
}

int32_t Buffer_LoadAsync(int32_t id, const char* name, int32_t offset, int32_t size) {
    if (!g_pending.saves.empty()) {
        Script_Error("mixing async save and loads in the same group");
        return -1;
    }
    FileEntry entry;
    entry.buffer = id;
    entry.name = name ? name : "";
    entry.size = size;
    entry.offset = offset;
    g_pending.loads.insert(g_pending.loads.begin(), std::move(entry));
    if (g_pending.group) return -1;
    return StartRequest(false, "default", false);
}

void Buffer_AsyncGroupBegin(const char* name) {
    if (g_pending.group) {
        Script_Error("only one buffer group at a time");
        return;
    }
    const char* text = name ? name : "";
    if (strpbrk(text, " \t\r\n\\/")) {
        Script_Error("Group name should not contain whitespace or slash characters.");
        return;
    }
    g_pending.group = text;
}

int32_t Buffer_AsyncGroupEnd() {
    if (!g_pending.group) {
        Script_Error("no matching buffer_group_begin");
        return -1;
    }
    const std::string group = *g_pending.group;
    g_pending.group.reset();
    if (!g_pending.loads.empty()) return StartRequest(false, group, true);
    if (!g_pending.saves.empty()) return StartRequest(true, group, true);
    Script_Error("no content in group to save");
    return -1;
}

int32_t Buffer_AsyncGroupOption(const char* option, const char* text, int32_t number, bool flag) {
    if (!option) return 0;
    if (strcmp(option, "subtitle") == 0) {
        g_options.subtitle = text ? text : "";
        return 1;
    }
    if (strcmp(option, "slottitle") == 0) {
        g_options.slotTitle = text ? text : "";
        return 1;
    }
    if (strcmp(option, "showdialog") == 0) {
        g_options.showDialog = flag;
        return 1;
    }
    if (strcmp(option, "temprloc") == 0) {
        // Kept, but it does not widen where files may be written: only the player's own choices
        // in file dialogs do that.
        g_options.tempLocation = text ? text : "";
    } else if (strcmp(option, "savepadindex") == 0) {
        g_options.savePadIndex = number;
    } else if (strcmp(option, "saveslotsize") == 0) {
        g_options.saveSlotSize = number;
    } else {
        Console_Main().Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option);
    }
    return 0;
}

const BufferGroupOptions& Buffer_AsyncGroupOptions() { return g_options; }

void Buffer_ResetAsync() {
    g_pending = Pending{};
    g_options = BufferGroupOptions{};
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelBuffer, Buffer_ResetAsync, ResetTurn::AfterArea);
}  // namespace
