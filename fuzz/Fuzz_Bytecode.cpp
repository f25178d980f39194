// libFuzzer target: one code record's bytecode through the loader's check and, when the check
// passes, through the interpreter in a small world of two instances of one object, as self and
// other. The low four bits of the first byte give the record's local count, the next bit the loop
// (set: the decoding loop of an open debugger link, else the dispatch list's); the rest is the
// code.
//
// Code that branches backwards is checked but not run: a loop is the game's own to end, and no
// built-ins or scripts are registered, so every call ends the run with a script error.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Code/Code_VMBuffer.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/VM/VM_Exec.h"
#include "tests/vm/VM_OpenLink.h"

namespace {

// The game's slot counts, so that the variable ids of written programs name real slots.
constexpr int32_t kGlobals = 91;
constexpr int32_t kInstanceVariables = 598;

uint32_t WordAt(const uint8_t* code, int32_t at) {
    return uint32_t(code[at]) | uint32_t(code[at + 1]) << 8 | uint32_t(code[at + 2]) << 16 |
           uint32_t(code[at + 3]) << 24;
}

// True when some branch-form word goes back to or before itself (code the check has passed).
bool BranchesBack(const uint8_t* code, int32_t length) {
    for (int32_t at = 0; at < length;) {
        const uint32_t word = WordAt(code, at);
        const bool leave = (word >> 24) == 0xBB && ((word >> 16) & 0xFF) == 0xF0;
        if ((word & 0x20000000u) && (word >> 24) != 0xFF && !leave && VM_BranchTarget(word, at) <= at) return true;
        at += VM_InstructionLength(word);
    }
    return false;
}

test::OpenDebuggerLink g_link;

void MakeWorld() {
    Header_SetMajorVersion(2);
    Code_Variable_Init(kGlobals, kInstanceVariables, 0);
    Code_Variable_SetInstanceSlotCount(kGlobals + kInstanceVariables);
    Code_Variable_SetNewLayout(true);
    Object_InitTable();
    Room_SetCurrent(new CRoom());
    Variable_CreateGlobals(kGlobals + kInstanceVariables);
    Variable_ResetGlobalFlags();
    Instance_SetLastId(100000);
    const int32_t object = Object_Add();
    Object_Find(object)->SetName("obj_fuzz");
    Object_LinkParents();
}

void FreeWorld() {
    delete Room_GetCurrent();
    Room_SetCurrent(nullptr);
    Instance_DeleteAll();
    Variable_FreeGlobals();
    Object_FreeAll();
    Code_Variable_Free();
    CVariableList_FreeNodePool();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    const int32_t locals = data[0] & 0x0F;
    const uint8_t* code = data + 1;
    const int32_t length = int32_t(size - 1) & ~3;
    if (!VM_CheckCode(code, length).empty() || BranchesBack(code, length)) return 0;

    static bool started = [] {
        VM_Init();
        VM_SetLongestRepeat(16 << 20);
        Script_SetCatchErrors(true);
        return true;
    }();
    (void)started;
    MakeWorld();
    CInstance* self = Room_GetCurrent()->CreateInstance(0, 0, 0);
    CInstance* other = Room_GetCurrent()->CreateInstance(16, 16, 0);
    std::unique_ptr<VMBuffer> buffer(VMBuffer_Make(code, length, locals, 0));
    ScriptValue result;
    Value_MakeUndefined(&result);
    VM_SetDebugger((data[0] & 0x10) ? &g_link : nullptr);
    VM_ExecuteBuffer(buffer.get(), "fuzz_code", self, other, &result, 0, nullptr);
    Value_Free(&result);
    FreeWorld();
    VM_Reset();
    return 0;
}
