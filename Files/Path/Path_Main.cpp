/*
 * Keeps the global table of paths that the rest of the program addresses by index, filled from the
 * data chunk and extended at its end when a path is added or duplicated. Each slot owns its CPath
 * through a plain pointer, and a null pointer marks an empty slot, which Path_Get and the
 * functions built on it treat as a missing path. Loading frees the old table, sizes the new one
 * once and then reads the records, and one bad record empties it again.
 */
#include "Files/Path/Path_Main.h"
#include "Platform/ModuleState.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Path/Path_Class.h"

namespace {

// Five 32-bit fields: name reference at 0, kind at 4, closed at 8, precision at 12 and point count
// at 16. The points follow directly, each as three floats: x, y and speed.
constexpr uint32_t kRecordHeaderSize = 20;
constexpr uint32_t kPointSize = 12;

// There is no destructor, so dropping a slot does not free its path. Whoever removes or overwrites
// one must delete the path first.
struct PathSlot {
    CPath* path = nullptr;
    std::string name;
};
std::vector<PathSlot> g_paths;

// Copying the bits through memcpy avoids reading the bytes through a float pointer, which
// alignment and aliasing rules forbid.
float F32At(const uint8_t* p) {
    const uint32_t bits = Read_U32LE(p);
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

std::string NewPathName(int32_t index) {
    char text[256];
    snprintf(text, sizeof text, "__newpath%d", index);
    return text;
}

// One record at an offset from the start of the file; false when it does not hold together.
bool LoadRecord(const GameChunk& chunk, uint32_t index, uint32_t offset) {
    if (!GameData_Range(offset, kRecordHeaderSize)) {
        GameData_Malformed(chunk.tag, "path %u: the record at %u runs past the file", index, offset);
        return false;
    }
    const uint8_t* r = GameData_Base() + offset;
    bool valid = false;
    const char* name = GameData_String(Read_U32LE(r), &valid);
    if (!valid) {
        GameData_Malformed(chunk.tag, "path %u: its name reference is not a text", index);
        return false;
    }
    const uint32_t count = Read_U32LE(r + 16);
    // The division comes first because count * kPointSize is a 32-bit product: 357913942 points
    // would wrap round to 8 bytes and pass the range check alone.
    if (count > (GameData_Length() - offset) / kPointSize || !GameData_Range(offset + kRecordHeaderSize, count * kPointSize)) {
        GameData_Malformed(chunk.tag, "path %u: %u points do not fit in the file", index, count);
        return false;
    }
    std::vector<PathPoint> points(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = r + kRecordHeaderSize + i * kPointSize;
        points[i] = PathPoint{F32At(p), F32At(p + 4), F32At(p + 8)};
    }
    PathSlot& slot = g_paths[index];
    delete slot.path;
    slot.path = new CPath();
    slot.path->LoadFromData(int32_t(Read_U32LE(r + 4)) == CPath::kSmooth ? CPath::kSmooth : CPath::kStraight,
                            Read_U32LE(r + 8) != 0, int32_t(Read_U32LE(r + 12)), points.data(), int32_t(count));
    slot.name = name ? name : "";
    return true;
}

}  // namespace

void Path_Init() { Path_Free(); }

namespace {
// The constant exists for its initialiser, which registers Path_Free as a reset step before main
// code runs.
const bool kResetRegistered = Module_RegisterReset(kLevelPath, Path_Free);
}  // namespace

bool Path_Load(const GameChunk& chunk) {
    Path_Free();
    uint32_t count = 0;
    if (!chunk.ListCount("path", UINT32_MAX, &count)) return false;
    g_paths.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = chunk.ListEntry(i);
        // Offset 0 marks an empty slot. It is skipped but keeps its index, so later paths are not
        // renumbered.
        if (offset != 0 && !LoadRecord(chunk, i, offset)) {
            Path_Free();
            return false;
        }
    }
    return true;
}

// Every pointer handed out by Path_Get dangles after this. A second call finds an empty table and
// does nothing, which lets Path_Load call it first.
void Path_Free() {
    for (PathSlot& slot : g_paths) delete slot.path;
    g_paths.clear();
    g_paths.shrink_to_fit();
}

int32_t Path_Count() { return int32_t(g_paths.size()); }

CPath* Path_Get(int32_t index) {
    return (index >= 0 && index < Path_Count()) ? g_paths[size_t(index)].path : nullptr;
}

bool Path_Exists(int32_t index) { return Path_Get(index) != nullptr; }

const char* Path_GetName(int32_t index) {
    return Path_Exists(index) ? g_paths[size_t(index)].name.c_str() : "<undefined>";
}

// The lowest matching index wins, case matters, and empty slots are passed over.
int32_t Path_FindByName(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < Path_Count(); ++i)
        if (g_paths[size_t(i)].path && g_paths[size_t(i)].name == name) return i;
    return -1;
}

int32_t Path_Add() {
    const int32_t index = Path_Count();
    g_paths.push_back(PathSlot{new CPath(), NewPathName(index)});
    return index;
}

// The source pointer stays good while push_back grows the table, since slots move but the CPath
// objects do not.
int32_t Path_Duplicate(int32_t index) {
    const CPath* source = Path_Get(index);
    if (!source) return -1;
    const int32_t copy = Path_Count();
    auto* path = new CPath();
    path->Assign(*source);
    g_paths.push_back(PathSlot{path, NewPathName(copy)});
    return copy;
}

// An emptied target gets a new path but not a new name: after Path_Delete its name stays empty.
bool Path_Assign(int32_t target, int32_t source) {
    if (!Path_Exists(source) || target < 0 || target >= Path_Count()) return false;
    if (target == source) {
        Error_ShowAction("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    PathSlot& slot = g_paths[size_t(target)];
    if (!slot.path) slot.path = new CPath();
    slot.path->Assign(*g_paths[size_t(source)].path);
    return true;
}

bool Path_Delete(int32_t index) {
    if (!Path_Exists(index)) return false;
    PathSlot& slot = g_paths[size_t(index)];
    delete slot.path;
    // Nulling the pointer makes the slot count as missing and keeps Path_Free from deleting the
    // path twice.
    slot.path = nullptr;
    slot.name.clear();
    return true;
}
