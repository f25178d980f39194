// The code table: every compiled function's code index and trace name, and the object events that
// point at them. Table_CodeList.h is the one list; the module's function table (Game_Module.cpp)
// and the names and events here are made from it.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

constexpr int32_t kCodeCount = 3158;

// The trace name of each code index ("" for an entry that no record names).
extern const char* const kCodeNames[kCodeCount];

// An object event of the list: the object's events point at these code indices.
struct CodeEvent {
    int32_t object, type, subtype, code;
};
extern const CodeEvent kCodeEvents[];
extern const int32_t kCodeEventCount;

// The events of one object, in the order of its event table.
std::vector<CodeEvent> ObjectEvents(int32_t object);
// The code index of a trace name; -1 when no entry has it.
int32_t CodeIndex(const char* traceName);
// Whether the entry's function is built (false for entries still to come and unused ones).
bool CodeBuilt(int32_t code);

}  // namespace game
