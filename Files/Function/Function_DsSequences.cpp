// The built-ins shared by every family, and those of lists, stacks, queues and priority queues.
#include <cmath>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/DS/DS_Text.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Platform/MemoryManager.h"

// Supplies the argument, error and text helpers used by the container built-ins, then the list,
// stack, queue and priority queue calls themselves. A call resolves argument 0 through its
// family's table; a null ends it, and otherwise one method of the container does the work. Values
// are copied out to the result, and written text passes through Ds_SetText, which takes ownership
// of it. Unlike the map built-ins, none of these takes DsLock.
int32_t Ds_ArgId(ScriptValue* args, int n) { return Arg_Int32(args, n); }

void Ds_ReportBadIndex() { Error_ShowAction(kDsBadIndex, false); }

// Takes over the text and releases it, so callers must not use or free it afterwards. The release
// comes last because the string is made from it, and a null text yields an empty string.
void Ds_SetText(ScriptValue* result, char* text) {
    Value_Free(result);
    Value_MakeString(result, text ? text : "");
    Mem_Free(text);
}

const char* Ds_ArgText(ScriptValue* args, int argc, int n) {
    // The count is tested first, so a missing argument is not read. Missing and object arguments
    // both come back as null for the readers to handle.
    if (n >= argc || Value_Kind(&args[n]) == VALUE_OBJECT) return nullptr;
    return Arg_String(args, n);
}

namespace {

// The legacy flag of the read built-ins: an int32 above 0 (a bool for priority queues).
bool LegacyInt(ScriptValue* args, int argc) { return argc > 2 && Arg_Int32(args, 2) > 0; }

// Shared by stacks, queues and priority queues. The item leaves the table before it is deleted, so
// its id cannot reach freed memory.
template <class T>
void DestroyFromTable(DsTable<T>& table, ScriptValue* args) {
    if (T* item = Ds_Resolve(table, args, 0)) {
        table.Take(Ds_ArgId(args, 0));
        delete item;
    }
}

// Both ids are looked up in the same table, which keeps a copy within one family. Argument 0 is
// the destination and argument 1 the source.
template <class T>
void CopyWithin(DsTable<T>& table, ScriptValue* args) {
    T* destination = Ds_Resolve(table, args, 0);
    if (!destination) return;
    if (T* source = Ds_Resolve(table, args, 1)) destination->CopyFrom(*source);
}

// These four differ just in the table searched, so the same number can name a list and a stack at
// once.
CDS_List* List(ScriptValue* args) { return Ds_Resolve(DsList_Table(), args, 0); }
CDS_Stack* Stack(ScriptValue* args) { return Ds_Resolve(DsStack_Table(), args, 0); }
CDS_Queue* Queue(ScriptValue* args) { return Ds_Resolve(DsQueue_Table(), args, 0); }
CDS_Priority* Priority(ScriptValue* args) { return Ds_Resolve(DsPriority_Table(), args, 0); }

// Marks the stored item in place, then copies that item to the result. A position without an item
// changes nothing.
void MarkItem(ScriptValue* result, ScriptValue* args, uint32_t mark) {
    CDS_List* list = List(args);
    if (!list) return;
    if (ScriptValue* item = list->Item(Arg_Int32(args, 1))) {
        item->kind |= mark;
        Ds_CopyOut(result, item);
    }
}

}  // namespace

// ---- every family --------------------------------------------------------------------------

DS_BUILTIN(F_DsSetPrecision) { Ds_SetPrecision(std::fabs(Arg_Real(args, 0))); }

DS_BUILTIN(F_DsExists) { Value_SetReal(result, Ds_Exists(Arg_Int32(args, 0), Arg_Int32(args, 1)) ? 1 : 0); }

// ---- lists ---------------------------------------------------------------------------------

DS_BUILTIN(F_DsListCreate) { Value_SetReal(result, DsList_Create()); }

