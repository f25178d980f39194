// The compiled game module: its code table, variable and function slots and descriptor, all made
// from the game's tables.
#include "Game/Game_Module.h"

#include <vector>

#include "Files/Code/Code_Main.h"
#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Script_ActivityGates.h"
#include "Game/QVL/QVL_NotBuilt.h"
#include "Game/Tables/Table_Code.h"
#include "Game/Tables/Table_Variables.h"

// The game data file, written by tools/game_data at build time and embedded by the assembler.
extern "C" const uint8_t kGameData[];
extern "C" const uint8_t kGameDataEnd[];

namespace game {

// The built functions, each under its trace name.
#define QVL_DECLARE_BUILT(function) QVL_FUNCTION(function);
#define QVL_DECLARE_TODO(function)
#define QVL_SCRIPT(i, name, state) QVL_DECLARE_##state(qvl_Script_##name)
#define QVL_GATE(i, name, global, number)
#define QVL_EVENT(i, object, event, subtype, state) QVL_DECLARE_##state(qvl_Object_##object##_##event##_##subtype)
#define QVL_MOMENT(i, timeline, moment, state) QVL_DECLARE_##state(Timeline_##timeline##_##moment)
#define QVL_ROOM(i, room, state) QVL_DECLARE_##state(qvl_Room_##room##_Create)
#define QVL_ROOMCC(i, room, state) QVL_DECLARE_##state(qvl_RoomCC_##room##_##i##_Create)
#define QVL_UNUSED(i)
#include "Game/Tables/Table_CodeList.h"
#include "Game/Tables/Table_CodeListEnd.h"
#undef QVL_DECLARE_BUILT
#undef QVL_DECLARE_TODO

// Entry n: its trace name and its function. An object event still to come passes on to the
// parent's event, so the object behaves as its parent until its own event is built; anything else
// still to come does nothing.
#define QVL_EVENT_BUILT(function) function
#define QVL_EVENT_TODO(function) qvl::NotBuiltEvent
#define QVL_CODE_BUILT(function) function
#define QVL_CODE_TODO(function) qvl::NotBuiltCode
#define QVL_SCRIPT(i, name, state) CodeEntry{"qvl_Script_" #name, QVL_CODE_##state(qvl_Script_##name)},
#define QVL_GATE(i, name, global, number) CodeEntry{"qvl_Script_" #name, ActivityGate<i, g::global.slot, number>},
#define QVL_EVENT(i, object, event, subtype, state)                            \
    CodeEntry{"qvl_Object_" #object "_" #event "_" #subtype,                   \
              QVL_EVENT_##state(qvl_Object_##object##_##event##_##subtype)},
#define QVL_MOMENT(i, timeline, moment, state) \
    CodeEntry{"Timeline_" #timeline "_" #moment, QVL_CODE_##state(Timeline_##timeline##_##moment)},
#define QVL_ROOM(i, room, state) CodeEntry{"qvl_Room_" #room "_Create", QVL_CODE_##state(qvl_Room_##room##_Create)},
#define QVL_ROOMCC(i, room, state) \
    CodeEntry{"qvl_RoomCC_" #room "_" #i "_Create", QVL_CODE_##state(qvl_RoomCC_##room##_##i##_Create)},
#define QVL_UNUSED(i) CodeEntry{"", qvl::NotBuiltCode},
const CodeEntry kCodeTable[kCodeCount] = {
#include "Game/Tables/Table_CodeList.h"
};
#include "Game/Tables/Table_CodeListEnd.h"
#undef QVL_EVENT_BUILT
#undef QVL_EVENT_TODO
#undef QVL_CODE_BUILT
#undef QVL_CODE_TODO

}  // namespace game

namespace {

// Game variables first (globals, then instance variables, each with its slot as id), then the
// built-in variables the code uses (id -1 until bound).
VariableSlot** VariableSlots() {
    static std::vector<VariableSlot> slots = [] {
        std::vector<VariableSlot> list;
        for (const game::VariableRecord& r : game::kGlobals) list.push_back({r.name, r.slot});
        for (int32_t i = 0; i < game::kInstanceVariableCount; ++i)
            list.push_back({game::kInstanceVariables[i].name, game::kInstanceVariables[i].slot});
        return list;
    }();
    static std::vector<VariableSlot*> pointers = [] {
        std::vector<VariableSlot*> list;
        for (VariableSlot& slot : slots) list.push_back(&slot);
        for (VariableSlot** b = qvl::BuiltinVariableSlots(); *b; ++b) list.push_back(*b);
        list.push_back(nullptr);
        return list;
    }();
    // Rebinding starts from the module's own ids each launch.
    for (VariableSlot& slot : slots) slot.id = slot.id >= kVariableIdGameBase ? slot.id - kVariableIdGameBase : slot.id;
    for (VariableSlot** b = qvl::BuiltinVariableSlots(); *b; ++b) (*b)->id = -1;
    return pointers.data();
}

}  // namespace

void Game_FillCodeLinkRecordWithData(CodeLinkRecord* record, const uint8_t* data, uint32_t size) {
    record->data = data;
    record->dataSize = size;
    record->globalSlots = game::kVariableSlots;
    record->instanceSlots = game::kVariableSlots;
    record->codeCount = game::kCodeCount;
    record->variables = VariableSlots();
    record->functions = qvl::BuiltinFunctionSlots();
    record->codeTable = game::kCodeTable;
    record->traceHead = TraceFrame_HeadSlot();
}

void Game_FillCodeLinkRecord(CodeLinkRecord* record) {
    Game_FillCodeLinkRecordWithData(record, kGameData, uint32_t(kGameDataEnd - kGameData));
}
