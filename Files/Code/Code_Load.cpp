/*
 * Loads the game data file in two stages that share the g_pass record. Code_Load checks the
 * container and walks its chunks once: the header sets the versions, layout switches and
 * built-ins, then the code and string tables are noted and the variables bound. The chunk readers
 * called later read the header again, bind functions and convert old opcodes, using the layout
 * chosen in the first stage. Binding rewrites the file's bytes in memory, replacing the links
 * between occurrences with ids, so each chunk can be bound only once per loaded copy.
 */
#include "Files/Code/Code_Load.h"
#include "Platform/ModuleState.h"

#include <cstdio>
#include <cstdlib>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Code/Code_Pending.h"

namespace {

const uint32_t kTagGEN7 = GameData_Tag("GEN7");
const uint32_t kTagGEN8 = GameData_Tag("GEN8");
const uint32_t kTagGENL = GameData_Tag("GENL");
const uint32_t kTagCODE = GameData_Tag("CODE");
const uint32_t kTagSTRG = GameData_Tag("STRG");
const uint32_t kTagVARI = GameData_Tag("VARI");
const uint32_t kTagFUNC = GameData_Tag("FUNC");

// Offsets here are positions in the file, not pointers, and are resolved through GameData at each
// use. The last ids and word72 are filled by Code_HeaderLoad, so that call has to follow
// Code_Load, which replaces the whole record.
struct FirstPassState {
    int32_t codeCount = 0;
    uint32_t codeOffsets = 0;  // file offset of the entry offsets
    int32_t stringCount = 0;
    uint32_t stringOffsets = 0;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    uint32_t word72 = 0;
};
FirstPassState g_pass;
void (*g_storefrontSwitch)(bool enabled) = nullptr;

// A header field that is not in the chunk reads as 0 (absent), like a reference of 0.
uint32_t Field(const GameChunk& chunk, uint32_t pos) {
    uint32_t v = 0;
    chunk.U32(pos, &v);
    return v;
}

// A header text; an invalid reference marks the data as malformed and gives none.
const char* HeaderText(const GameChunk& chunk, uint32_t pos, const char* what) {
    bool valid = true;
    const char* text = GameData_String(Field(chunk, pos), &valid);
    if (!valid) GameData_Malformed(chunk.tag, "the %s reference points outside the file", what);
    return text;
}

// The low word comes first: the words 1 and 2 give 0x0000000200000001.
uint64_t Field64(const GameChunk& chunk, uint32_t pos) {
    return uint64_t(Field(chunk, pos)) | (uint64_t(Field(chunk, pos + 4)) << 32);
}

// Both header readings pass their flags through here; otherwise the second would bring back the
// full-screen bit that the first had dropped for a windowed start.
uint32_t InfoFlagsAsRead(uint32_t flags) {
    if (Header_InAWindow()) flags &= ~kHeaderFlagFullScreen;
    return flags;
}

// Each version test guards fields that older headers lack, where the same bytes belong to the room
// order or what follows it. The built-ins are registered last, when the versions, flags and layout
// switches are already set.
void ReadHeaderFirstPass(const GameChunk& chunk, void (*registerBuiltins)()) {
    Console_StartUp().Output("Get Header Information\n");
    uint8_t debug = 1, version = 0;
    chunk.U8(0, &debug);
    chunk.U8(1, &version);
    Header_SetDebugByte(debug);
    Header_SetDataVersion(version);
    Header_SetConfigName(HeaderText(chunk, 8, "configuration name"));
    Header_SetGameId(int32_t(Field(chunk, 20)));
    Header_SetProjectName(HeaderText(chunk, 40, "project name"));
    const int32_t major = int32_t(Field(chunk, 44));
    Header_SetMajorVersion(major);
    Game_SetNewFormat(major > 1);
    if (version > 7) {
        Header_SetWindowSize(int32_t(Field(chunk, 60)), int32_t(Field(chunk, 64)));
        Header_SetInfoFlags(InfoFlagsAsRead(Field(chunk, 68)));
    }
    if (version > 9) Header_SetDisplayName(HeaderText(chunk, 100, "display name"));
    if (version > 10) Header_SetValue104(Field64(chunk, 104));
    // Older headers get all bits set instead of 0, which keeps "no such field" apart from a field
    // that holds 0.
    Header_SetValue112(version > 11 ? Field64(chunk, 112) : ~uint64_t(0));
    if (version > 12) Header_SetStorefrontAppId(int32_t(Field(chunk, 120)));

    const uint32_t flags = Header_InfoFlags();
    if (((flags & kHeaderFlagStorefront) || Script_IsChildGame()) && g_storefrontSwitch) g_storefrontSwitch(true);
    Code_Constant_SetLoadFlags(major >= 2, (flags & kHeaderFlagStorefront) != 0);
    // Both modules must agree on the layout, and it must be settled before the VARI chunk is met,
    // since Code_VariablesLoad picks its record format by it.
    Code_SetNewVariableLayout(version > 14);
    Code_Variable_SetNewLayout(version > 14);

    Console_StartUp().Output("InitQVLFunctions\n");
    if (registerBuiltins) registerBuiltins();
}

// Reads a count word followed by that many offset words. The position handed back is absolute: a
// payload at file offset 1000 gives 1004. On failure both outputs keep their old values, so the
// counts in g_pass stay 0.
bool ReadTable(const GameChunk& chunk, int32_t* count, uint32_t* offsets) {
    uint32_t n = 0;
    if (!chunk.U32(0, &n) || !chunk.HasWords(4, n) || n > 0x7FFFFFFF) {
        GameData_Malformed(chunk.tag, "the count %u does not fit in the chunk", n);
        return false;
    }
    *count = int32_t(n);
    *offsets = chunk.offset + 4;
    return true;
}

// The chunks of a sound container, from byte 8: calls visit for every chunk that fits.
template <typename Visit>
void WalkChunks(uint8_t* data, uint32_t length, Visit visit) {
    uint32_t at = 8;
    // The test on at comes first so that the unsigned subtraction cannot wrap. Fewer than 8 bytes
    // left over end the walk quietly.
    while (at < length && length - at >= 8) {
        GameChunk chunk{Read_U32LE(data + at), data + at + 8, Read_U32LE(data + at + 4), at + 8};
        // With the size bounded here, the step below lands at most on length and cannot overflow.
        if (chunk.size > length - at - 8) return;
        visit(chunk);
        at += 8 + chunk.size;
    }
}

// Flipping the sign bit and subtracting it again spreads it upwards. For 28 bits, 0x0FFFFFFF
// becomes 0x07FFFFFF, less 0x08000000, which is -1. For 32 bits the shift gives 0 and the mask
// becomes all ones, so the value passes unchanged.
int32_t SignExtend(uint32_t value, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    value &= (sign << 1) - 1;
    return int32_t((value ^ sign) - sign);
}

// Patches a chain of occurrences: the word 4 bytes after each occurrence takes the id (kept top
// bits as given by keepMask) and held the distance to the next occurrence.
bool PatchOccurrences(uint32_t tag, const char* name, uint32_t first, uint32_t count, int32_t id,
                      uint32_t keepMask, int distanceBits) {
    // Signed and 64 bits wide, because distances may be negative: a step before the start of the
    // file shows up as a negative number instead of wrapping to a large offset.
    int64_t at = first;
    uint8_t* data = GameData_Base();
    // Every occurrence is an instruction of its own, 8 bytes at least: a larger count can only
    // walk a chain that loops on itself, billions of times.
    if (uint64_t(count) * 8 > GameData_Length()) {
        GameData_Malformed(tag, "%u occurrences of %s do not fit in the file", count, name ? name : "");
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Tested for each occurrence, since each position comes from the data of the one before.
        // The 8 bytes cover the instruction word and the word to patch. Occurrences already
        // patched stay patched when a later one fails.
        if (!data || at < 0 || at + 8 > int64_t(GameData_Length())) {
            GameData_Malformed(tag, "an occurrence of %s lies outside the file", name ? name : "");
            return false;
        }
        uint8_t* word = data + at + 4;
        // The old word must be read before it is overwritten, as it holds the only link to the
        // next occurrence. With first 100, id 5, mask 0xF0000000 and 28 bits, the word 0xA0000010
        // at 104 becomes 0xA0000005 and the next occurrence is at 116. The distance in the last
        // occurrence is added but never followed.
        const uint32_t old = Read_U32LE(word);
        Write_U32LE(word, (old & keepMask) | (uint32_t(id) & ~keepMask));
        at += SignExtend(old, distanceBits);
    }
    return true;
}

[[noreturn]] void EndLoadWithoutName(const char* format, const char* name) {
    char text[1024];
    snprintf(text, sizeof text, format, name ? name : "");
    Error_Show(text, true);
    exit(1);
}

// An unbound name ends the process, or the game when this game returns to another one.
bool UnboundName(const char* format, const char* name) {
    // Returning false is the only way back to the caller, which then stops reading its chunk. A
    // negative id therefore never reaches PatchOccurrences.
    if (Script_IsChildGame()) {
        char text[1024];
        snprintf(text, sizeof text, format, name ? name : "");
        Error_Show(text, true);
        Run_SetPendingRoom(kPendingRoomEnd);
        return false;
    }
    EndLoadWithoutName(format, name);
}

// Operand bytes of an instruction's first data type.
int32_t OperandSize(uint32_t type) {
    // A type not listed counts as having no operand bytes, so the walk in Code_CodeChunkLoad goes
    // on with the very next word.
    switch (type) {
        case 0:
        case 3: return 8;
        case 1:
        case 2:
        case 4:
        case 5:
        case 6: return 4;
        default: return 0;
    }
}

const uint8_t kOldOpcodeMap[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                   20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};

}  // namespace