// Unlike DestroyFromTable, this stays silent for an id that lies within the table but holds no
// list, as after a second destroy.
DS_BUILTIN(F_DsListDestroy) {
    const int32_t id = Ds_ArgId(args, 0);
    if (!DsList_Table().Get(id)) {
        if (!DsList_Table().InTable(id)) Ds_ReportBadIndex();
        return;
    }
    DsList_Destroy(id);
}

DS_BUILTIN(F_DsListClear) {
    if (CDS_List* list = List(args)) list->Clear();
}

DS_BUILTIN(F_DsListCopy) { CopyWithin(DsList_Table(), args); }

DS_BUILTIN(F_DsListSize) {
    if (CDS_List* list = List(args)) Value_SetReal(result, list->Size());
}

DS_BUILTIN(F_DsListEmpty) {
    if (CDS_List* list = List(args)) Value_SetReal(result, list->Size() == 0 ? 1 : 0);
}

DS_BUILTIN(F_DsListAdd) {
    CDS_List* list = argc >= 2 ? List(args) : nullptr;
    if (!list) {
        // Reports here just for a call with too few arguments, where no lookup was attempted.
        if (argc < 2) Ds_ReportBadIndex();
        return;
    }
    // One call can add several values, appended in argument order.
    for (int i = 1; i < argc; ++i) list->Add(&args[i]);
}

DS_BUILTIN(F_DsListInsert) {
    if (CDS_List* list = List(args)) list->Insert(Arg_Int32(args, 1), &args[2]);
}

DS_BUILTIN(F_DsListReplace) {
    CDS_List* list = List(args);
    if (!list) return;
    // Replaces an item that is already there; a position without one leaves the list alone.
    if (ScriptValue* item = list->Item(Arg_Int32(args, 1))) Ds_Store(item, &args[2]);
}

DS_BUILTIN(F_DsListDelete) {
    if (CDS_List* list = List(args)) list->Delete(Arg_Int32(args, 1));
}

DS_BUILTIN(F_DsListFindIndex) {
    if (CDS_List* list = List(args)) Value_SetReal(result, list->FindIndex(&args[1]));
}

DS_BUILTIN(F_DsListFindValue) {
    CDS_List* list = List(args);
    if (!list) return;
    if (ScriptValue* item = list->Item(Arg_Int32(args, 1))) Ds_CopyOut(result, item);
}

DS_BUILTIN(F_DsListMarkAsList) { MarkItem(result, args, kDsListMark); }
DS_BUILTIN(F_DsListMarkAsMap) { MarkItem(result, args, kDsMapMark); }

DS_BUILTIN(F_DsListSort) {
    if (CDS_List* list = List(args)) list->Sort(Arg_Bool(args, 1));
}

DS_BUILTIN(F_DsListShuffle) {
    if (CDS_List* list = List(args)) list->Shuffle();
}

DS_BUILTIN(F_DsListWrite) {
    if (CDS_List* list = List(args)) Ds_SetText(result, DsList_Write(list));
}

DS_BUILTIN(F_DsListRead) {
    // The text and the flag are both optional to the caller: a missing text arrives as null and a
    // missing flag as false.
    if (CDS_List* list = List(args)) DsList_Read(list, Ds_ArgText(args, argc, 1), LegacyInt(args, argc));
}

DS_BUILTIN(F_DsListSet) {
    if (CDS_List* list = List(args)) list->Set(Arg_Int32(args, 1), &args[2], nullptr);
}

DS_BUILTIN(F_DsListSetPost) {
    // Passes the result on to Set, which the other two set forms do not do.
    if (CDS_List* list = List(args)) list->Set(Arg_Int32(args, 1), &args[2], result);
}

DS_BUILTIN(F_DsListSetPre) {
    CDS_List* list = List(args);
    if (!list) return;
    list->Set(Arg_Int32(args, 1), &args[2], nullptr);
    // Answers the new value whatever Set made of the position, provided the list itself resolved.
    Value_CopyAssign(result, &args[2]);
}

// ---- stacks --------------------------------------------------------------------------------

