// What the runner does with each debugger packet: the command numbers, the fields each reads
// from the request and the reply it builds.
#include <malloc.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_LineInfo.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Code/Code_VMBuffer.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Debugger/Debugger_Internal.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Loop.h"
#include "Files/VM/VM_Debug.h"
#include "Files/VM/VM_Exec.h"

namespace {

// Breakpoint conditions live as long as their breakpoints.
std::map<const uint8_t*, std::vector<uint8_t>>& Conditions() {
    // A map leaves its elements in place when others come and go, so the condition bytes handed to
    // VM_BreakpointSet stay where they are until their own entry is erased.
    static std::map<const uint8_t*, std::vector<uint8_t>> conditions;
    return conditions;
}

// Writes the reply's head with 0 for the size, which is not known yet; FinishReply patches it at
// byte 4, just behind the magic, once the body is complete.
void StartReply(DebugWriter& w, uint32_t command) {
    w.U32(kDebugMagic);
    w.U32(0);
    w.U32(command);
}

void FinishReply(DebugWriter& w, tzSocket* client) {
    w.PatchU32(4, uint32_t(w.Size()));
    Debug_SendPacket(client, w.Data(), w.Size());
}

// ---- sub-commands

void CmdStatus(DebugWriter& w, DebugReader& r) {
    const uint32_t echo = r.U32();
    const int32_t control = r.S32();
    DebugLinkState& link = DebugLink();
    w.U32(Run_IsPaused() ? 1 : 0);
    w.U32(echo);
    // The average since the last status reply, cut to a whole number: a sum of 179.4 over 3
    // samples gives 59. Clearing both fields below starts the next period.
    w.S32(link.fpsCount > 0 ? int32_t(link.fpsSum / float(link.fpsCount)) : 0);
    link.fpsSum = 0.0f;
    link.fpsCount = 0;
    if (Game_IsNewFormat()) w.S32(Run_GetFps());
    w.U32(uint32_t(Debug_MemoryInUse()));
    w.U64(0);
    if (Game_IsNewFormat()) Debug_WriteEventTags(w);
    Debug_WriteLog(w);
    // Bit 0 of the control word turns profiling on and bit 1 lifts the frame limit, so 3 does
    // both. Turning the profiler off here does not lose the frames already counted: WriteToBuffer
    // looks at the frame count, not at the active flag.
    Profiler::SetActive((control & 1) != 0);
    Debug_SetFrameLimit((control & 2) == 0);
    Profiler::WriteToBuffer(w);
}

// The count is echoed before the items are known to be there. If the request ends early the loop
// stops, and ProcessCommandPacket then discards the whole reply, so a count without its items is
// not sent. The other list commands rely on this too.
void CmdInstances(DebugWriter& w, DebugReader& r) {
    const uint32_t n = r.U32();
    w.U32(n);
    for (uint32_t i = 0; i < n && !r.Overrun(); ++i) {
        const int32_t id = r.S32();
        w.U32(uint32_t(id));
        CInstance* instance = id >= 0 ? Instance_FindById(id) : nullptr;
        // An instance that is marked is answered like one that does not exist.
        if (instance && !instance->marked) {
            w.U32(1);
            Debug_WriteInstance(w, instance);
        } else {
            w.U32(0);
        }
    }
}

void CmdObjects(DebugWriter& w, DebugReader& r) {
    const uint32_t n = r.U32();
    w.U32(n);
    for (uint32_t i = 0; i < n && !r.Overrun(); ++i) {
        const uint64_t handle = r.U64();
        w.U64(handle);
        // The handle comes from the debugger and is not used as a pointer here; it has to be found
        // first.
        TZObjectBase* object = Debug_FindObject(handle);
        if (object) {
            w.U32(1);
            Debug_WriteObject(w, object, true);
        } else {
            w.U32(0);
        }
    }
}

// The word at offset + 4 of the program, when those four bytes lie inside it.
uint32_t* FixupWord(std::vector<uint8_t>& program, int64_t at) {
    // The position is 64-bit so that a large 32-bit offset plus 4 cannot wrap, and an offset below
    // 4 minus 4 shows up as negative. In a 12-byte program the last position accepted is 8.
    if (at < 0 || at + 4 > int64_t(program.size())) return nullptr;
    return reinterpret_cast<uint32_t*>(program.data() + at);
}

// The strings have to live as long as the run, because RunWatchCode gives the VM a pointer to this
// vector.
struct WatchProgram {
    std::vector<uint8_t> code;
    std::vector<std::string> strings;
};

// The program and the four fix-up lists of a watch record, applied.
WatchProgram ReadWatchProgram(DebugReader& r) {
    // The record holds the code, a list of variable names, a list of function names, the strings,
    // and the offsets of words to replace. A fix-up outside the code is skipped but its field is
    // still read, so that the fields after it stay in step.
    WatchProgram p;
    const uint32_t length = r.U32();
    const uint8_t* bytes = r.Take(length);
    if (bytes) p.code.assign(bytes, bytes + length);
    for (int list = 0; list < 2 && !r.Overrun(); ++list) {
        const uint32_t names = r.U32();
        for (uint32_t k = 0; k < names && !r.Overrun(); ++k) {
            const std::string name = r.String();
            // A name that is not found as a function keeps -1, which is then written into the code
            // as 0xFFFFFFFF.
            int32_t id = -1;
            if (list == 0)
                id = Code_Variable_FindAny(name.c_str());
            else if (!Code_Function_Find(name.c_str(), &id))
                id = -1;
            const uint32_t count = r.U32();
            for (uint32_t j = 0; j < count && !r.Overrun(); ++j) {
                const uint32_t offset = r.U32();
                // The offset names an instruction, and the word to patch is the one after it:
                // offset 8 patches bytes 12 to 15. The copies through memcpy allow for offsets
                // that are not aligned.
                uint32_t* word = FixupWord(p.code, int64_t(offset) + 4);
                if (!word) continue;
                uint32_t value = 0;
                memcpy(&value, word, 4);
                // A variable's word keeps its top four bits and takes the id in the lower 28:
                // 0xA0000000 with id 0x123 becomes 0xA0000123. A function's word is replaced
                // whole.
                value = list == 0 ? (value & 0xF0000000u) | (uint32_t(id) & 0x0FFFFFFFu) : uint32_t(id);
                memcpy(word, &value, 4);
            }
        }
    }
    const uint32_t strings = r.U32();
    for (uint32_t k = 0; k < strings && !r.Overrun(); ++k) p.strings.push_back(r.String());
    const uint32_t pushes = r.U32();
    for (uint32_t k = 0; k < pushes && !r.Overrun(); ++k) {
        const uint32_t offset = r.U32();
        // Here the offset points just behind the word to replace, so offset 8 overwrites bytes 4
        // to 7.
        uint32_t* word = FixupWord(p.code, int64_t(offset) - 4);
        if (!word) continue;
        const uint32_t push = 0xC0070000u;
        memcpy(word, &push, 4);
    }
    return p;
}

// Runs a watch program; errors end it quietly and give the text "Unable to evaluate".
bool RunWatchCode(WatchProgram& p, ScriptValue* result) {
    // Outside a paused run the watch runs on a scratch instance at (0, 0). It lives for this
    // watch only, so that it never outlives the objects it was made with.
    std::unique_ptr<CInstance> scratch(new CInstance(0.0f, 0.0f, 0, -1, false));
    // The caller has to pass a valid value, since its old content is released first.
    Value_Free(result);
    result->kind = VALUE_UNSET;
    const bool savedCatch = Script_CatchErrors();
    Script_SetCatchErrors(true);
    // Cleared before the run so that an older error is not taken for the watch's own, and again
    // afterwards so that the watch's error does not reach the game. The catch setting is put back
    // for the same reason.
    Script_ClearErrorPending();
    VMState* paused = Debug_PausedState();
    // The watch gets as many local slots as the paused code has, or none when no state is there.
    std::unique_ptr<VMBuffer> buffer(
        VMBuffer_Make(p.code.data(), int32_t(p.code.size()), paused ? VM_LocalCount(paused->locals) : 0, 0));
    const std::vector<std::string>* savedStrings = VM_DebugStrings();
    VM_SetDebugStrings(&p.strings);
    CInstance* self = paused ? paused->self : scratch.get();
    CInstance* other = paused ? paused->other : scratch.get();
    VM_ExecuteWatch(buffer.get(), paused, self, other, result);
    // The pointer to the watch's strings has to go before the caller destroys them.
    VM_SetDebugStrings(savedStrings);
    const bool failed = Script_ErrorPending();
    if (failed) {
        Value_Free(result);
        Value_MakeString(result, "Unable to evaluate");
    }
    Script_ClearErrorPending();
    Script_SetCatchErrors(savedCatch);
    return !failed;
}

void CmdWatches(DebugWriter& w, DebugReader& r) {
    const uint32_t n = r.U32();
    w.U32(n);
    for (uint32_t i = 0; i < n && !r.Overrun(); ++i) {
        const uint32_t id = r.U32();
        r.String();  // the watch's name: the debugger's own
        WatchProgram p = ReadWatchProgram(r);
        // Given a proper empty value because RunWatchCode frees it before use; when the record is
        // cut short the program is not run at all.
        ScriptValue value{{0}, 0, VALUE_UNSET};
        if (!r.Overrun()) RunWatchCode(p, &value);
        w.U32(id);
        Debug_WriteValue(w, &value);
        Value_Free(&value);
    }
}

void CmdState(DebugWriter& w, DebugReader& r) {
    const int32_t flags = r.S32();
    const bool paused = Run_IsPaused();
    w.U32(paused ? 1 : 0);
    // The first word tells the reader which of two layouts follows: a summary while running, or
    // memory figures and the full state while paused.
    if (!paused) {
        Debug_WriteStateSummary(w, flags);
        return;
    }
    w.U32(uint32_t(Debug_MemoryInUse()));
    w.U64(0);
    Debug_WritePausedState(w, flags);
}

void CmdArrays(DebugWriter& w, DebugReader& r) {
    const uint32_t n = r.U32();
    w.U32(n);
    for (uint32_t i = 0; i < n && !r.Overrun(); ++i) {
        const uint64_t handle = r.U64();
        int32_t first = r.S32();
        w.U64(handle);
        ScriptValue* holder = Debug_FindArrayHolder(handle);
        ValueArray* array = holder ? holder->arr : nullptr;
        const int32_t rows = array && array->rows ? array->rowCount : 0;
        int32_t sent = 0;
        // A negative first row asks for the whole array, which is sent only when it has at most 10
        // rows; otherwise only the row count goes out. From row 0 on, pages hold up to 10 rows:
        // first 25 of 32 sends 7, and first 40 sends none.
        if (first < 0) {
            first = 0;
            sent = rows <= 10 ? rows : 0;
        } else {
            sent = std::max(0, std::min(rows - first, 10));
        }
        w.U32(uint32_t(rows));
        w.U32(uint32_t(first));
        w.U32(uint32_t(sent));
        for (int32_t row = first; row < first + sent; ++row) {
            const ArrayRow& data = array->rows[row];
            w.U32(uint32_t(data.length));
            for (int32_t k = 0; k < data.length; ++k) Debug_WriteValue(w, &data.items[k]);
        }
    }
}

void CmdDsContainers(DebugWriter& w, DebugReader& r) {
    const uint32_t n = r.U32();
    w.U32(n);
    for (uint32_t i = 0; i < n && !r.Overrun(); ++i) {
        const uint32_t kind = r.U32();
        const int32_t id = r.S32();
        int32_t start = r.S32();
        w.U32(kind);
        w.U32(uint32_t(id));
        // A negative start is reported as 0, but Debug_WriteDsPage still receives it unchanged.
        w.U32(uint32_t(std::max(start, 0)));
        Debug_WriteDsPage(w, kind, id, start);
    }
}

void CmdBuffers(DebugWriter& w, DebugReader& r) {
    const int32_t n = r.S32();
    w.U32(uint32_t(n));
    for (int32_t i = 0; i < n && !r.Overrun(); ++i) {
        const int32_t id = r.S32();
        const uint32_t page = r.U32();
        w.U32(uint32_t(id));
        IBuffer* buffer = Buffer_Get(id);
        if (!buffer) {
            // Stands in the place of the size and ends the item: no further fields follow for a
            // missing buffer.
            w.U32(0xFFFFFFFFu);
            continue;
        }
        const int64_t size = buffer->size;
        int64_t offset = int64_t(page) * 1024;
        // A page past the end falls back to the last one. For 2500 bytes, page 9 starts at 9216,
        // so the offset becomes 2499 / 1024 * 1024 = 2048 and 452 bytes are sent. The minus 1
        // matters at exact multiples: 2048 bytes give offset 1024, not an empty page at 2048.
        if (offset >= size) offset = size > 0 ? ((size - 1) / 1024) * 1024 : 0;
        const int64_t length = std::clamp<int64_t>(size - offset, 0, 1024);
        w.U32(uint32_t(size));
        w.U32(uint32_t(buffer->type));
        w.U32(uint32_t(buffer->alignment));
        w.U32(uint32_t(buffer->position));
        w.U32(uint32_t(offset));
        w.U32(uint32_t(length));
        w.Bytes(buffer->data + offset, size_t(length));
    }
}

void CmdSetDsValue(DebugWriter& w, DebugReader& r) {
    const uint32_t kind = r.U32();
    const int32_t id = r.S32();
    const int32_t index = r.S32();
    const int32_t second = r.S32();
    const uint32_t valueKind = r.U32();
    ScriptValue value;
    if (valueKind == 1)
        Value_MakeString(&value, r.String().c_str());
    else
        Value_MakeReal(&value, r.F64());
    // The overrun test comes first, so a request that was cut short changes nothing.
    const bool ok = !r.Overrun() && Debug_SetDsValue(kind, id, index, second, &value);
    Value_Free(&value);
    w.U32(ok ? 1 : 0);
}

void CmdTextures(DebugWriter& w, DebugReader& r) {
    const int32_t n = r.S32();
    w.U32(uint32_t(n));
    for (int32_t i = 0; i < n && !r.Overrun(); ++i) {
        // Both fields are read although unused, because the next item or batched command starts
        // behind them.
        r.U32();
        r.U32();
        // Texture read-back is not offered to the debugger: every item answers the failure.
        w.S32(-1);
    }
}

// Writes only the body, so it serves single commands and the items of a batch alike. In a batch
// each handler has to read exactly its own fields, since the next sub-command starts where it
// stopped. Number 15 gets here only through a batch; alone it is answered by ProcessDebugPacket.
bool ReadCommand(uint32_t sub, DebugWriter& w, DebugReader& r) {
    switch (sub) {
        case 1: CmdStatus(w, r); return true;
        case 7: CmdInstances(w, r); return true;
        case 8: CmdObjects(w, r); return true;
        case 10: CmdWatches(w, r); return true;
        case 11: CmdState(w, r); return true;
        case 12: CmdArrays(w, r); return true;
        case 13: CmdDsContainers(w, r); return true;
        case 15: w.U32(uint32_t(Debug_MouseInstance())); return true;
        case 16: CmdBuffers(w, r); return true;
        case 17: CmdSetDsValue(w, r); return true;
        case 18: CmdTextures(w, r); return true;
        default:
            Console_Second().Output("Debug_ReadCommand: unknown command %d\n", int32_t(sub));
            return false;
    }
}

void ProcessCommandPacket(tzSocket* client, uint32_t command, const uint8_t* bytes, size_t length) {
    DebugReader r(bytes, length);
    r.Skip(16);
    DebugWriter w;
    StartReply(w, command);
    // A batch gives one reply: the count, then each sub-command's number followed by its body.
    if (command == 19) {
        const int32_t count = r.S32();
        w.U32(uint32_t(count));
        for (int32_t i = 0; i < count; ++i) {
            const int32_t sub = r.S32();
            // A batch cut short ends where the request ends.
            if (r.Overrun()) break;
            w.U32(uint32_t(sub));
            ReadCommand(uint32_t(sub), w, r);
        }
    } else {
        ReadCommand(command, w, r);
    }
    if (r.Overrun()) {
        // The request ended before its fields did: no reply, and the debugger is dropped.
        if (client) client->broken = true;
        return;
    }
    FinishReply(w, client);
}

// Records where the paused run stands, as line, code and frame depth, before letting it go on.
// Without a paused state or a VM debugger it stores line -1 and null code, the same values that
// pausing and resuming set.
void SetStep(uint32_t mode) {
    DebugLinkState& link = DebugLink();
    VMState* state = Debug_PausedState();
    IVMDebugger* debugger = VM_Debugger();
    if (state && debugger) {
        link.step.line = debugger->LineOf(state->code, state->instructionOffset);
        link.step.code = state->code;
        link.step.depth = state->frameDepth;
    } else {
        link.step.line = -1;
        link.step.code = nullptr;
        link.step.depth = 0;
    }
    Run_SetPaused(false);
    link.step.mode = int32_t(mode);
}

// The start of an instruction of a loaded program, or null.
uint8_t* InstructionAt(uint64_t address) {
    for (CCode* code = Code_ListHead(); code; code = code->next) {
        VMBuffer* b = code->bytecode;
        if (!b || !b->code) continue;
        const uint64_t start = uint64_t(reinterpret_cast<uintptr_t>(b->code));
        if (address < start || address >= start + uint64_t(b->length)) continue;
        const int64_t wanted = int64_t(address - start);
        // Instructions differ in length, so the walk has to begin at the program's start. With
        // lengths 4, 8 and 4 the starts are 0, 4 and 12; address 8 lies inside the second
        // instruction and gives null.
        for (int64_t at = 0; at < b->length;) {
            if (at == wanted) return b->code + at;
            uint32_t word = 0;
            memcpy(&word, b->code + at, 4);
            at += VM_InstructionLength(word);
        }
        return nullptr;
    }
    return nullptr;
}

// Each item holds an address, a set-or-clear flag and, in the new format only, a condition with
// its length. No reply is sent.
void SetBreakpoints(const uint8_t* bytes, size_t length) {
    DebugReader r(bytes, length);
    r.Skip(16);
    const uint32_t n = r.U32();
    for (uint32_t i = 0; i < n && !r.Overrun(); ++i) {
        const uint64_t address = r.U64();
        const uint32_t set = r.U32();
        std::vector<uint8_t> condition;
        if (Game_IsNewFormat()) {
            const uint32_t c = r.U32();
            const uint8_t* data = r.Take(c);
            if (data) condition.assign(data, data + c);
        }
        // Tested before acting, so a half-read item is dropped while the ones before it stay in
        // force.
        if (r.Overrun()) break;
        uint8_t* at = InstructionAt(address);
        if (!at) continue;
        if (set) {
            // A breakpoint already set keeps its old condition; to change it, the debugger has to
            // clear it first.
            if (VM_BreakpointFind(at)) continue;
            std::vector<uint8_t>& kept = Conditions()[at];
            kept = std::move(condition);
            VM_BreakpointSet(at, int32_t(kept.size()), kept.empty() ? nullptr : kept.data());
        } else {
            // The breakpoint goes before its condition, so none that is set ever lacks its bytes.
            VM_BreakpointClear(at);
            Conditions().erase(at);
        }
    }
}

}  // namespace