std::string GameData_CheckContainer(const uint8_t* data, uint32_t length) {
    char text[256];
    if (!data || length < 8) return "the file is too short to hold a FORM header";
    if (Read_U32LE(data) != GameData_Tag("FORM")) return "the file does not begin with FORM";
    const uint32_t form = Read_U32LE(data + 4);
    // Added in 64 bits, as a FORM size near the 32-bit limit would wrap and could match a short
    // file.
    if (uint64_t(form) + 8 != length) {
        snprintf(text, sizeof text, "the FORM size %u does not match the file length %u", form, length);
        return text;
    }
    // The step reads the size of a chunk that has just passed the check, so at never goes beyond
    // length. Stray bytes after the last chunk are reported as a bad header, and a file of just
    // the 8 FORM bytes passes.
    for (uint32_t at = 8; at < length; at += 8 + Read_U32LE(data + at + 4)) {
        std::string problem = GameData_CheckChunk(data, length, at);
        if (!problem.empty()) return problem;
    }
    return std::string();
}

std::string GameData_CheckChunk(const uint8_t* data, uint32_t length, uint32_t at) {
    char text[256];
    // An offset equal to length fails too, as no header fits there. Later subtractions rely on
    // these two tests.
    if (at > length || length - at < 8) {
        snprintf(text, sizeof text, "the chunk header at %u runs past the end of the file", at);
        return text;
    }
    const uint32_t size = Read_U32LE(data + at + 4);
    if (size > length - at - 8) {
        snprintf(text, sizeof text, "the chunk %s at %u (%u bytes) runs past the end of the file",
                 GameData_TagText(Read_U32LE(data + at)).text, at, size);
        return text;
    }
    return std::string();
}

