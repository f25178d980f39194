// The game-structure reply: every code record with its bytecode, the objects with their events,
// scripts, the names of built-ins and variables, the string table, rooms with their creation
// codes and the timelines, in seven tagged sections.
#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_VMBuffer.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Debugger/Debugger_Internal.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/Timeline/Timeline_Main.h"

namespace {

// The operating system the runner reports (os_linux).
constexpr uint32_t kOsCode = 6;

// The section tags carry their letters from the highest byte down: 0x56 at the top of the first
// one is its V.
constexpr uint32_t kTagVersion = 0x5645525F;   // VER_
constexpr uint32_t kTagCode = 0x434F4445;      // CODE
constexpr uint32_t kTagObjects = 0x4F424A5F;   // OBJ_
constexpr uint32_t kTagScripts = 0x53435254;   // SCRT
constexpr uint32_t kTagNames = 0x46554E43;     // FUNC
constexpr uint32_t kTagRooms = 0x43434F44;     // CCOD
constexpr uint32_t kTagTimelines = 0x544D4C4E; // TMLN

// The bytecode's address in this process serves as its identity. Debug_WritePausedState sends the
// same address for the paused code and its calling frames, so the debugger can match them to the
// names sent here. It is 0 when there is no bytecode.
uint64_t Address(const CCode* code) {
    return code && code->bytecode && code->bytecode->code ? uint64_t(reinterpret_cast<uintptr_t>(code->bytecode->code))
                                                          : 0;
}

// Matches the record's own index field, not its place in the list, and walks the list for each
// lookup. An unknown index gives null.
const CCode* CodeByIndex(int32_t index) {
    for (const CCode* code = Code_ListHead(); code; code = code->next)
        if (code->index == index) return code;
    return nullptr;
}

// The count goes out before the walk, so it must agree with the number of records in the list. A
// record without bytecode still writes its index, name and an empty block to keep the entries in
// step.
void WriteCodes(DebugWriter& w) {
    w.U32(uint32_t(Code_ListCount()));
    for (const CCode* code = Code_ListHead(); code; code = code->next) {
        w.U32(uint32_t(code->index));
        w.String(code->name);
        const VMBuffer* b = code->bytecode;
        if (b && b->code && b->length > 0)
            w.BytesPadded(b->code, uint32_t(b->length));
        else
            w.BytesPadded(nullptr, 0);
    }
}

void WriteObject(CObject* object, void* context) {
    DebugWriter& w = *static_cast<DebugWriter*>(context);
    w.U32(uint32_t(object->index));
    // Packs three flags into one word: a solid and persistent object that is not visible gives 1 +
    // 4 = 5.
    w.U32((object->flags & kObjectFlagSolid ? 1u : 0u) | (object->flags & kObjectFlagVisible ? 2u : 0u) |
          (object->flags & kObjectFlagPersistent ? 4u : 0u));
    w.U32(uint32_t(object->spriteIndex));
    w.U32(uint32_t(object->maskIndex));
    w.U32(uint32_t(object->depth));
    w.U32(uint32_t(object->parentIndex));
    w.String(object->name);
    // The event type is not written, so its place in the sequence tells it. A type without events
    // must still write its count of 0.
    for (int32_t type = 0; type < kEventTypeCount; ++type) {
        const ObjectEventList& list = object->eventLists[type];
        // Holds the place of the count, which is known only after the gaps have been skipped.
        // Events at subtypes 0 and 3 give a count of 2, and each entry names its subtype.
        const size_t at = w.Size();
        w.U32(0);
        uint32_t count = 0;
        for (int32_t subtype = 0; subtype < list.count; ++subtype) {
            const CEvent* event = list.events ? list.events[subtype] : nullptr;
            if (!event || !event->IsPresent()) continue;
            w.U32(uint32_t(subtype));
            // An event without code stays in the list with index -1, address 0 and no name.
            w.U32(uint32_t(event->code ? event->code->index : -1));
            w.U64(Address(event->code));
            w.String(event->code ? event->code->name : nullptr);
            ++count;
        }
        w.PatchU32(at, count);
    }
}

// Carries the writer and the running count through the untyped context pointer of Object_ForEach.
struct ObjectCounter {
    DebugWriter* w;
    uint32_t count;
};

void WriteObjects(DebugWriter& w) {
    // The count comes from the objects really visited and is patched in after the walk.
    const size_t at = w.Size();
    w.U32(0);
    ObjectCounter counter{&w, 0};
    Object_ForEach(
        [](CObject* object, void* context) {
            auto* c = static_cast<ObjectCounter*>(context);
            WriteObject(object, c->w);
            ++c->count;
        },
        &counter);
    w.PatchU32(at, counter.count);
}

void WriteScripts(DebugWriter& w) {
    DebugCountedList list(w);
    for (int32_t i = 0; i < Script_Count(); ++i) {
        CScript* script = Script_Get(i);
        if (!script) continue;
        const CCode* code = script->GetCode();
        // A script without a resolved code record falls back on its stored index, which
        // CodeByIndex then looks up.
        const int32_t index = code ? code->index : script->codeIndex;
        w.U32(uint32_t(index));
        // The address follows only an index of 0 or more; after a negative one the name comes
        // next, so a reader has to test the index first.
        if (index >= 0) w.U64(Address(code ? code : CodeByIndex(index)));
        w.String(Script_GetName(i));
        list.Add();
    }
}

// Writes the name tables back to back, in an order the reader must share. Functions and built-in
// variables are numbered by position, while the other variables carry their numbers.
void WriteNames(DebugWriter& w) {
    const int32_t functions = Code_Function_Count();
    w.U32(uint32_t(functions));
    for (int32_t i = 0; i < functions; ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        int32_t argc = 0;
        Code_Function_Get(i, &name, &function, &argc, nullptr);
        w.String(name);
    }
    const int32_t variables = Variable_BuiltinCount();
    w.U32(uint32_t(variables));
    for (int32_t i = 0; i < variables; ++i) w.String(Variable_BuiltinName(i));
    const int32_t globals = Code_Variable_GlobalCount();
    w.U32(uint32_t(globals));
    for (int32_t j = 0; j < globals; ++j) {
        w.S32(j);
        w.String(Code_Variable_GlobalName(j));
    }
    const int32_t instances = Code_Variable_InstanceCount();
    w.U32(uint32_t(instances));
    for (int32_t j = 0; j < instances; ++j) {
        // The same offset that Debug_WriteInstance uses for an instance's own variables: slot 7 is
        // 100007 in both replies.
        w.S32(100000 + j);
        w.String(Code_Variable_InstanceName(j));
    }
    const size_t at = w.Size();
    w.U32(0);
    uint32_t tables = 0;
    for (int32_t t = 0; t < Code_Variable_LocalTableCount(); ++t) {
        const char* script = nullptr;
        int32_t count = 0;
        char** names = nullptr;
        // Tables that cannot be read are left out, so the count is patched in afterwards.
        if (!Code_Variable_LocalTable(t, &script, &count, &names)) continue;
        w.String(script);
        w.U32(uint32_t(count));
        for (int32_t k = 0; k < count; ++k) {
            // Locals start at 200000, as in the paused-state reply, so local 3 is 200003 and stays
            // apart from globals and instance variables.
            w.S32(200000 + k);
            w.String(names ? names[k] : nullptr);
        }
        ++tables;
    }
    w.PatchU32(at, tables);
    // The game data's strings.
    const int32_t strings = Code_StringCount();
    w.U64(uint64_t(reinterpret_cast<uintptr_t>(GameData_Base())));
    w.U32(uint32_t(strings));
    // Each string index gets an entry, with null for an unresolved or empty one; skipping it would
    // shift the numbers of the strings behind it.
    for (int32_t i = 0; i < strings; ++i) {
        uint32_t reference = 0;
        bool valid = false;
        const char* text = Code_StringReference(i, &reference) ? GameData_String(reference, &valid) : nullptr;
        w.String(valid && text && *text ? text : nullptr);
    }
}

void WriteRooms(DebugWriter& w) {
    const int32_t rooms = Room_Count();
    w.U32(uint32_t(rooms));
    // Rooms without a record are written too, since a room's position is its index.
    for (int32_t i = 0; i < rooms; ++i) {
        CRoom* room = Room_Get(i);
        w.String(room && room->record ? room->name : nullptr);
        if (room && room->creationCode) {
            w.U32(uint32_t(room->creationCode->index));
            w.U64(Address(room->creationCode));
        } else {
            // Without creation code the index is all ones and no address follows, unlike the
            // timeline entries below, which carry an address in either case.
            w.U32(0xFFFFFFFFu);
        }
        // Made before the check so that a room without a record still gets its empty list.
        DebugCountedList list(w);
        if (!room || !room->record) continue;
        for (int32_t k = 0; k < room->storedInstances.count; ++k) {
            const uint8_t* record = room->storedInstances.records[k];
            if (!record) continue;
            const RoomInstanceFields f = RoomInstance_Read(record);
            // Instances without creation code of their own are left out, as are those whose code
            // index matches no record.
            if (f.object < 0 || f.creationCode == -1) continue;
            const CCode* code = CodeByIndex(f.creationCode);
            if (!code) continue;
            w.U32(uint32_t(f.creationCode));
            w.U64(Address(code));
            // The debug-symbol file's instance names are not read: every name is missing.
            w.String(nullptr);
            w.U32(uint32_t(f.object));
            list.Add();
        }
    }
}

void WriteTimelines(DebugWriter& w) {
    const int32_t timelines = Timeline_Count();
    w.U32(uint32_t(timelines));
    for (int32_t i = 0; i < timelines; ++i) {
        w.String(timeline_get_name_or_undefined(i));
        const CTimeLine* t = timeline_get(i);
        const int32_t moments = t ? t->GetCount() : 0;
        w.U32(uint32_t(moments));
        for (int32_t m = 0; m < moments; ++m) {
            const uintptr_t entry = t->GetEvent(m);
            const CCode* code = nullptr;
            // The low bit tells the two kinds of entry apart. An odd value holds a script index
            // shifted left by one, so 13 means script 6. An even, non-zero value is a pointer to
            // an event, whose alignment keeps that bit clear.
            if (entry & 1) {
                CScript* script = Script_Get(int32_t(entry >> 1));
                code = script ? script->GetCode() : nullptr;
            } else if (entry) {
                code = reinterpret_cast<const CEvent*>(entry)->code;
            }
            w.U32(uint32_t(t->GetTime(m)));
            w.U32(uint32_t(code ? code->index : -1));
            w.U64(Address(code));
        }
    }
}

}  // namespace

void Debug_SendGameStructure(tzSocket* client) {
    DebugWriter w;
    w.U32(kDebugMagic);
    // Room for the packet size at byte offset 4, right after the 4-byte magic.
    w.U32(0);
    w.U32(2);
    w.U32(kTagVersion);
    w.U32(4);
    w.U32(kOsCode);
    w.U32(kTagCode);
    WriteCodes(w);
    w.U32(kTagObjects);
    WriteObjects(w);
    w.U32(kTagScripts);
    WriteScripts(w);
    w.U32(kTagNames);
    WriteNames(w);
    w.U32(kTagRooms);
    WriteRooms(w);
    w.U32(kTagTimelines);
    WriteTimelines(w);
    // The size covers the whole packet, header included, so it is set after the last section.
    w.PatchU32(4, uint32_t(w.Size()));
    Console_Second().Output("Debug_SendGameStructure: packet size %d\n", int32_t(w.Size()));
    Debug_SendPacket(client, w.Data(), w.Size());
}
