// The open-addressing map from a name to an integer (Robin Hood placement) that holds the names of
// the built-in variables and of the instance variables. Keys are the caller's texts, not copies:
// they must live as long as the map. Keys are compared by text, so two names that share a hash
// stay two entries.
#pragma once

#include <cstdint>

struct NameMapEntry {
    const char* key;
    int32_t value;
    uint32_t hash;  // the name's hash with the top bit cleared; 0 marks an empty entry
};

struct NameMap {
    int32_t capacity;   // a power of two
    int32_t mask;       // capacity - 1
    int32_t threshold;  // grow once the count passes it
    NameMapEntry* entries;
    int32_t count;
};

// capacity is raised to a power of two (at least 8).
void NameMap_Init(NameMap* map, int32_t capacity);
void NameMap_Free(NameMap* map);
// Adds name -> value, or replaces the value of an entry with the same name.
void NameMap_Insert(NameMap* map, const char* name, int32_t value);
// Takes name out (nothing when absent); the entries after it move back toward their home slots.
void NameMap_Remove(NameMap* map, const char* name);
// The value of name, -1 when absent.
int32_t NameMap_Find(const NameMap* map, const char* name);
// The value of the n-th used entry in table order and its key; null when n is out of range.
int32_t* HashMap_NthEntry(NameMap* map, int32_t n, const char** key);
// The hash a name is stored under (never 0).
uint32_t NameMap_Hash(const char* name);