void Code_Load(uint8_t* data, uint32_t length, void (*registerBuiltins)()) {
    GameData_Set(data, length);
    GameData_ClearFailure();
    // Nothing of a game read earlier in this process may decide how this one is read.
    g_pass = FirstPassState{};
    Header_SetDataVersion(0);
    Game_SetNewFormat(false);
    Code_SetNewVariableLayout(false);
    Code_Variable_SetNewLayout(false);
    Code_SetBytecodePresent(false);
    // The resets above come before this return, so a rejected file leaves version 0, the old
    // layout and no bytecode, not the state of an earlier game.
    if (!GameData_CheckContainer(data, length).empty()) return;
    WalkChunks(data, length, [&](const GameChunk& chunk) {
        // An empty chunk is passed over entirely; an empty header chunk thus registers no
        // built-ins.
        if (chunk.size == 0) return;
        if (chunk.tag == kTagGEN7 || chunk.tag == kTagGEN8 || chunk.tag == kTagGENL) {
            ReadHeaderFirstPass(chunk, registerBuiltins);
        } else if (chunk.tag == kTagCODE) {
            Console_StartUp().Output("Code_Load()\n");
            // Bytecode counts as present only when the offset table fits; a malformed CODE chunk
            // leaves the flag false.
            if (ReadTable(chunk, &g_pass.codeCount, &g_pass.codeOffsets)) Code_SetBytecodePresent(true);
        } else if (chunk.tag == kTagSTRG) {
            Console_StartUp().Output("ID_STRG\n");
            ReadTable(chunk, &g_pass.stringCount, &g_pass.stringOffsets);
        } else if (chunk.tag == kTagVARI) {
            Console_StartUp().Output("VARI_Load()\n");
            Code_VariablesLoad(chunk);
        }
    });
}

