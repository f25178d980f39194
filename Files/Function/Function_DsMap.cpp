// The map built-ins. Other threads fill maps, so every one of them holds DsMutex for its run.
#include <string>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/DS/DS_Json.h"
#include "Files/DS/DS_Text.h"
#include "Files/Function/Function_Data_Structures.h"

namespace {

// Gives scripts access to maps by id. Each built-in takes the lock, resolves argument 0 to a map,
// lets one map method do the work and copies the answer to the result before the lock is dropped.
// That order matters, because the elements handed back by lookups point into the map and another
// thread could change it. Lists and maps stored as values go through NestedId, which checks the id
// and marks it as a container.
CDS_Map* Map(ScriptValue* args) { return Ds_Resolve(DsMap_Table(), args, 0); }

// A null element, as when there is no next key, leaves the result as it was.
void KeyOut(ScriptValue* result, const CDS_Map::Element* e) {
    if (e) Ds_CopyOut(result, &e->key);
}

// argument 2 of the add and replace forms of nested containers, marked.
bool NestedId(ScriptValue* args, bool isMap, bool plainNumberOnly, ScriptValue* marked) {
    const ScriptValue* given = &args[2];
    // The add forms insist on a plain real here, while the replace forms accept other kinds and
    // rely on the id lookup.
    const bool plain = !plainNumberOnly || given->kind == VALUE_REAL;
    const bool valid = plain && (isMap ? DsMap_Table().Get(Ds_ArgId(args, 2)) != nullptr
                                       : DsList_Table().Get(Ds_ArgId(args, 2)) != nullptr);
    if (!valid) {
        Error_ShowAction(isMap ? "Invalid map index for value" : "Invalid list index for value", false);
        return false;
    }
    *marked = *given;
    // Clears the top four bits of the kind before setting the mark, so a flag already held there
    // cannot combine with the new one.
    marked->kind = (given->kind & 0x0FFFFFFF) | (isMap ? kDsMapMark : kDsListMark);
    return true;
}

void AddNested(ScriptValue* result, ScriptValue* args, bool isMap) {
    // Answers 0 unless the map, the nested id and the add itself all succeed.
    Value_SetReal(result, 0);
    DsLock lock;
    CDS_Map* map = Map(args);
    ScriptValue marked;
    if (!map || !NestedId(args, isMap, true, &marked)) return;
    Value_SetReal(result, map->Add(&args[1], &marked) ? 1 : 0);
}

void ReplaceNested(ScriptValue* result, ScriptValue* args, bool isMap) {
    Value_SetReal(result, 0);
    DsLock lock;
    CDS_Map* map = Map(args);
    if (!map) return;
    // Stops a map from becoming its own value. Lists skip the test because their ids come from
    // another table: list 3 inside map 3 is no conflict.
    if (isMap && Ds_ArgId(args, 2) == Ds_ArgId(args, 0)) {
        Error_ShowAction("Unable to use same map for replace", false);
        return;
    }
    ScriptValue marked;
    if (!NestedId(args, isMap, false, &marked)) return;
    Value_SetReal(result, map->Replace(&args[1], &marked) ? 1 : 0);
}

}  // namespace

DS_BUILTIN(F_DsMapCreate) {
    DsLock lock;
    // The size argument is optional and defaults to 256. The lock covers both the creation and the
    // choice of a slot.
    Value_SetReal(result, DsMap_AllocSlot(new CDS_Map(argc >= 1 ? Arg_Int32(args, 0) : 256)));
}

DS_BUILTIN(F_DsMapDestroy) {
    DsLock lock;
    const int32_t id = Ds_ArgId(args, 0);
    if (!DsMap_Table().Get(id)) {
        // An id within the table that holds no map is passed over silently, so destroying a map
        // twice is quiet; just an id outside the table is reported.
        if (!DsMap_Table().InTable(id)) Ds_ReportBadIndex();
        return;
    }
    DsMap_Destroy(id);
}

