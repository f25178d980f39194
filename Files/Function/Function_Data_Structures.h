// The data-structure built-ins (ds_*), the CSV loader and what their files share.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/DS/DS_Containers.h"

class CInstance;

void DataStructures_RegisterFunctions();

// Rebinds ds_grid_set and ds_grid_get to their guarded forms (development mode) or to the
// unguarded ones, and turns the mixed-kind warnings of the extremes on or off.
void DsGrid_SelectAccessors(bool guarded);

// The text of a file as a new grid of strings, one row per line: its id, or -1.
int32_t Csv_Load(const char* name);

#define DS_BUILTIN(name) void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

int32_t Ds_ArgId(ScriptValue* args, int n);
void Ds_ReportBadIndex();

// The container of the id argument n, or null after the "does not exist" report.
template <class T>
T* Ds_Resolve(DsTable<T>& table, ScriptValue* args, int n) {
    T* item = table.Get(Ds_ArgId(args, n));
    if (!item) Ds_ReportBadIndex();
    return item;
}
// Takes a memory-manager text (null gives the empty string) as the string result.
void Ds_SetText(ScriptValue* result, char* text);
// The text argument n, or null for a value that holds no text.
const char* Ds_ArgText(ScriptValue* args, int argc, int n);

// One declaration per built-in body (the registration table names them).
#define DS_LIST_OF_BUILTINS(X)                                                                       \
    X(F_DsSetPrecision) X(F_DsExists)                                                                \
    X(F_DsMapCreate) X(F_DsMapDestroy) X(F_DsMapClear) X(F_DsMapCopy) X(F_DsMapSize) X(F_DsMapEmpty) \
    X(F_DsMapAdd) X(F_DsMapSet) X(F_DsMapSetPre) X(F_DsMapSetPost) X(F_DsMapAddList) X(F_DsMapAddMap) \
    X(F_DsMapReplace) X(F_DsMapReplaceList) X(F_DsMapReplaceMap) X(F_DsMapDelete) X(F_DsMapExists)   \
    X(F_DsMapFindValue) X(F_DsMapFindFirst) X(F_DsMapFindLast) X(F_DsMapFindNext)                   \
    X(F_DsMapFindPrevious) X(F_DsMapWrite) X(F_DsMapRead) X(F_DsMapSecureSave) X(F_DsMapSecureLoad)  \
    X(F_DsMapSecureSaveBuffer) X(F_DsMapSecureLoadBuffer)                                            \
    X(F_DsListCreate) X(F_DsListDestroy) X(F_DsListClear) X(F_DsListCopy) X(F_DsListSize)            \
    X(F_DsListEmpty) X(F_DsListAdd) X(F_DsListInsert) X(F_DsListReplace) X(F_DsListDelete)           \
    X(F_DsListFindIndex) X(F_DsListFindValue) X(F_DsListMarkAsList) X(F_DsListMarkAsMap)             \
    X(F_DsListSort) X(F_DsListShuffle) X(F_DsListWrite) X(F_DsListRead) X(F_DsListSet)               \
    X(F_DsListSetPost) X(F_DsListSetPre)                                                             \
    X(F_DsStackCreate) X(F_DsStackDestroy) X(F_DsStackClear) X(F_DsStackCopy) X(F_DsStackSize)       \
    X(F_DsStackEmpty) X(F_DsStackPush) X(F_DsStackPop) X(F_DsStackTop) X(F_DsStackWrite)             \
    X(F_DsStackRead)                                                                                 \
    X(F_DsQueueCreate) X(F_DsQueueDestroy) X(F_DsQueueClear) X(F_DsQueueCopy) X(F_DsQueueSize)       \
    X(F_DsQueueEmpty) X(F_DsQueueEnqueue) X(F_DsQueueDequeue) X(F_DsQueueHead) X(F_DsQueueTail)      \
    X(F_DsQueueWrite) X(F_DsQueueRead)                                                               \
    X(F_DsPriorityCreate) X(F_DsPriorityDestroy) X(F_DsPriorityClear) X(F_DsPriorityCopy)            \
    X(F_DsPrioritySize) X(F_DsPriorityEmpty) X(F_DsPriorityAdd) X(F_DsPriorityChangePriority)        \
    X(F_DsPriorityFindPriority) X(F_DsPriorityDeleteValue) X(F_DsPriorityFindMin)                    \
    X(F_DsPriorityFindMax) X(F_DsPriorityDeleteMin) X(F_DsPriorityDeleteMax) X(F_DsPriorityWrite)    \
    X(F_DsPriorityRead)                                                                              \
    X(F_DsGridCreate) X(F_DsGridDestroy) X(F_DsGridCopy) X(F_DsGridResize) X(F_DsGridWidth)          \
    X(F_DsGridHeight) X(F_DsGridClear) X(F_DsGridSet) X(F_DsGridSetUnguarded) X(F_DsGridSetPre)      \
    X(F_DsGridSetPost) X(F_DsGridGet) X(F_DsGridGetUnguarded) X(F_DsGridAdd) X(F_DsGridMultiply)     \
    X(F_DsGridSetRegion) X(F_DsGridAddRegion) X(F_DsGridMultiplyRegion) X(F_DsGridSetDisk)           \
    X(F_DsGridAddDisk) X(F_DsGridMultiplyDisk) X(F_DsGridSetGridRegion) X(F_DsGridAddGridRegion)     \
    X(F_DsGridMultiplyGridRegion) X(F_DsGridShuffle) X(F_DsGridSort) X(F_DsGridWrite)                \
    X(F_DsGridRead) X(F_DsGridGetSum) X(F_DsGridGetMean) X(F_DsGridGetMax) X(F_DsGridGetMin)         \
    X(F_DsGridGetDiskSum) X(F_DsGridGetDiskMean) X(F_DsGridGetDiskMax) X(F_DsGridGetDiskMin)         \
    X(F_DsGridValueExists) X(F_DsGridValueX) X(F_DsGridValueY) X(F_DsGridValueDiskExists)            \
    X(F_DsGridValueDiskX) X(F_DsGridValueDiskY)                                                      \
    X(F_LoadCsv)

#define DS_DECLARE(name) DS_BUILTIN(name);
DS_LIST_OF_BUILTINS(DS_DECLARE)
#undef DS_DECLARE
