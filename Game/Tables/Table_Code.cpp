// The trace names and the object events of the code list.
#include "Game/Tables/Table_Code.h"

#include <cstring>

#include "Files/Object/Object_Class.h"
#include "Game/Tables/Table_ObjectIds.h"

namespace game {

// Expands the one code list four times, with the seven entry macros redefined for each pass, into
// a name table, an event table, an index list and a built flag per code. The End header undefines
// the macros after each pass so that the next can define them again. The index list serves a
// compile-time check that an entry's position equals its code index, which the lookups by position
// below rely on.
#define QVL_SCRIPT(i, name, state) "qvl_Script_" #name,
#define QVL_GATE(i, name, global, number) "qvl_Script_" #name,
#define QVL_EVENT(i, object, event, subtype, state) "qvl_Object_" #object "_" #event "_" #subtype,
#define QVL_MOMENT(i, timeline, moment, state) "Timeline_" #timeline "_" #moment,
#define QVL_ROOM(i, room, state) "qvl_Room_" #room "_Create",
#define QVL_ROOMCC(i, room, state) "qvl_RoomCC_" #room "_" #i "_Create",
#define QVL_UNUSED(i) "",
const char* const kCodeNames[kCodeCount] = {
#include "Game/Tables/Table_CodeList.h"
};
#include "Game/Tables/Table_CodeListEnd.h"

#define QVL_SCRIPT(i, name, state)
#define QVL_GATE(i, name, global, number)
// The only entry that yields a row in this pass; the others expand to nothing.
#define QVL_EVENT(i, object, event, subtype, state) {obj::object, kEvent##event, subtype, i},
#define QVL_MOMENT(i, timeline, moment, state)
#define QVL_ROOM(i, room, state)
#define QVL_ROOMCC(i, room, state)
#define QVL_UNUSED(i)
const CodeEvent kCodeEvents[] = {
#include "Game/Tables/Table_CodeList.h"
};
#include "Game/Tables/Table_CodeListEnd.h"
// Counted here because the header declares the array without a bound.
const int32_t kCodeEventCount = int32_t(sizeof kCodeEvents / sizeof kCodeEvents[0]);

namespace {

#define QVL_SCRIPT(i, name, state) i,
#define QVL_GATE(i, name, global, number) i,
#define QVL_EVENT(i, object, event, subtype, state) i,
#define QVL_MOMENT(i, timeline, moment, state) i,
#define QVL_ROOM(i, room, state) i,
#define QVL_ROOMCC(i, room, state) i,
#define QVL_UNUSED(i) i,
constexpr int32_t kEntryIndices[] = {
#include "Game/Tables/Table_CodeList.h"
};
#include "Game/Tables/Table_CodeListEnd.h"

// The list is complete and in code-index order: entry n stands at index n.
constexpr bool InOrder() {
    // Tested first, so the loop cannot index past a short list.
    if (sizeof kEntryIndices / sizeof kEntryIndices[0] != size_t(kCodeCount)) return false;
    for (int32_t n = 0; n < kCodeCount; ++n)
        if (kEntryIndices[n] != n) return false;
    return true;
}
static_assert(InOrder(), "Table_CodeList.h must hold every code index once, in order");

#define QVL_BUILT_BUILT true
#define QVL_BUILT_TODO false
#define QVL_SCRIPT(i, name, state) QVL_BUILT_##state,
// A gate entry carries no state argument and counts as built.
#define QVL_GATE(i, name, global, number) true,
#define QVL_EVENT(i, object, event, subtype, state) QVL_BUILT_##state,
#define QVL_MOMENT(i, timeline, moment, state) QVL_BUILT_##state,
#define QVL_ROOM(i, room, state) QVL_BUILT_##state,
#define QVL_ROOMCC(i, room, state) QVL_BUILT_##state,
#define QVL_UNUSED(i) false,
constexpr bool kBuilt[kCodeCount] = {
#include "Game/Tables/Table_CodeList.h"
};
#include "Game/Tables/Table_CodeListEnd.h"
#undef QVL_BUILT_BUILT
#undef QVL_BUILT_TODO

}  // namespace

// Scans the whole event table; an object without events gets an empty vector.
std::vector<CodeEvent> ObjectEvents(int32_t object) {
    std::vector<CodeEvent> events;
    for (int32_t n = 0; n < kCodeEventCount; ++n)
        if (kCodeEvents[n].object == object) events.push_back(kCodeEvents[n]);
    return events;
}

// An empty name is refused first, as unused entries are named "" and would match. Names that occur
// twice give the lowest index.
int32_t CodeIndex(const char* traceName) {
    if (!traceName || !*traceName) return -1;
    for (int32_t n = 0; n < kCodeCount; ++n)
        if (strcmp(kCodeNames[n], traceName) == 0) return n;
    return -1;
}

// The range tests run before the array is read.
bool CodeBuilt(int32_t code) { return code >= 0 && code < kCodeCount && kBuilt[code]; }

}  // namespace game