// The order sits behind the optional header fields, so it moves with each one added: the display
// name at 100 pushes it to 104 in version 10, the 8 bytes at 104 push it to 112 in version 11, and
// the 8 bytes at 112 push it to 120 in version 12. A new field read in ReadHeaderFirstPass needs a
// matching step here.
uint32_t Header_RoomOrderOffset(int32_t version) {
    if (version < 8) return 36;
    if (version <= 9) return 100;
    if (version == 10) return 104;
    if (version == 11) return 112;
    if (version == 12) return 120;
    if (version == 13) return 124;
    return 128;
}

// The major version is not read again: the test for the game speed uses the one kept by the first
// pass.
void Code_HeaderLoad(const GameChunk& chunk) {
    uint8_t version = 0;
    chunk.U8(1, &version);
    Header_SetDataVersion(version);
    g_pass.lastInstanceId = int32_t(Field(chunk, 12));
    g_pass.lastTileId = int32_t(Field(chunk, 16));
    Header_SetGameId(int32_t(Field(chunk, 20)));
    const uint32_t identifier[4] = {Field(chunk, 24), Field(chunk, 28), Field(chunk, 32), Field(chunk, 36)};
    Header_SetIdentifier(identifier);
    if (version > 7) {
        Header_SetWindowSize(int32_t(Field(chunk, 60)), int32_t(Field(chunk, 64)));
        Header_SetInfoFlags(InfoFlagsAsRead(Field(chunk, 68)));
    }
    g_pass.word72 = Field(chunk, 72);

    // The room order: its count word, the indices, then in new-format files 40 reserved bytes
    // and the game speed.
    const uint32_t orderAt = Header_RoomOrderOffset(version);
    uint32_t rooms = 0;
    // When the order does not fit, the fields set above remain in force and only the speed is
    // skipped.
    if (!chunk.U32(orderAt, &rooms) || !chunk.HasWords(orderAt + 4, rooms)) {
        GameData_Malformed(chunk.tag, "the room order (%u rooms) does not fit in the header", rooms);
        return;
    }
    if (Header_MajorVersion() > 1 && version > 13) {
        float speed = 0.0f;
        // With version 14 and 10 rooms the speed is at 128 + 4 + 40 + 40 = 212. A header that ends
        // earlier keeps the speed it had and is not reported.
        if (chunk.F32(orderAt + 4 + rooms * 4 + 40, &speed)) Header_SetGameSpeed(speed);
    }
}

int32_t Header_LastInstanceId() { return g_pass.lastInstanceId; }
int32_t Header_LastTileId() { return g_pass.lastTileId; }

