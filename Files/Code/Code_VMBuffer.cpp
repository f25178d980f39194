/*
 * Copies raw bytecode into an owned buffer, checks its encoding and translates it into a list of
 * handler pointers, one per instruction. VM_CheckCode works on plain bytes and needs no buffer,
 * while BuildDispatch decodes without reporting errors, so a malformed instruction shows only in
 * the check. Both step by VM_InstructionLength and so agree on where instructions start. The
 * runner pointer is one process-wide setting, separate from the buffers.
 */
#include "Files/Code/Code_VMBuffer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Platform/ModuleState.h"

namespace {
BytecodeRunner g_runner = nullptr;
}  // namespace

VMBuffer::~VMBuffer() {
    // The code comes from new[] and the two lists from the memory manager, so each must go back
    // the way it came.
    delete[] code;
    MemoryManager_Free(dispatch);
    MemoryManager_Free(offsetMap);
}

void VMBuffer::BuildDispatch(const VMDispatchHandlers& handlers) {
    // The first call fixes the list: later calls return here and their handlers are ignored.
    if (dispatch) return;
    auto wordAt = [this](int32_t at) {
        return uint32_t(code[at]) | uint32_t(code[at + 1]) << 8 | uint32_t(code[at + 2]) << 16 |
               uint32_t(code[at + 3]) << 24;
    };
    const int32_t words = length / 4;
    int32_t count = 0;
    for (int32_t at = 0; at + 4 <= length; at += VM_InstructionLength(wordAt(at))) ++count;
    dispatch = static_cast<VMHandler*>(
        MemoryManager_Alloc(uint32_t(count + 1) * uint32_t(sizeof(VMHandler)), "VMBuffer", 0, true));
    // Cleared memory matters: a word that holds an operand keeps 0, which InstructionStartsAt
    // takes as no start. Offset 0 is tested apart there because its ordinal is also 0.
    offsetMap = static_cast<int32_t*>(MemoryManager_Alloc(uint32_t(words + 1) * 4u, "VMBuffer", 1, true));
    int32_t ordinal = 0;
    for (int32_t at = 0; at + 4 <= length; ++ordinal) {
        const uint32_t word = wordAt(at);
        const uint32_t slot = (word >> 24) & 0x1F, types = (word >> 16) & 0xFF;
        // The flag alone is not enough: the four operand bytes read below must also lie inside the
        // code.
        const bool operand = (word & 0x40000000u) != 0 && at + 8 <= length;
        VMHandler handler = handlers.slots[slot];
        // For example 0x4555FFF9 gives slot 5, types 0x55 and a low half of -7, with the operand
        // flag set.
        if (slot == 5 && types == 0x55 && int16_t(word & 0xFFFF) == -7 && operand) {
            handler = handlers.popLocal;
        } else if (slot == 7 && (word & 0xF00u) == 0 && types == 0x52) {
            handler = handlers.convIntToValue;
        } else if (slot == 25 && (types & 0xF) == 2 && operand) {
            // The id is signed, so negative ids count as built-ins; 499999 and ids above 500000
            // keep the slot's general handler.
            const int32_t id = int32_t(wordAt(at + 4));
            if (id < 100000) handler = handlers.callBuiltin;
            else if (id <= 500000 && id != 499999) handler = handlers.callScript;
        }
        // Instructions of 4, 8 and 4 bytes start at 0, 4 and 12, so words 0, 1 and 3 get ordinals
        // 0, 1 and 2 while word 2 stays 0.
        offsetMap[at / 4] = ordinal;
        dispatch[ordinal] = handler;
        at += VM_InstructionLength(word);
    }
    // The end of the code: where a branch past the last instruction lands.
    offsetMap[words] = ordinal;
}

VMBuffer* VMBuffer_Make(const uint8_t* bytes, int32_t length, int32_t locals, int32_t arguments) {
    VMBuffer* buffer = new VMBuffer;
    buffer->length = length < 0 ? 0 : length;
    buffer->locals = locals;
    buffer->arguments = arguments;
    // The extra zero byte gives even an empty buffer a real block; with null bytes the code is all
    // zeros.
    buffer->code = new uint8_t[size_t(buffer->length) + 1]();
    if (buffer->length > 0 && bytes) memcpy(buffer->code, bytes, size_t(buffer->length));
    return buffer;
}

