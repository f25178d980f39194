// A small bytecode assembler for tests: readable instructions to the interpreter's encoding, and
// the CODE, VARI and FUNC chunks of a data file that carries them.
//
//     Writer::Bytecode code = Writer::Assemble(R"(
//         push.d 2
//         push.d 3
//         add.d.d
//         pop.d.v self $score     ; a game variable, bound by name at load
//         call.i $show_message 1  ; a built-in by name
//     loop:
//         b loop
//     )");
//
// One instruction a line; ";" starts a comment; "name:" defines a label. Suffixes give the data
// types in field order (first type, then second type): d f i l b v s e, or a number. Operands:
//   push.<t> value          constant (push.s takes a string-table index; push.e the immediate)
//   push.v <scope> <var> [] a variable; pop.<t1>.<t2> <scope> <var> [] stores one
//       <scope>: self other all noone global builtin local, a number, or "stack" (popped)
//       <var>: an id, or $name (a game variable bound at load; instance unless the scope is global)
//       a trailing [] pops an array index
//   pushloc/pushglb/pushbltn <id>, pushi <imm>, dup.<t> <imm>, set.<t1>.<t2> lt|le|eq|ne|ge|gt|<n>
//   b/bt/bf/pushenv/popenv <label>, popenv.leave (no target), call.i <id|$name> <argc>, call.v <argc>
//   ret.<t>, exit, popz.<t>, break <code>, word <raw 32-bit word>
// Any instruction takes a final "imm=<n>" that sets bits 0-15 (operator modes, shift flags).
// Errors throw std::invalid_argument naming the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Writer {

class CGameDataWriter;

struct Bytecode {
    struct Use {
        uint32_t at;  // offset of the instruction word
        std::string name;
        bool global;
    };
    std::vector<uint8_t> code;
    std::vector<Use> variables;
    std::vector<Use> functions;
};

Bytecode Assemble(std::string_view text);

struct BytecodeEntry {
    std::string name;
    Bytecode code;
    uint16_t locals = 0;
    uint16_t arguments = 0;
};

// Writes CODE (entry n is code index n), VARI (every $name with its occurrence chain; globals
// and instance variables take slots in the order first met) and FUNC (every called $name).
// The data version must be above 14.
void AddBytecode(CGameDataWriter& file, const std::vector<BytecodeEntry>& entries);

}  // namespace Writer