// Returns the VM's current state without asking whether the run is paused; callers here treat null
// as having no state to work on.
VMState* Debug_PausedState() { return VM_CurrentState(); }

uint64_t Debug_MemoryInUse() {
    const struct mallinfo2 info = mallinfo2();
    // The receive buffer and the log exist for the debugger and are taken off, so the figure is
    // closer to the game's own use. The difference can fall below 0, which would turn into a huge
    // unsigned number without the clamp.
    int64_t used = int64_t(info.uordblks);
    DebugLinkState& link = DebugLink();
    if (link.server) used -= int64_t(link.server->receive.size());
    used -= kDebugLogCapacity;
    return uint64_t(std::max<int64_t>(used, 0));
}

// Takes the same record as an item of CmdWatches, but without the leading id. The result has to be
// a valid value, as its old content is freed.
bool Debug_EvaluateWatchPacket(DebugReader& r, ScriptValue* result) {
    r.String();
    WatchProgram p = ReadWatchProgram(r);
    if (r.Overrun()) {
        Value_Free(result);
        Value_MakeString(result, "Unable to evaluate");
        return false;
    }
    return RunWatchCode(p, result);
}

void ProcessDebugPacket(tzSocket* client, const uint8_t* bytes, size_t length) {
    if (length < 16) {
        // A head without its command: the debugger broke the framing.
        if (client) client->broken = true;
        return;
    }
    uint32_t command = 0;
    // The command sits in the last word of the 16-byte request head; in replies it is the third
    // word.
    memcpy(&command, bytes + 12, 4);
    DebugLinkState& link = DebugLink();
    switch (command) {
        case 1: case 7: case 8: case 10: case 11: case 12: case 13: case 16: case 17: case 18: case 19:
            ProcessCommandPacket(client, command, bytes, length);
            return;
        case 2:
            Debug_SendGameStructure(client);
            return;
        case 3:
            // While suspended, BeginFrame zeroes its start time, which keeps the pause out of the
            // profile. Command 4 lifts this again; a step through command 6 does not.
            Profiler::Suspend(true);
            link.step.code = nullptr;
            Run_SetPaused(true);
            link.step.line = -1;
            return;
        case 4:
            Profiler::Suspend(false);
            Run_SetPaused(false);
            link.step.code = nullptr;
            link.step.line = -1;
            Window_BringToFront();
            return;
        case 6: {
            // A step without its mode is cut short: nothing to act on.
            if (length < 20) return;
            // The mode is the first field behind the head, bytes 16 to 19, hence the 20 bytes
            // asked for above.
            uint32_t mode = 0;
            memcpy(&mode, bytes + 16, 4);
            SetStep(mode);
            return;
        }
        case 9:
            SetBreakpoints(bytes, length);
            return;
        case 14:
            Command_GameRestart();
            return;
        case 15: {
            DebugWriter w;
            StartReply(w, 15);
            w.U32(uint32_t(Debug_MouseInstance()));
            FinishReply(w, client);
            return;
        }
        default:
            // An unknown command is only logged; unlike a packet that is too short, it does not
            // mark the client as broken.
            Console_Second().Output("ProcessDebugPacket called with unknown command %d\n", int32_t(command));
            return;
    }
}

void Debug_ClearBreakpoints() {
    VM_BreakpointClearAll();
    Conditions().clear();
}
