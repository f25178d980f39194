/*
 * Turns instruction text into 32-bit little-endian words and packs the results into the chunks
 * that carry code. Assemble works line by line, noting branch targets as fixups and $names as
 * uses, and settles the branches once all labels are known; the uses stay open. AddBytecode closes
 * them: its CODE callback links the occurrences of each name through their operand words, then
 * records where the instructions landed in the file. The VARI and FUNC callbacks read those
 * positions from the same shared state, so CODE has to run before them.
 */
#include "tools/writer/DataWriter_Bytecode.h"

#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "tools/writer/DataWriter.h"

namespace Writer {
namespace {

struct Opcode {
    const char* name;
    uint32_t byte;
};
// Bit 0x40 goes with operand words after the instruction, so forms that carry their value inside
// the word swap to a byte without it: push.e uses 0x80, pop.e 0x05 and call.v 0x99. break has the
// bit but no operand.
constexpr Opcode kOpcodes[] = {
    {"push", 0xC0},  {"pushloc", 0xC1}, {"pushglb", 0xC2}, {"pushbltn", 0xC3}, {"pushi", 0x84},
    {"pop", 0x45},   {"dup", 0x86},     {"conv", 0x07},    {"mul", 0x08},      {"div", 0x09},
    {"rem", 0x0A},   {"mod", 0x0B},     {"add", 0x0C},     {"sub", 0x0D},      {"and", 0x0E},
    {"or", 0x0F},    {"xor", 0x10},     {"neg", 0x11},     {"not", 0x12},      {"shl", 0x13},
    {"shr", 0x14},   {"set", 0x15},     {"b", 0xB6},       {"bt", 0xB7},       {"bf", 0xB8},
    {"call", 0xD9},  {"pushenv", 0xBA}, {"popenv", 0xBB},  {"ret", 0x9C},      {"exit", 0x9D},
    {"popz", 0x9E},  {"break", 0xFF},
};

[[noreturn]] void Fail(int line, const std::string& what) {
    throw std::invalid_argument("bytecode line " + std::to_string(line) + ": " + what);
}

uint32_t TypeOf(int line, const std::string& suffix) {
    static const std::map<std::string, uint32_t> kTypes = {{"d", 0}, {"f", 1}, {"i", 2}, {"l", 3}, {"b", 4},
                                                           {"v", 5}, {"s", 6}, {"e", 15}};
    auto it = kTypes.find(suffix);
    if (it != kTypes.end()) return it->second;
    try {
        // Numeric suffixes keep four bits, the width of a type field: 0x12 gives 2.
        return uint32_t(std::stoul(suffix, nullptr, 0)) & 0xF;
    } catch (...) {
        Fail(line, "unknown type suffix " + suffix);
    }
}

// Base 0 accepts decimal, 0x hex and leading-zero octal, so 010 is 8. Comparing used with the
// length rejects trailing text such as 12ab; that case and a parse error both fall through to the
// one Fail. Callers cut the 64-bit result down to their field, so -1 becomes 0xFFFF in a 16-bit
// one.
int64_t Number(int line, const std::string& text) {
    try {
        size_t used = 0;
        const int64_t v = std::stoll(text, &used, 0);
        if (used == text.size()) return v;
    } catch (...) {
    }
    Fail(line, "not a number: " + text);
}

int32_t ScopeOf(int line, const std::string& text, bool* popped) {
    static const std::map<std::string, int32_t> kScopes = {{"self", -1},   {"other", -2},   {"all", -3},
                                                           {"noone", -4},  {"global", -5},  {"builtin", -6},
                                                           {"local", -7}};
    *popped = text == "stack";
    // A popped scope is not encoded, so the 0 is a placeholder and the caller has to look at
    // popped first.
    if (*popped) return 0;
    auto it = kScopes.find(text);
    return it != kScopes.end() ? it->second : int32_t(Number(line, text));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
    Put32(out, uint32_t(v));
    Put32(out, uint32_t(v >> 32));
}

}  // namespace

Bytecode Assemble(std::string_view text) {
    struct Fixup {
        uint32_t at;
        std::string label;
        int line;
    };
    Bytecode result;
    std::map<std::string, uint32_t> labels;
    std::vector<Fixup> fixups;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int line = 0;
    while (std::getline(lines, raw)) {
        ++line;
        raw = raw.substr(0, raw.find(';'));
        std::istringstream fields(raw);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.empty()) continue;
        if (words[0].back() == ':') {
            // Byte offset of the next instruction, which may stand on the same line. Defining a
            // name again replaces its earlier offset, for branches above it too, since they are
            // resolved at the end.
            labels[words[0].substr(0, words[0].size() - 1)] = uint32_t(result.code.size());
            words.erase(words.begin());
            if (words.empty()) continue;
        }
        int32_t imm = 0;
        bool immSet = false;
        if (words.back().rfind("imm=", 0) == 0) {
            imm = int32_t(Number(line, words.back().substr(4)));
            immSet = true;
            words.pop_back();
        }
        const uint32_t at = uint32_t(result.code.size());
        std::vector<std::string> parts;
        {
            std::string m = words[0];
            for (size_t p; (p = m.find('.')) != std::string::npos; m = m.substr(p + 1)) parts.push_back(m.substr(0, p));
            parts.push_back(m);
        }
        const std::string& mnemonic = parts[0];
        std::vector<std::string> args(words.begin() + 1, words.end());
        auto arg = [&](size_t i) -> const std::string& {
            if (i >= args.size()) Fail(line, "missing operand for " + mnemonic);
            return args[i];
        };
        if (mnemonic == "word") {
            Put32(result.code, uint32_t(Number(line, arg(0))));
            continue;
        }
        uint32_t byte = 0;
        bool known = false;
        for (const Opcode& op : kOpcodes)
            if (mnemonic == op.name) byte = op.byte, known = true;
        if (!known) Fail(line, "unknown instruction " + mnemonic);
        // leave is a form of the instruction, not a type, so it must not reach TypeOf.
        uint32_t t1 = parts.size() > 1 && parts[1] != "leave" ? TypeOf(line, parts[1]) : 0;
        const uint32_t t2 = parts.size() > 2 ? TypeOf(line, parts[2]) : 0;
        std::vector<uint8_t> operand;
        uint32_t low = 0;
        bool branch = false;

        // Encodes a scope and a variable whose operands begin at first. push.v self 5 gives low
        // 0xFFFF and the operand 0x80000000 | 0x20000000 | 5 = 0xA0000005, so the instruction word
        // is 0xC005FFFF.
        auto variable = [&](size_t first) {
            bool popped = false;
            const int32_t scope = ScopeOf(line, arg(first), &popped);
            uint32_t bits = 0;
            const std::string& name = arg(first + 1);
            if (name[0] == '$') {
                // The low 28 bits stay zero here; AddBytecode puts the distance to the next use
                // there.
                result.variables.push_back({at, name.substr(1), scope == -5});
            } else {
                bits = uint32_t(Number(line, name)) & 0x0FFFFFFFu;
            }
            const bool indexed = args.size() > first + 2 && args[first + 2] == "[]";
            if (!indexed) bits |= 0x80000000u;
            if (!popped) {
                bits |= 0x20000000u;
                // Instance ids travel in 16 bits with 100000 added back.
                if (scope >= 100000) bits |= 0x40000000u;
                // Instance 100005 is stored as 5 with bit 0x40000000 set, while self, -1, wraps to
                // 0xFFFF.
                low = uint32_t(scope >= 100000 ? scope - 100000 : scope) & 0xFFFF;
            }
            Put32(operand, bits);
        };

        if (mnemonic == "push") {
            switch (t1) {
                case 0: {
                    // push.d 2 has the bits 0x4000000000000000, so its operand words are 0 and
                    // then 0x40000000.
                    const double d = std::stod(arg(0));
                    uint64_t bits;
                    memcpy(&bits, &d, 8);
                    Put64(operand, bits);
                    break;
                }
                case 1: {
                    const float f = std::stof(arg(0));
                    uint32_t bits;
                    memcpy(&bits, &f, 4);
                    Put32(operand, bits);
                    break;
                }
                case 3: Put64(operand, uint64_t(Number(line, arg(0)))); break;
                case 5: variable(0); break;
                case 15: byte = 0x80, low = uint32_t(Number(line, arg(0))) & 0xFFFF; break;
                default: Put32(operand, uint32_t(Number(line, arg(0)))); break;
            }
        } else if (mnemonic == "pushloc" || mnemonic == "pushglb" || mnemonic == "pushbltn") {
            t1 = 5;
            // The same two bits that variable sets for an unindexed variable whose scope is not
            // popped.
            Put32(operand, uint32_t(Number(line, arg(0))) | 0xA0000000u);
        } else if (mnemonic == "pushi") {
            t1 = 2;
            low = uint32_t(Number(line, arg(0))) & 0xFFFF;
        } else if (mnemonic == "pop") {
            // Both operands share the low half: pop.e 1 2 gives 0x0201.
            if (t1 == 15) byte = 0x05, low = (uint32_t(Number(line, arg(0))) & 0xFF) | (uint32_t(Number(line, arg(1))) & 0xFF) << 8;
            else variable(0);
        } else if (mnemonic == "dup" || mnemonic == "break") {
            low = uint32_t(Number(line, arg(0))) & 0xFFFF;
            if (mnemonic == "break" && parts.size() == 1) t1 = 15;
        } else if (mnemonic == "set") {
            static const std::map<std::string, uint32_t> kCodes = {{"lt", 1}, {"le", 2}, {"eq", 3},
                                                                   {"ne", 4}, {"ge", 5}, {"gt", 6}};
            auto it = kCodes.find(arg(0));
            // The comparison sits in bits 8-15: set.i.i lt gives the word 0x15220100.
            low = (it != kCodes.end() ? it->second : uint32_t(Number(line, arg(0)))) << 8;
        } else if (mnemonic == "b" || mnemonic == "bt" || mnemonic == "bf" || mnemonic == "pushenv" ||
                   mnemonic == "popenv") {
            branch = true;
            // There is no target and so no fixup; the word comes out as 0xBBF00000.
            if (parts.size() > 1 && parts[1] == "leave") t1 = 0, low = 0, byte = 0xBB;
            else fixups.push_back({at, arg(0), line});
        } else if (mnemonic == "call") {
            // call.v takes just the argument count. The other form has a function word first, left
            // zero for a $name until AddBytecode links it: call.i $show_message 1 gives
            // 0xD9020001.
            if (t1 == 5) {
                byte = 0x99;
                low = uint32_t(Number(line, arg(0))) & 0xFFFF;
            } else {
                t1 = 2;
                if (arg(0)[0] == '$') {
                    result.functions.push_back({at, arg(0).substr(1), false});
                    Put32(operand, 0);
                } else {
                    Put32(operand, uint32_t(Number(line, arg(0))));
                }
                low = uint32_t(Number(line, arg(1))) & 0xFFFF;
            }
        }
        if (!operand.empty()) byte |= 0x40;
        // Fields from the top: 8 bits of opcode, 4 of second type, 4 of first type, 16 of
        // immediate. pop.d.v with scope self gives 0x4550FFFF.
        uint32_t word = byte << 24 | t2 << 20 | t1 << 16 | (immSet ? uint32_t(imm) & 0xFFFF : low);
        if (branch) {
            // Leaves out the type and immediate fields, since the fixup ORs the distance into
            // these bits.
            word = byte << 24;
            if (parts.size() > 1 && parts[1] == "leave") word |= 0xF0u << 16;
        }
        Put32(result.code, word);
        result.code.insert(result.code.end(), operand.begin(), operand.end());
    }
    for (const Fixup& f : fixups) {
        auto it = labels.find(f.label);
        if (it == labels.end()) Fail(f.line, "unknown label " + f.label);
        // Distance in words from the branch itself, not from the next instruction: a branch to a
        // label right before it gives 0, and one to a label two words earlier gives -2, stored in
        // 23 bits as 0x7FFFFE.
        const int32_t words = (int32_t(it->second) - int32_t(f.at)) / 4;
        uint32_t word = 0;
        memcpy(&word, &result.code[f.at], 4);
        word |= uint32_t(words) & 0x7FFFFFu;
        memcpy(&result.code[f.at], &word, 4);
    }
    return result;
}