DS_BUILTIN(F_DsMapClear) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) map->Clear();
}

DS_BUILTIN(F_DsMapCopy) {
    DsLock lock;
    // Argument 0 is the map overwritten; the source in argument 1 must resolve too before anything
    // changes.
    CDS_Map* destination = Map(args);
    if (!destination) return;
    if (CDS_Map* source = Ds_Resolve(DsMap_Table(), args, 1)) destination->CopyFrom(*source);
}

DS_BUILTIN(F_DsMapSize) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) Value_SetReal(result, map->Size());
}

DS_BUILTIN(F_DsMapEmpty) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) Value_SetReal(result, map->Size() == 0 ? 1 : 0);
}

DS_BUILTIN(F_DsMapAdd) {
    Value_SetReal(result, 0);
    DsLock lock;
    if (CDS_Map* map = Map(args)) Value_SetReal(result, map->Add(&args[1], &args[2]) ? 1 : 0);
}

DS_BUILTIN(F_DsMapSet) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) map->Set(&args[1], &args[2], nullptr);
}

DS_BUILTIN(F_DsMapSetPre) {
    // Copied before the map is looked up, so the new value is the answer even when the map does
    // not resolve.
    Value_CopyAssign(result, &args[2]);
    DsLock lock;
    if (CDS_Map* map = Map(args)) map->Set(&args[1], &args[2], nullptr);
}

DS_BUILTIN(F_DsMapSetPost) {
    DsLock lock;
    // Hands the result to Set as its third argument, where the other two set forms pass null.
    if (CDS_Map* map = Map(args)) map->Set(&args[1], &args[2], result);
}

DS_BUILTIN(F_DsMapAddList) { AddNested(result, args, false); }
DS_BUILTIN(F_DsMapAddMap) { AddNested(result, args, true); }

DS_BUILTIN(F_DsMapReplace) {
    Value_SetReal(result, 0);
    DsLock lock;
    if (CDS_Map* map = Map(args)) Value_SetReal(result, map->Replace(&args[1], &args[2]) ? 1 : 0);
}

DS_BUILTIN(F_DsMapReplaceList) { ReplaceNested(result, args, false); }
DS_BUILTIN(F_DsMapReplaceMap) { ReplaceNested(result, args, true); }

DS_BUILTIN(F_DsMapDelete) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) map->Delete(&args[1]);
}

DS_BUILTIN(F_DsMapExists) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) Value_SetReal(result, map->Find(&args[1]) ? 1 : 0);
}

DS_BUILTIN(F_DsMapFindValue) {
    DsLock lock;
    CDS_Map* map = Map(args);
    if (!map) return;
    // The value is copied out while the lock still protects the element. A missing key leaves the
    // result unchanged, so it differs from a key that is present.
    if (const CDS_Map::Element* e = map->Find(&args[1])) Ds_CopyOut(result, &e->value);
}

DS_BUILTIN(F_DsMapFindFirst) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) KeyOut(result, map->First());
}

DS_BUILTIN(F_DsMapFindLast) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) KeyOut(result, map->Last());
}

DS_BUILTIN(F_DsMapFindNext) {
    DsLock lock;
    // No cursor is kept between calls: each step starts from the key passed in, and the map may
    // have changed since the last one.
    if (CDS_Map* map = Map(args)) KeyOut(result, map->Next(&args[1]));
}

DS_BUILTIN(F_DsMapFindPrevious) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) KeyOut(result, map->Previous(&args[1]));
}

DS_BUILTIN(F_DsMapWrite) {
    DsLock lock;
    if (CDS_Map* map = Map(args)) Ds_SetText(result, DsMap_Write(map));
}

DS_BUILTIN(F_DsMapRead) {
    DsLock lock;
    CDS_Map* map = Map(args);
    // A map that held itself is gone once cleared.
    if (!map || !map->Clear()) return;
    // The old entries are already gone at this point, whatever the text turns out to hold.
    DsMap_Read(map, Ds_ArgText(args, argc, 1));
}
