/*
 * Keeps one high score table in memory and moves it to and from a small binary file in
 * little-endian order. Callers count places from 1, while the array and the place of the last
 * insertion count from 0. Only an insertion marks the table as changed; reading or writing a file
 * takes the mark away, and a save without the mark writes nothing.
 */
#include "Files/Run/Run_Score.h"
#include "Platform/ModuleState.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Base/GameData.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr const char* kFileName = "hiscore.dat";
constexpr const char* kDefaultNobody = "<nobody>";
constexpr uint32_t kLongestName = 256;
constexpr uint8_t kPadding = 0xF0;

struct Entry {
    std::string name;
    int32_t score = 0;
};

struct Table {
    Entry entries[kHighScoreCount];
    bool changed = false;
    int32_t lastPlace = -1;
    std::string nobody = kDefaultNobody;
};
Table g_table;

bool ValidPlace(int32_t place) { return place >= 1 && place <= kHighScoreCount; }

void PutU32(std::string& out, uint32_t v) {
    uint8_t bytes[4];
    Write_U32LE(bytes, v);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

}  // namespace

void HighScore_Init() { HighScore_Clear(); }

void HighScore_Clear() {
    for (int32_t place = 1; place <= kHighScoreCount; ++place) HighScore_SetEntry(place, g_table.nobody.c_str(), 0);
}

void HighScore_SetEntry(int32_t place, const char* name, int32_t score) {
    if (!ValidPlace(place)) return;
    Entry& e = g_table.entries[place - 1];
    e.name = name ? name : "";
    e.score = score;
}

// Relies on scores in descending order. Equal scores stay ahead of the new one: 30 added to 50,
// 30, 10 lands at index 2, and the tenth entry drops out.
void HighScore_Add(const char* name, int32_t score) {
    int32_t at = 0;
    while (at < kHighScoreCount && g_table.entries[at].score >= score) ++at;
    if (at == kHighScoreCount) return;
    // Runs from the bottom up so that each entry is copied before it is overwritten.
    for (int32_t i = kHighScoreCount - 1; i > at; --i) g_table.entries[i] = g_table.entries[i - 1];
    g_table.entries[at] = Entry{name ? name : "", score};
    g_table.lastPlace = at;
    g_table.changed = true;
}

int32_t HighScore_GetValue(int32_t place) { return ValidPlace(place) ? g_table.entries[place - 1].score : 0; }

const char* HighScore_GetName(int32_t place) {
    return ValidPlace(place) ? g_table.entries[place - 1].name.c_str() : "";
}

void HighScore_SetNobody(const char* name) { g_table.nobody = name ? name : ""; }
bool HighScore_Changed() { return g_table.changed; }
int32_t HighScore_LastPlace() { return g_table.lastPlace; }

void HighScore_WriteFile(const char* name) {
    g_table.changed = false;
    std::string bytes = "HISC";
    // Holds the place of the total size, which is known only once all entries are appended.
    PutU32(bytes, 0);
    for (const Entry& e : g_table.entries) {
        const uint32_t n = uint32_t(e.name.size());
        PutU32(bytes, n);
        bytes += e.name;
        // Pads the name to a multiple of 4: 5 bytes get 3 more, 8 get none. The stored length
        // leaves the padding out.
        bytes.append((4 - n % 4) % 4, char(kPadding));
        PutU32(bytes, uint32_t(e.score));
    }
    Write_U32LE(reinterpret_cast<uint8_t*>(&bytes[4]), uint32_t(bytes.size()));
    LoadSave_WriteFile(name, bytes.data(), uint32_t(bytes.size()));
}

void HighScore_ReadFile(const char* name) {
    g_table.changed = false;
    uint32_t size = 0;
    uint8_t* data = LoadSave_ReadSaveFile(name, &size);
    if (!data) return;
    uint32_t declared = 0;
    if (size >= 8 && memcmp(data, "HISC", 4) == 0) declared = Read_U32LE(data + 4);
    if (size >= 8 && memcmp(data, "HISC", 4) == 0 && declared <= size) {
        // Each entry is checked against the end of the file: a damaged one stops the reading.
        uint32_t at = 8;
        for (Entry& e : g_table.entries) {
            if (at + 4 > size) break;
            const uint32_t n = Read_U32LE(data + at);
            // Tested before the rounding below, which could wrap round for a huge length.
            if (n > kLongestName) break;
            const uint32_t padded = (n + 3) / 4 * 4;
            // Covers name, padding and score together, so an entry is replaced whole or not at
            // all.
            if (uint64_t(at) + 4 + padded + 4 > size) break;
            e.name.assign(reinterpret_cast<const char*>(data + at + 4), n);
            at += 4 + padded;
            e.score = int32_t(Read_U32LE(data + at));
            at += 4;
        }
    }
    MemoryManager_Free(data);
}

void HighScore_Load() { HighScore_ReadFile(kFileName); }

void HighScore_Save() {
    if (!g_table.changed) return;
    HighScore_WriteFile(kFileName);
}

void HighScore_Reset() {
    // A fresh table has empty names, so the clear must follow to fill in the empty-place name.
    g_table = Table{};
    HighScore_Clear();
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelRun, HighScore_Reset);
}  // namespace