// The new layout has three counts and then 20-byte records with kind and slot; the old one has
// bare 12-byte records from byte 0. Either way each record gives a name, an id is found for it,
// and the chain of its occurrences is patched.
void Code_VariablesLoad(const GameChunk& chunk) {
    if (Code_NewVariableLayout()) {
        int32_t globals = 0, instances = 0, locals = 0;
        if (!chunk.I32(0, &globals) || !chunk.I32(4, &instances) || !chunk.I32(8, &locals)) {
            GameData_Malformed(chunk.tag, "the chunk is too short for its three counts");
            return;
        }
        Console_StartUp().Output("got %d global variables\n", globals);
        Console_StartUp().Output("got %d instance variables\n", instances);
        Console_StartUp().Output("got %d local variables\n", locals);
        // The counts size the name tables: none can name more variables than the chunk has
        // records for.
        const int64_t records = (int64_t(chunk.size) - 12) / 20;
        for (int32_t count : {globals, instances, locals}) {
            if (count < 0 || count > records) {
                GameData_Malformed(chunk.tag, "the count %d does not fit in the chunk's %lld records", count,
                                   (long long)records);
                return;
            }
        }
        // Raised after the check against the records, so a chunk that has none still passes.
        if (instances == 0) instances = 2;
        Code_Variable_Init(globals, instances, locals);
        // The three reads above prove at least 12 bytes, so the subtraction cannot wrap. A
        // remainder shorter than a record is ignored.
        for (uint32_t at = 12; chunk.size - at >= 20; at += 20) {
            uint32_t nameRef = 0, count = 0, first = 0;
            int32_t kind = 0, index = 0;
            chunk.U32(at, &nameRef);
            chunk.I32(at + 4, &kind);
            chunk.I32(at + 8, &index);
            chunk.U32(at + 12, &count);
            chunk.U32(at + 16, &first);
            bool valid = true;
            const char* name = GameData_String(nameRef, &valid);
            if (!valid) {
                GameData_Malformed(chunk.tag, "a variable name points outside the file");
                return;
            }
            // A -6 in either field ends up as kind -6, and such records are exempt from the slot
            // limit that follows.
            if (index == -6) kind = -6;
            if (kind != -6 && index > kVariableSlotMost) {
                GameData_Malformed(chunk.tag, "variable %s: its slot %d is beyond the ids code can carry", name,
                                   index);
                return;
            }
            const int32_t id = Code_Variable_Bind(name, kind, index);
            if (id < 0) {
                if (!UnboundName("Error on load\nUnable to find variable %s\n", name)) return;
            }
            // The top four bits of each patched word belong to the instruction and are kept; the
            // id takes the lower 28, which is why large slots were refused above.
            if (!PatchOccurrences(chunk.tag, name, first, count, id, 0xF0000000u, 28)) return;
        }
        return;
    }
    for (uint32_t at = 0; chunk.size - at >= 12; at += 12) {
        uint32_t nameRef = 0, count = 0, first = 0;
        chunk.U32(at, &nameRef);
        chunk.U32(at + 4, &count);
        chunk.U32(at + 8, &first);
        bool valid = true;
        const char* name = GameData_String(nameRef, &valid);
        if (!valid) {
            GameData_Malformed(chunk.tag, "a variable name points outside the file");
            return;
        }
        // Old records carry neither kind nor slot, so the id comes from the name alone.
        const int32_t id = Code_Variable_FindBuiltinOrAdd(name);
        if (id < 0) {
            if (!UnboundName("Error on load\nUnable to find variable %s\n", name)) return;
        }
        if (!PatchOccurrences(chunk.tag, name, first, count, id, 0xF0000000u, 29)) return;
    }
}

void Code_FunctionsLoad(const GameChunk& chunk) {
    uint32_t count = chunk.size / 12;
    uint32_t at = 0;
    if (Code_NewVariableLayout()) {
        // The read comes first: once it succeeds the chunk has at least 4 bytes and the
        // subtraction is sound. The product is taken in 64 bits so that a huge count cannot wrap
        // into range.
        if (!chunk.U32(0, &count) || uint64_t(count) * 12 > chunk.size - 4) {
            GameData_Malformed(chunk.tag, "the count %u does not fit in the chunk", count);
            return;
        }
        at = 4;
    }
    for (uint32_t i = 0; i < count; ++i, at += 12) {
        uint32_t nameRef = 0, occurrences = 0, first = 0;
        chunk.U32(at, &nameRef);
        chunk.U32(at + 4, &occurrences);
        chunk.U32(at + 8, &first);
        bool valid = true;
        const char* name = GameData_String(nameRef, &valid);
        if (!valid) {
            GameData_Malformed(chunk.tag, "a function name points outside the file");
            return;
        }
        int32_t id = -1;
        if (!Code_Function_Find(name, &id)) {
            if (!UnboundName("Error on load\nUnable to find function %s\n", name)) return;
        }
        // A function id fills the whole word, so no bits are kept and the distance uses all 32.
        if (!PatchOccurrences(chunk.tag, name, first, occurrences, id, 0, 32)) return;
    }
    // The local names begin right after the last record: with 3 functions, at is 4 + 36 = 40. Any
    // early return above leaves them unread.
    if (Code_NewVariableLayout() &&
        !Code_Variable_LoadLocals(chunk.payload + at, chunk.size - at, GameData_Base(), GameData_Length()))
        GameData_Malformed(chunk.tag, "the local names run past the chunk");
}

