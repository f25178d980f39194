// The code holder of bytecode: the instructions of one code record with their counts, the
// instruction encoding the loader and the interpreter share, and the check that refuses code the
// interpreter could not run safely (an unknown opcode, an instruction cut by the end of the code,
// a branch that leaves the code or lands inside an operand).
#pragma once

#include <cstdint>
#include <string>

class CCode;
class CInstance;
struct ScriptValue;
struct VMState;

// Every handler of the interpreter: the run, the instruction word and its operand (just past the
// word).
using VMHandler = void (*)(VMState* state, uint32_t word, const uint8_t* operand);

// What a dispatch list is made of: the handler of each slot, and the handlers that take the
// place of the commonest instruction shapes.
struct VMDispatchHandlers {
    VMHandler slots[32];
    VMHandler popLocal;        // pop.v.v into a local, with an operand
    VMHandler convIntToValue;  // conv.i.v
    VMHandler callBuiltin;     // call.i of a built-in
    VMHandler callScript;      // call.i of a script other than script_execute
};

struct VMBuffer {
    VMBuffer() = default;
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    int32_t length = 0;       // bytes of code
    int32_t locals = 0;
    int32_t arguments = 0;
    uint8_t* code = nullptr;  // owned; writable so that break words can be patched in
    // Made once, before the code first runs, from the code without break words: one handler per
    // instruction in code order (and a spare one), and per code word (and the end) the ordinal of
    // the instruction that starts there. Memory-manager blocks, null until made.
    VMHandler* dispatch = nullptr;
    int32_t* offsetMap = nullptr;

    // Makes the dispatch list and the offset map unless they exist.
    void BuildDispatch(const VMDispatchHandlers& handlers);
    // True when an instruction starts at the offset (or it is the end of the code); needs the map.
    bool InstructionStartsAt(int32_t offset) const {
        return offset >= 0 && offset <= length && (offset & 3) == 0 &&
               (offset == 0 || offset == length || offsetMap[offset / 4] != 0);
    }
};

// A buffer holding a copy of the bytes.
VMBuffer* VMBuffer_Make(const uint8_t* bytes, int32_t length, int32_t locals, int32_t arguments);

// Operand bytes that follow an instruction word, by the type in bits 16-19.
inline int32_t VM_OperandSize(uint32_t type) {
    constexpr int8_t kSizes[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    return kSizes[type & 0xF];
}
// Bytes of a stack item of the type (a string item holds a full pointer); 0 above 6.
inline int32_t VM_StackSlotSize(uint32_t type) {
    constexpr int8_t kSizes[7] = {8, 4, 4, 8, 4, 16, int8_t(sizeof(void*))};
    return type < 7 ? kSizes[type] : 0;
}
inline int32_t VM_InstructionLength(uint32_t word) {
    return 4 + ((word & 0x40000000u) ? VM_OperandSize((word >> 16) & 0xF) : 0);
}
// The byte offset a branch-form word at `at` goes to.
inline int32_t VM_BranchTarget(uint32_t word, int32_t at) {
    int32_t field = int32_t(word & 0x7FFFFFu);
    if (field & 0x400000) field -= 0x800000;
    return at + field * 4;
}
// True when the opcode byte names an instruction.
bool VM_OpcodeKnown(uint32_t opcodeByte);

// Empty when the code is sound, else the reason.
std::string VM_CheckCode(const uint8_t* code, int32_t length);

// Runs bytecode records; installed by the interpreter at start-up. Without it bytecode runs nothing.
using BytecodeRunner = void (*)(CCode* code, CInstance* self, CInstance* other, ScriptValue* result,
                                ScriptValue* argument);
void Code_SetBytecodeRunner(BytecodeRunner runner);
BytecodeRunner Code_GetBytecodeRunner();
