/*
 * Builds and keeps the records of runnable code and executes them. Each record is tied either to a
 * compiled function or to a checked bytecode buffer, as the compiled flag stands when it is
 * constructed, so the flags must be set before Code_Add is called. The position array owns the
 * records, while a linked list threads through those with an index of 0 or more. Code_Execute then
 * picks the function, the bytecode runner or the stored constant from what the record holds.
 */
#include "Files/Code/Code_Record.h"
#include "Platform/ModuleState.h"

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_VMBuffer.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Platform/MemoryManager.h"

namespace {

// These defaults are also the state after a reset, which assigns a fresh CodeFlags.
struct CodeFlags {
    bool compiled = true;
    bool bytecodePresent = false;
    bool newVariableLayout = false;
};
CodeFlags g_flags;

CCode* g_listHead = nullptr;
int32_t g_listCount = 0;

// An item may be null: a position is used up even when no record was made for it.
struct CodeArray {
    CCode** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
CodeArray g_array;

// The name of bytecode entry n of the CODE chunk, null when there is none.
const char* BytecodeName(int32_t index) {
    uint32_t entryOffset = 0;
    if (!Code_ChunkEntryOffset(index, &entryOffset)) return nullptr;
    // The name reference is the first word of an entry in both layouts, so no layout test is
    // needed.
    uint32_t nameReference = 0;
    if (!GameData_U32(entryOffset, &nameReference)) return nullptr;
    bool valid = false;
    return GameData_String(nameReference, &valid);
}

// The instructions of CODE entry n, checked. Old entries hold {name, length, instructions};
// new ones {name, length, locals (16 bits), arguments (16 bits), offset of the instructions
// counted from the offset field itself, a word}. Null when there is no such entry; code that
// does not hold together is reported as malformed data and gives no buffer.
VMBuffer* BytecodeBuffer(int32_t index, uint32_t* word) {
    const uint32_t tag = GameData_Tag("CODE");
    uint32_t entry = 0, length = 0;
    if (!Code_ChunkEntryOffset(index, &entry)) return nullptr;
    if (!GameData_U32(entry + 4, &length)) {
        GameData_Malformed(tag, "code entry %d lies outside the file", index);
        return nullptr;
    }
    uint32_t start = entry + 8;
    int32_t localCount = 0, argumentCount = 0;
    if (Code_NewVariableLayout()) {
        uint32_t counts = 0, relative = 0;
        if (!GameData_U32(entry + 8, &counts) || !GameData_U32(entry + 12, &relative) ||
            !GameData_U32(entry + 16, word)) {
            GameData_Malformed(tag, "code entry %d lies outside the file", index);
            return nullptr;
        }
        // The low half holds the locals and the high half the arguments: 0x00020005 means 5 locals
        // and 2 arguments.
        localCount = int32_t(counts & 0xFFFF);
        argumentCount = int32_t(counts >> 16);
        // With entry at 1000 and relative at 0xFFFFFF9C, which is -100 in 32 bits, start becomes
        // 912.
        start = entry + 12 + relative;  // wraps for offsets that point backwards
    }
    // The upper limit keeps the casts of length to int32_t below from turning negative; the range
    // test must come before the bytes are read.
    if (length > 0x7FFFFFFF || !GameData_Range(start, length)) {
        GameData_Malformed(tag, "the instructions of code entry %d lie outside the file", index);
        return nullptr;
    }
    const uint8_t* bytes = GameData_Base() + start;
    // The instructions are checked before a buffer exists, so a record never receives code that
    // failed the check.
    const std::string problem = VM_CheckCode(bytes, int32_t(length));
    if (!problem.empty()) {
        GameData_Malformed(tag, "code entry %d: %s", index, problem.c_str());
        return nullptr;
    }
    return VMBuffer_Make(bytes, int32_t(length), localCount, argumentCount);
}

}  // namespace

CCode::CCode(int32_t codeIndex, int32_t flag) {
    Value_MakeReal(&constant, 0.0);
    index = codeIndex;
    if (g_flags.compiled) {
        // A missing entry leaves both entry and name null, and Code_Execute then finds no function
        // to call.
        entry = CodeLink_Entry(codeIndex);
        name = entry ? entry->name : nullptr;
        sourceText = "";
    } else {
        name = BytecodeName(codeIndex);
        sourceText = nullptr;
        bytecode = BytecodeBuffer(codeIndex, &newLayoutWord);
        // Without a buffer the record still exists, but it has no instructions to run.
        if (bytecode) {
            locals = uint16_t(bytecode->locals);
            arguments = uint16_t(bytecode->arguments);
        }
    }
    text = sourceText;
    // Code_Execute runs both kinds the same way.
    kind = flag == 1 ? kCodeKindFlagged : kCodeKindCode;
    if (codeIndex >= 0) {
        // New records go in at the front, so the list runs from newest to oldest.
        next = g_listHead;
        g_listHead = this;
        ++g_listCount;
    }
}

CCode::~CCode() {
    if (!keepInList) {
        // link points at the pointer that leads to a record, so the head and a later record are
        // unlinked by the same assignment.
        for (CCode** link = &g_listHead; *link; link = &(*link)->next) {
            if (*link == this) {
                *link = next;
                break;
            }
        }
    }
    --g_listCount;
    Value_Free(&constant);
    delete bytecode;
    bytecode = nullptr;
}

// Code_ResetRecords puts this back to 1.
int32_t g_codeExecutionSelector = 1;

void Code_SetExecutionSelector(int32_t selector) { g_codeExecutionSelector = selector; }
int32_t Code_GetExecutionSelector() { return g_codeExecutionSelector; }
void Code_SetCompiled(bool compiled) { g_flags.compiled = compiled; }
bool Code_IsCompiled() { return g_flags.compiled; }
void Code_SetBytecodePresent(bool present) { g_flags.bytecodePresent = present; }
bool Code_BytecodePresent() { return g_flags.bytecodePresent; }
void Code_SetNewVariableLayout(bool on) { g_flags.newVariableLayout = on; }
bool Code_NewVariableLayout() { return g_flags.newVariableLayout; }

CCode* Code_ListHead() { return g_listHead; }
int32_t Code_ListCount() { return g_listCount; }

int32_t Code_Add(int32_t index, int32_t flag) {
    const bool compiledPresent = g_flags.compiled && CodeLink_Get() && CodeLink_Get()->codeTable;
    CCode* code = nullptr;
    // An index of -1, or having neither a code table nor bytecode, leaves code null. The null is
    // still stored, so later records keep their positions.
    if ((compiledPresent || g_flags.bytecodePresent) && index != -1) code = new CCode(index, flag);
    if (g_array.count >= g_array.capacity) {
        int32_t capacity = g_array.capacity;
        if (capacity == 0) {
            // The first block is sized for all the code expected, which avoids regrowth while
            // loading; at least one place is taken when that count is 0.
            capacity = g_flags.compiled && CodeLink_Get() ? CodeLink_Get()->codeCount : Code_ChunkEntryCount();
            if (capacity < 1) capacity = 1;
        } else {
            // Grows by about half, rounded so that 1 becomes 2 and 10 becomes 15.
            capacity = (capacity * 3 + 1) / 2;
        }
        if (capacity <= g_array.count) capacity = g_array.count + 1;
        g_array.items = static_cast<CCode**>(
            MemoryManager_Realloc_Here(g_array.items, uint32_t(capacity) * uint32_t(sizeof(CCode*))));
        if (!g_array.items) {
            delete code;
            return 0;
        }
        g_array.capacity = capacity;
    }
    g_array.items[g_array.count] = code;
    return g_array.count++;
}

// Null means either a position out of range or one that was added without a record.
CCode* Code_GetByIndex(int32_t position) {
    if (position < 0 || position >= g_array.count) return nullptr;
    return g_array.items[position];
}

int32_t Code_ArrayCount() { return g_array.count; }

void Code_ClearArray() {
    // Deleting a null item does nothing, so empty positions need no test.
    for (int32_t i = 0; i < g_array.count; ++i) delete g_array.items[i];
    if (g_array.items) MemoryManager_Free(g_array.items);
    // Capacity returns to 0, so the next Code_Add sizes the block afresh.
    g_array = CodeArray{};
}

void Code_ResetRecords() {
    // The records go first because their destructors walk the list and lower its count; zeroing
    // the count before that would leave it negative.
    Code_ClearArray();
    g_listHead = nullptr;
    g_listCount = 0;
    g_flags = CodeFlags{};
    g_codeExecutionSelector = 1;
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelCode, Code_ResetRecords);
}  // namespace