DS_BUILTIN(F_DsStackCreate) { Value_SetReal(result, DsStack_Create()); }
DS_BUILTIN(F_DsStackDestroy) { DestroyFromTable(DsStack_Table(), args); }

DS_BUILTIN(F_DsStackClear) {
    if (CDS_Stack* stack = Stack(args)) stack->Clear();
}

DS_BUILTIN(F_DsStackCopy) { CopyWithin(DsStack_Table(), args); }

DS_BUILTIN(F_DsStackSize) {
    if (CDS_Stack* stack = Stack(args)) Value_SetReal(result, stack->Count());
}

DS_BUILTIN(F_DsStackEmpty) {
    if (CDS_Stack* stack = Stack(args)) Value_SetReal(result, stack->Count() == 0 ? 1 : 0);
}

DS_BUILTIN(F_DsStackPush) {
    CDS_Stack* stack = argc >= 2 ? Stack(args) : nullptr;
    if (!stack) {
        if (argc < 2) Ds_ReportBadIndex();
        return;
    }
    // Pushed from left to right, so the last argument ends up on top and is the first to be
    // popped.
    for (int i = 1; i < argc; ++i) stack->Push(&args[i]);
}

DS_BUILTIN(F_DsStackPop) {
    // Pop and Top write the result themselves, so what an empty stack answers is decided in those
    // methods.
    if (CDS_Stack* stack = Stack(args)) stack->Pop(result);
}

DS_BUILTIN(F_DsStackTop) {
    if (CDS_Stack* stack = Stack(args)) stack->Top(result);
}

DS_BUILTIN(F_DsStackWrite) {
    if (CDS_Stack* stack = Stack(args)) Ds_SetText(result, DsStack_Write(stack));
}

DS_BUILTIN(F_DsStackRead) {
    if (CDS_Stack* stack = Stack(args)) DsStack_Read(stack, Ds_ArgText(args, argc, 1), LegacyInt(args, argc));
}

// ---- queues --------------------------------------------------------------------------------

DS_BUILTIN(F_DsQueueCreate) { Value_SetReal(result, DsQueue_Create()); }
DS_BUILTIN(F_DsQueueDestroy) { DestroyFromTable(DsQueue_Table(), args); }

DS_BUILTIN(F_DsQueueClear) {
    if (CDS_Queue* queue = Queue(args)) queue->Clear();
}

DS_BUILTIN(F_DsQueueCopy) { CopyWithin(DsQueue_Table(), args); }

DS_BUILTIN(F_DsQueueSize) {
    if (CDS_Queue* queue = Queue(args)) Value_SetReal(result, queue->Size());
}

DS_BUILTIN(F_DsQueueEmpty) {
    if (CDS_Queue* queue = Queue(args)) Value_SetReal(result, queue->Size() == 0 ? 1 : 0);
}

DS_BUILTIN(F_DsQueueEnqueue) {
    // Too few arguments end the call quietly here, where the list and stack forms report a bad
    // index.
    if (argc < 2) return;
    CDS_Queue* queue = Queue(args);
    if (!queue) return;
    // The leftmost value is queued first and so leaves first, the reverse of what a multi-value
    // push gives on a stack.
    for (int i = 1; i < argc; ++i) queue->Enqueue(&args[i]);
}

DS_BUILTIN(F_DsQueueDequeue) {
    if (CDS_Queue* queue = Queue(args)) queue->Dequeue(result);
}

DS_BUILTIN(F_DsQueueHead) {
    if (CDS_Queue* queue = Queue(args)) queue->PeekHead(result);
}

DS_BUILTIN(F_DsQueueTail) {
    if (CDS_Queue* queue = Queue(args)) queue->PeekTail(result);
}

DS_BUILTIN(F_DsQueueWrite) {
    if (CDS_Queue* queue = Queue(args)) Ds_SetText(result, DsQueue_Write(queue));
}

