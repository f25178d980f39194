/*
 * Keeps a single language table, built from a game data chunk and read by index. Language_Load
 * drops the old table, checks that the announced counts fit in the chunk, allocates the arrays and
 * then reads the text references in file order. The arrays belong to the table, while the strings
 * belong to the game data and are not freed here. A record from Language_Get is valid until the
 * next Language_Load or Language_Free.
 */
#include "Files/Language/Language_Manager.h"

#include "Files/Base/GameData.h"
#include "Platform/MemoryManager.h"

namespace {

struct LanguageTable {
    int32_t languageCount = 0;
    int32_t entryCount = 0;
    const char** entryNames = nullptr;
    LanguageRecord* languages = nullptr;
    int32_t current = -1;
};
LanguageTable g_table;

bool Text(const GameChunk& chunk, uint32_t pos, const char** out) {
    uint32_t reference = 0;
    chunk.U32(pos, &reference);
    bool valid = true;
    *out = GameData_String(reference, &valid);
    if (!valid) GameData_Malformed(chunk.tag, "a text reference points outside the file");
    return valid;
}

}  // namespace

// Returns true on every path; a malformed chunk is reported through GameData_Malformed instead.
bool Language_Load(const GameChunk& chunk) {
    Language_Free();
    int32_t languages = 0, entries = 0;
    if (!chunk.I32(4, &languages) || !chunk.I32(8, &entries)) {
        GameData_Malformed(chunk.tag, "the chunk is too short for its counts");
        return true;
    }
    if (languages <= 0 || entries <= 0) return true;
    // Entry names, then per language a name, a region and one text per entry.
    const uint64_t words = uint64_t(entries) + uint64_t(languages) * (uint64_t(entries) + 2);
    // Two languages of three entries need 3 + 2 * (3 + 2) = 13 words, so 52 bytes after the first
    // 12.
    if (words * 4 > chunk.size - 12) {
        GameData_Malformed(chunk.tag, "%d languages of %d entries do not fit in the chunk", languages, entries);
        return true;
    }
    g_table.entryNames = static_cast<const char**>(
        MemoryManager_Alloc_Here(uint32_t(entries) * uint32_t(sizeof(char*)), true));
    g_table.languages = static_cast<LanguageRecord*>(
        MemoryManager_Alloc_Here(uint32_t(languages) * uint32_t(sizeof(LanguageRecord)), true));
    // The counts are set before any text is read, so Language_Free can release a table whose
    // reading stopped halfway.
    g_table.entryCount = entries;
    g_table.languageCount = languages;
    uint32_t at = 12;
    for (int32_t e = 0; e < entries; ++e, at += 4) {
        if (!Text(chunk, at, &g_table.entryNames[e])) return true;
    }
    for (int32_t l = 0; l < languages; ++l) {
        LanguageRecord& record = g_table.languages[l];
        record.texts = static_cast<const char**>(
            MemoryManager_Alloc_Here(uint32_t(entries) * uint32_t(sizeof(char*)), true));
        if (!Text(chunk, at, &record.name) || !Text(chunk, at + 4, &record.region)) return true;
        at += 8;
        for (int32_t e = 0; e < entries; ++e, at += 4) {
            if (!Text(chunk, at, &record.texts[e])) return true;
        }
    }
    // Reached only once all texts are read; an earlier return leaves current at -1.
    g_table.current = 0;
    return true;
}

void Language_Free() {
    for (int32_t l = 0; l < g_table.languageCount; ++l) {
        // A load that stopped early leaves later records without a text array.
        if (g_table.languages[l].texts) MemoryManager_Free(g_table.languages[l].texts);
    }
    if (g_table.languages) MemoryManager_Free(g_table.languages);
    if (g_table.entryNames) MemoryManager_Free(g_table.entryNames);
    // Zero counts and null pointers make a second call do nothing.
    g_table = LanguageTable{};
}

int32_t Language_Count() { return g_table.languageCount; }
int32_t Language_EntryCount() { return g_table.entryCount; }

const char* Language_EntryName(int32_t entry) {
    return entry >= 0 && entry < g_table.entryCount ? g_table.entryNames[entry] : nullptr;
}

const LanguageRecord* Language_Get(int32_t language) {
    return language >= 0 && language < g_table.languageCount ? &g_table.languages[language] : nullptr;
}

int32_t Language_Current() { return g_table.current; }