// The return value is true on every path, even when nothing ran, so it says nothing about success.
bool Code_Execute(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue* argument) {
    if (!Code_Runs() || !code) return true;
    // Script and event code is timed by its code index while a frame is profiled.
    ProfileScope section(kProfileCode, uint32_t(code->index));
    Script_ClearErrorPending();
    switch (code->kind) {
        case kCodeKindCode:
        case kCodeKindFlagged:
            // A compiled function takes precedence over bytecode. It is called with no arguments;
            // argument reaches only the bytecode runner.
            if (code->entry && code->entry->function) {
                if (result) {
                    code->entry->function(self, other, result, 0, nullptr);
                } else {
                    // The function is always given a slot to write to, so a caller that wants no
                    // result gets a temporary one, freed afterwards.
                    ScriptValue scratch;
                    Value_MakeUndefined(&scratch);
                    code->entry->function(self, other, &scratch, 0, nullptr);
                    Value_Free(&scratch);
                }
            }
            else if (code->bytecode && code->bytecode->length > 0 && Code_GetBytecodeRunner())
                Code_GetBytecodeRunner()(code, self, other, result, argument);
            break;
        case kCodeKindConstant:
            if (result) {
                // What result held is released before the constant is copied over it.
                Value_Free(result);
                Value_CopyAssign(result, &code->constant);
            }
            break;
        default:
            break;
    }
    (void)argument;
    return true;
}

bool Code_ExecuteValue(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue* argument) {
    return Code_Execute(self, other, code, result, argument);
}
