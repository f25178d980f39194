// The language table of the LANG chunk: entry names and, per language, a name, a region and
// one text per entry. Texts point into the loaded game data.
#pragma once

#include <cstdint>

struct GameChunk;

struct LanguageRecord {
    const char* name;
    const char* region;
    const char** texts;  // one per entry
};

// Reads the chunk: no languages (current -1) when either count is 0 or less.
bool Language_Load(const GameChunk& chunk);
void Language_Free();

int32_t Language_Count();
int32_t Language_EntryCount();
const char* Language_EntryName(int32_t entry);
const LanguageRecord* Language_Get(int32_t language);
int32_t Language_Current();
