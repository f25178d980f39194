// A small world for the instance and variable tests: the game's slot counts, an object table, a
// current room, the global-variables object and the flag table, all torn down again so that a
// leak check around a test sees every block come back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "tests/code/Code_TestSupport.h"

namespace test {

// Frees what a world of instances, objects and variables holds: at the end of a test, and before
// its leak check starts counting, so that whatever an earlier test left is not counted.
inline void FreeWorldState() {
    Instance_DeleteAll();
    Variable_FreeGlobals();
    // Script objects the tests left alive go back to the pool, and the pool is emptied.
    for (int32_t k = 0; k < ObjectRegistry_Capacity(); ++k) {
        TZObjectBase* o = ObjectRegistry_Get(k);
        if (o && o->constructed != 1) TZObjectBase_Free(o);
    }
    TZObjectBase_FreePool();
    Object_FreeAll();
    Instance_PendingObjectChanges().Free();
    Instance_PendingActivations().Free();
    Buffer_DeleteAll();
    Code_Variable_Free();
    Variable_ClearBuiltins();
    CVariableList_FreeNodePool();
    Code_SetInfoFlags(0);
    Option_SetFlags(0);
}

// The blocks that stay for the whole run once made (the first cell block, the registry, the object
// table and instance-id map) are made before the leak check starts counting.
struct LongLivedBlocks {
    LongLivedBlocks() {
        FreeWorldState();
        ValueCellPool_Free(ValueCellPool_Alloc());
        ObjectRegistry_Capacity();
        Object_FreeAll();
        Instance_DeleteAll();
    }
};

class InstanceWorld {
public:
    static constexpr int32_t kGlobals = 91;
    static constexpr int32_t kInstanceVariables = 598;
    static constexpr int32_t kSlots = kGlobals + kInstanceVariables;  // 689

    InstanceWorld() {
        Code_Variable_Init(kGlobals, kInstanceVariables, 0);
        Code_Variable_SetInstanceSlotCount(kSlots);
        Code_Variable_SetNewLayout(true);
        Object_InitTable();
        room = new CRoom();
        Room_SetCurrent(room);
        Variable_CreateGlobals(kSlots);
        Variable_ResetGlobalFlags();
        Instance_SetLastId(100000);
    }

    ~InstanceWorld() {
        delete room;
        FreeWorldState();
    }

    // A new object with its fields; parent -1 for none. Parents are linked at once.
    int32_t AddObject(const char* name, int32_t parent = -1, int32_t sprite = -1, int32_t depth = 0,
                      uint32_t flags = kObjectDefaultFlags, int32_t mask = -1) {
        int32_t index = Object_Add();
        CObject* o = Object_Find(index);
        o->SetName(name);
        o->parentIndex = parent;
        o->spriteIndex = sprite;
        o->depth = depth;
        o->flags = flags;
        o->maskIndex = mask;
        Object_LinkParents();
        return index;
    }

    CRoom* room;
};

// Collects what the main console writes while it lives.
class ConsoleCapture {
public:
    ConsoleCapture() {
        char path[] = "/tmp/skarrow_consoleXXXXXX";
        int fd = mkstemp(path);
        if (fd >= 0) close(fd);
        m_path = path;
        Console_SetDebugOutputFile(m_path.c_str());
    }
    ~ConsoleCapture() {
        Console_SetDebugOutputFile(nullptr);
        unlink(m_path.c_str());
    }
    std::string Text() const {
        std::ifstream in(m_path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};

}  // namespace test
