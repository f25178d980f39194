#include "Files/Room/Room_Collector.h"

#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Header.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/VM/VM_Exec.h"
#include "Platform/MemoryManager.h"

bool GC_Collect(TZObjectBase* object) {
    if (!Code_UsesScriptObjects()) return false;
    GC_BeginPass();
    const int32_t length = ObjectRegistry_Capacity();
    auto* marks = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(length), __FILE__, __LINE__, true));

    if (TZObjectBase* globals = Variable_Globals()) globals->Mark(marks, length);
    if (CRoom* room = Room_GetCurrent()) {
        for (CInstance* i = room->active.first; i; i = i->next) i->Mark(marks, length);
        for (CInstance* i = room->deactivated.first; i; i = i->next) i->Mark(marks, length);
    }
    GC_MarkContainers(marks, length);
    // The locals of interpreted calls in progress (a collection started from inside a run).
    VM_MarkRuns(marks, length);
    // Instances are only ever freed by their rooms, so every registered instance (a stored
    // persistent room's, one waiting in a deferred list) keeps what it references alive as well.
    for (int32_t k = 0; k < length; ++k) {
        TZObjectBase* o = ObjectRegistry_Get(k);
        if (o && o->constructed == 1) o->Mark(marks, length);
    }

    bool result = false;
    if (object) {
        const int32_t index = object->registry_index;
        result = index >= 0 && index < length && !marks[index];
    } else {
        for (int32_t k = 0; k < length; ++k) {
            TZObjectBase* o = ObjectRegistry_Get(k);
            if (o && !marks[k] && o->constructed != 1) TZObjectBase_Free(o);
        }
    }
    MemoryManager_Free(marks);
    return result;
}