DS_BUILTIN(F_DsQueueRead) {
    if (CDS_Queue* queue = Queue(args)) DsQueue_Read(queue, Ds_ArgText(args, argc, 1), LegacyInt(args, argc));
}

// ---- priority queues -----------------------------------------------------------------------

DS_BUILTIN(F_DsPriorityCreate) { Value_SetReal(result, DsPriority_Create()); }
DS_BUILTIN(F_DsPriorityDestroy) { DestroyFromTable(DsPriority_Table(), args); }

DS_BUILTIN(F_DsPriorityClear) {
    if (CDS_Priority* queue = Priority(args)) queue->Clear();
}

DS_BUILTIN(F_DsPriorityCopy) { CopyWithin(DsPriority_Table(), args); }

DS_BUILTIN(F_DsPrioritySize) {
    if (CDS_Priority* queue = Priority(args)) Value_SetReal(result, queue->Count());
}

DS_BUILTIN(F_DsPriorityEmpty) {
    if (CDS_Priority* queue = Priority(args)) Value_SetReal(result, queue->Count() == 0 ? 1 : 0);
}

DS_BUILTIN(F_DsPriorityAdd) {
    // The value comes before its priority, the same order the change call uses.
    if (CDS_Priority* queue = Priority(args)) queue->Add(&args[1], &args[2]);
}

DS_BUILTIN(F_DsPriorityChangePriority) {
    CDS_Priority* queue = Priority(args);
    if (!queue) return;
    const int32_t pos = queue->FindValue(&args[1]);
    // Values and priorities share positions, so the index found for a value is also that of its
    // priority. The entry keeps its place, and a value that is not found changes nothing.
    if (pos >= 0) Ds_Store(&queue->Priorities()[pos], &args[2]);
}

DS_BUILTIN(F_DsPriorityFindPriority) {
    CDS_Priority* queue = Priority(args);
    if (!queue) return;
    const int32_t pos = queue->FindValue(&args[1]);
    // A value that is not in the queue leaves the result untouched.
    if (pos >= 0) Value_CopyAssign(result, &queue->Priorities()[pos]);
}

DS_BUILTIN(F_DsPriorityDeleteValue) {
    CDS_Priority* queue = Priority(args);
    if (queue) queue->Remove(queue->FindValue(&args[1]));
}

namespace {
// Serves the four find and delete calls: the first flag picks the highest or lowest priority, the
// second takes the entry out as well.
void FindExtreme(ScriptValue* result, ScriptValue* args, bool maximum, bool remove) {
    CDS_Priority* queue = Priority(args);
    if (!queue) return;
    const int32_t pos = maximum ? queue->MaxPosition() : queue->MinPosition();
    if (pos < 0) {
        // With no entry to take, the delete forms answer 0 while the find forms leave the result
        // as it came.
        if (remove) Value_SetReal(result, 0);
        return;
    }
    // Must come before Remove, after which this position no longer stands for the same entry.
    Value_CopyAssign(result, &queue->Values()[pos]);
    if (remove) queue->Remove(pos);
}
}  // namespace

DS_BUILTIN(F_DsPriorityFindMin) { FindExtreme(result, args, false, false); }
DS_BUILTIN(F_DsPriorityFindMax) { FindExtreme(result, args, true, false); }
DS_BUILTIN(F_DsPriorityDeleteMin) { FindExtreme(result, args, false, true); }
DS_BUILTIN(F_DsPriorityDeleteMax) { FindExtreme(result, args, true, true); }

DS_BUILTIN(F_DsPriorityWrite) {
    if (CDS_Priority* queue = Priority(args)) Ds_SetText(result, DsPriority_Write(queue));
}

DS_BUILTIN(F_DsPriorityRead) {
    CDS_Priority* queue = Priority(args);
    // The flag is read as a bool here, not through LegacyInt, which accepts just integers above 0.
    if (queue) DsPriority_Read(queue, Ds_ArgText(args, argc, 1), argc > 2 && Arg_Bool(args, 2));
}