// Rewrites old-layout bytecode in place to the new opcode numbers. It must run once per loaded
// copy, because converting twice maps opcodes again: 1 becomes 5, and 5 would become 9.
void Code_CodeChunkLoad(const GameChunk& chunk) {
    int32_t count = 0;
    uint32_t offsets = 0;
    if (!ReadTable(chunk, &count, &offsets)) return;
    if (Code_NewVariableLayout()) return;  // new-layout entries are read as they are
    uint8_t* data = GameData_Base();
    for (int32_t i = 0; i < count; ++i) {
        uint32_t entry = 0, length = 0;
        GameData_U32(offsets + uint32_t(i) * 4, &entry);
        // The bytecode length is the entry's second word and the code starts at byte 8. The range
        // is checked before the loop, which writes through raw pointers.
        if (!GameData_U32(entry + 4, &length) || !GameData_Range(entry + 8, length)) {
            GameData_Malformed(chunk.tag, "code entry %d lies outside the file", i);
            return;
        }
        uint32_t pos = 0;
        while (length - pos >= 4) {
            uint8_t* word = data + entry + 8 + pos;
            uint32_t value = Read_U32LE(word);
            const uint32_t top = value >> 24;
            const uint32_t old = top & 0x1F;
            uint32_t converted = (top & 0xE0) | kOldOpcodeMap[old];
            // Old opcodes 17 to 22 all become 21, so what told them apart moves to the
            // second-lowest byte as 1 to 6. For example 0x12550000, opcode 18, becomes 0x15550200.
            // This has to use the old number, before the top byte is replaced.
            if (old >= 17 && old <= 22) value = (value & 0xFFFF00FFu) | ((old - 16) << 8);
            value = (value & 0x00FFFFFFu) | (converted << 24);
            Write_U32LE(word, value);
            pos += 4;
            // Bit 0x40 announces operand bytes after the instruction, sized by its type in bits 16
            // to 19. They are skipped because they are data and would be damaged if converted as
            // opcodes.
            if (top & 0x40) pos += uint32_t(OperandSize((value >> 16) & 0xF));
            // An operand cut off by the end of the entry would make length - pos wrap in the loop
            // test.
            if (pos > length) break;
        }
    }
}

int32_t Code_ChunkEntryCount() { return g_pass.codeCount; }

bool Code_ChunkEntryOffset(int32_t index, uint32_t* offset) {
    *offset = 0;
    if (index < 0 || index >= g_pass.codeCount) return false;
    // The offset word is fetched from the data file on each call, so the data has to be in place
    // still. An index out of range leaves 0 in the output.
    return GameData_U32(g_pass.codeOffsets + uint32_t(index) * 4, offset);
}

int32_t Code_StringCount() { return g_pass.stringCount; }

bool Code_StringReference(int32_t index, uint32_t* reference) {
    *reference = 0;
    if (index < 0 || index >= g_pass.stringCount) return false;
    return GameData_U32(g_pass.stringOffsets + uint32_t(index) * 4, reference);
}

void Code_SetStorefrontSwitch(void (*enable)(bool enabled)) { g_storefrontSwitch = enable; }

namespace {
// The test is evaluated when it is called, so it reports the switch as it stands then, not at
// registration.
const bool kCodeSetStorefrontSwitchListed = Module_RegisterHook("Code_SetStorefrontSwitch",
    [] { return g_storefrontSwitch != nullptr; });
}  // namespace

// The storefront switch lies outside g_pass on purpose of this reset: it is installed once per
// process and has to serve the next game as well.
void Code_LoadReset() { g_pass = FirstPassState{}; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelCode, Code_LoadReset);
}  // namespace