// Flag bits count here: 0x07 is known but 0x47 is not, though both give slot 7.
bool VM_OpcodeKnown(uint32_t op) {
    switch (op) {
        case 0xC0: case 0x80: case 0xC1: case 0xC2: case 0xC3: case 0x84: case 0x45: case 0x05:
        case 0x86: case 0x07: case 0x15: case 0xB6: case 0xB7: case 0xB8: case 0xD9: case 0x99:
        case 0xBA: case 0xBB: case 0x9C: case 0x9D: case 0x9E: case 0xFF:
            return true;
        default:
            return op >= 0x08 && op <= 0x14;
    }
}

namespace {
// Operand bytes the interpreter reads for the instruction, whatever its operand flag says.
int32_t OperandNeeded(uint32_t word) {
    const uint32_t type = (word >> 16) & 0xF;
    switch ((word >> 24) & 0x1F) {
        case 0x00:  // push: a constant of the type, a string index or a variable reference
            return type == 0 || type == 3 ? 8 : (type <= 7 ? 4 : 0);
        case 0x01:  // pushloc, pushglb, pushbltn
        case 0x02:
        case 0x03:
            return 4;
        case 0x05:  // pop to a variable (type 15 moves stack items instead)
            return type == 15 ? 0 : 4;
        case 0x19:  // call of a function by id
            return type == 2 ? 4 : 0;
        default:
            return 0;
    }
}
}  // namespace

std::string VM_CheckCode(const uint8_t* code, int32_t length) {
    char text[160];
    if (length < 0 || (length & 3) != 0) {
        snprintf(text, sizeof text, "the code length %d is not a whole number of words", length);
        return text;
    }
    std::vector<uint8_t> starts(size_t(length) / 4 + 1, 0);
    std::vector<std::pair<int32_t, int32_t>> branches;
    for (int32_t at = 0; at < length;) {
        const uint32_t word = uint32_t(code[at]) | uint32_t(code[at + 1]) << 8 | uint32_t(code[at + 2]) << 16 |
                              uint32_t(code[at + 3]) << 24;
        if (!VM_OpcodeKnown(word >> 24)) {
            snprintf(text, sizeof text, "unknown opcode 0x%02X at offset %d", word >> 24, at);
            return text;
        }
        const int32_t size = VM_InstructionLength(word);
        if (size > length - at) {
            snprintf(text, sizeof text, "the instruction at offset %d runs past the end of the code", at);
            return text;
        }
        // An operand is present only when bit 30 is set: a push with opcode 0x80 lacks it and so
        // passes only with a type of 8 or more.
        if (OperandNeeded(word) > size - 4) {
            snprintf(text, sizeof text, "the instruction at offset %d lacks its operand", at);
            return text;
        }
        starts[size_t(at) / 4] = 1;
        // Break words carry a code, and a popenv that leaves its block (type byte 0xF0) does
        // not branch: neither holds a target.
        const bool leave = (word >> 24) == 0xBB && ((word >> 16) & 0xFF) == 0xF0;
        // Targets wait for the second loop, because a forward branch points at words not yet
        // walked. Word 0xB67FFFFE at offset 16 has field -2 and goes to 8.
        if ((word & 0x20000000u) && (word >> 24) != 0xFF && !leave) branches.push_back({at, VM_BranchTarget(word, at)});
        at += size;
    }
    starts[size_t(length) / 4] = 1;  // the end of the code is a target a branch may take
    for (auto [at, target] : branches) {
        if (target < 0 || target > length || (target & 3) != 0 || !starts[size_t(target) / 4]) {
            snprintf(text, sizeof text, "the branch at offset %d goes to %d, outside the code's instructions", at,
                     target);
            return text;
        }
    }
    return std::string();
}

namespace {
// The lambda reads g_runner when called, so it sees a runner installed after this registration.
const bool kCodeSetBytecodeRunnerListed = Module_RegisterHook("Code_SetBytecodeRunner", [] { return g_runner != nullptr; });
}  // namespace
void Code_SetBytecodeRunner(BytecodeRunner runner) { g_runner = runner; }
BytecodeRunner Code_GetBytecodeRunner() { return g_runner; }