void AddBytecode(CGameDataWriter& file, const std::vector<BytecodeEntry>& entries) {
    if (file.DataVersion() <= 14) throw std::invalid_argument("bytecode entries need a data version above 14");
    struct Shared {
        std::vector<BytecodeEntry> entries;
        std::vector<uint32_t> starts;  // file offset of each entry's instructions
    };
    // The callbacks share ownership, so the copied entries and the starts last as long as any of
    // them.
    auto shared = std::make_shared<Shared>();
    shared->entries = entries;

    // Occurrences of one name, in file order.
    struct Name {
        std::string name;
        bool global;
        std::vector<uint32_t> at;
    };
    // Groups uses by name and kind in order of first use, so self $hp and global $hp stay apart.
    // Positions are starts[i] plus the use's offset: relative while CODE patches, in the file
    // afterwards.
    auto collect = [](const Shared& s, bool functions) {
        std::vector<Name> names;
        for (size_t i = 0; i < s.entries.size(); ++i) {
            for (const Bytecode::Use& use : functions ? s.entries[i].code.functions : s.entries[i].code.variables) {
                Name* found = nullptr;
                for (Name& n : names)
                    if (n.name == use.name && n.global == use.global) found = &n;
                if (!found) {
                    names.push_back({use.name, use.global, {}});
                    found = &names.back();
                }
                found->at.push_back(s.starts[i] + use.at);
            }
        }
        return names;
    };

    file.AddCustomChunk("CODE", [shared, collect](CChunkWriter& out) {
        const size_t count = shared->entries.size();
        // Where each entry's instructions will land, counted from the first: a 20-byte header
        // before each.
        shared->starts.clear();
        // Only differences matter for the chains, but the gap must match the header written below:
        // with 24 bytes of code in entry 0, entry 1 starts at 20 + 24 + 20 = 64.
        uint32_t relative = 20;
        for (const BytecodeEntry& e : shared->entries) {
            shared->starts.push_back(relative);
            relative += uint32_t(e.code.code.size()) + 20;
        }
        // Until the loader binds them, the operand words chain each name's occurrences by their
        // distances; the chains count from the instruction words.
        auto locate = [&](uint32_t at) -> uint8_t* {
            // Searches from the last entry down, so the first start that is not above at belongs
            // to the entry holding it; the + 4 skips to the operand word.
            for (size_t i = count; i-- > 0;)
                if (at >= shared->starts[i]) return &shared->entries[i].code.code[at - shared->starts[i] + 4];
            return nullptr;
        };
        for (bool functions : {false, true}) {
            for (const Name& n : collect(*shared, functions)) {
                for (size_t k = 0; k < n.at.size(); ++k) {
                    // Uses at 20, 32 and 64 store 12, 32 and 0, where 0 ends the chain. A variable
                    // keeps its top four flag bits, so an operand of 0xA0000000 at the first use
                    // becomes 0xA000000C.
                    const uint32_t distance = k + 1 < n.at.size() ? n.at[k + 1] - n.at[k] : 0;
                    uint8_t* word = locate(n.at[k]);
                    uint32_t old = 0;
                    memcpy(&old, word, 4);
                    const uint32_t patched = functions ? distance : (old & 0xF0000000u) | (distance & 0x0FFFFFFFu);
                    memcpy(word, &patched, 4);
                }
            }
        }
        out.U32(uint32_t(count));
        std::vector<Label> labels;
        for (size_t i = 0; i < count; ++i) {
            labels.push_back(out.NewLabel());
            out.Ref(labels.back());
        }
        for (size_t i = 0; i < count; ++i) {
            const BytecodeEntry& e = shared->entries[i];
            out.Bind(labels[i]);
            out.String(e.name);
            out.U32(uint32_t(e.code.code.size()));
            out.U16(e.locals);
            out.U16(e.arguments);
            out.I32(8);  // the instructions follow the next word
            out.U32(0);
            // From here on starts holds file offsets, which VARI and FUNC need for each name's
            // first use.
            shared->starts[i] = out.FileOffset();
            out.Bytes(e.code.code);
        }
    });

    file.AddCustomChunk("VARI", [shared, collect](CChunkWriter& out) {
        std::vector<Name> names = collect(*shared, false);
        int32_t globals = 0, instances = 0;
        for (const Name& n : names) (n.global ? globals : instances)++;
        out.I32(globals);
        out.I32(instances);
        out.I32(0);
        int32_t nextGlobal = 0, nextInstance = 0;
        for (const Name& n : names) {
            out.String(n.name);
            out.I32(n.global ? -5 : -1);
            // Globals and instance variables are numbered separately: self $a, global $b, self $c
            // get slots 0, 0 and 1.
            out.I32(n.global ? nextGlobal++ : nextInstance++);
            out.U32(uint32_t(n.at.size()));
            out.U32(n.at.front());
        }
    });
    file.AddCustomChunk("FUNC", [shared, collect](CChunkWriter& out) {
        std::vector<Name> names = collect(*shared, true);
        out.U32(uint32_t(names.size()));
        for (const Name& n : names) {
            out.String(n.name);
            out.U32(uint32_t(n.at.size()));
            out.U32(n.at.front());
        }
        out.U32(0);  // no local-name tables
    });
}

}  // namespace Writer
