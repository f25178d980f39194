// How live game state is written into debugger replies: values, instances with their built-in
// and own variables, script objects, globals, the interpreter's stacks, data-structure
// containers, and the setters through which the debugger changes a container's value.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_Variable.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Debugger/Debugger_Internal.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Script/Script_Main.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/VM/VM_Exec.h"

namespace {

constexpr int32_t kPageItems = 50;
// The physics body's angles are in radians, while the reply carries degrees.
constexpr float kDegreesPerRadian = 180.0f / 3.1415927f;

// An address used as a name for an array or object. When one comes back from the debugger it is
// compared with the addresses of live things and not turned back into a pointer, so a stale handle
// is not followed.
uint64_t Handle(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }

bool IsSet(const ScriptValue& v) { return Value_Kind(&v) != VALUE_UNSET; }

// A built-in variable of the instance as its getter gives it; 0 when it has no value.
float BuiltinReal(CInstance* instance, const char* name) {
    const int32_t index = Variable_FindBuiltin(name);
    const BuiltinVariable* variable = index >= 0 ? Variable_GetBuiltin(index) : nullptr;
    if (!variable || !variable->getter) return 0.0f;
    // Starts unset so that a getter which stores nothing still leaves a value that can be tested
    // and freed.
    ScriptValue out{{0}, 0, VALUE_UNSET};
    if (!variable->getter(instance, kArrayNoIndex, &out)) return 0.0f;
    const uint32_t kind = Value_Kind(&out);
    float value = 0.0f;
    if (kind == VALUE_REAL || kind == VALUE_BOOL) value = float(out.real);
    else if (kind == VALUE_INT32) value = float(out.v32);
    else if (kind == VALUE_INT64) value = float(out.v64);
    // Freed after the number has been taken out, since a getter may return a value that owns
    // storage.
    Value_Free(&out);
    return value;
}

// The set game variables of an object's member cells, by slot.
void WriteMemberCells(DebugWriter& w, TZObjectBase* object, int32_t idBase) {
    // Made before the early return, so an object without member cells still writes an empty list.
    DebugCountedList list(w);
    if (!object || !object->members) return;
    std::vector<std::pair<int32_t, ScriptValue*>> cells;
    // A cursor of -1 starts the walk; NextEntry moves it on and returns null at the end.
    int32_t cursor = -1;
    int32_t key = 0;
    while (ScriptValue* cell = object->members->NextEntry(&cursor, &key))
        if (IsSet(*cell)) cells.push_back({key, cell});
    // The member table gives no slot order, so the cells are sorted first. With an idBase of
    // 100000, slots 5 and 2 go out as 100002 and 100005.
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [slot, cell] : cells) {
        w.S32(idBase + slot);
        Debug_WriteValue(w, cell);
        list.Add();
    }
}

void WriteSlotValues(DebugWriter& w, TZObjectBase* locals, bool flag, int32_t idBase) {
    DebugCountedList list(w);
    if (!flag) return;
    const ScriptValue* slots = VM_LocalValues(locals);
    for (int32_t k = 0; k < VM_LocalCount(locals); ++k) {
        // Unset slots are skipped, which is why each value carries its own number.
        if (!IsSet(slots[k])) continue;
        w.S32(idBase + int32_t(k));
        Debug_WriteValue(w, &slots[k]);
        list.Add();
    }
}

// Whichever way the globals are stored, and also when they were not asked for, exactly one list is
// written, so the fields behind it can still be found. Global numbers have no offset.
void WriteGlobals(DebugWriter& w, bool flag) {
    if (!flag) {
        DebugCountedList list(w);
        return;
    }
    TZObjectBase* globals = Code_GlobalObject();
    if (globals && globals->slots) {
        DebugCountedList list(w);
        for (int32_t k = 0; k < globals->slot_count; ++k) {
            if (!IsSet(globals->slots[k])) continue;
            w.S32(k);
            Debug_WriteValue(w, &globals->slots[k]);
            list.Add();
        }
        return;
    }
    WriteMemberCells(w, globals, 0);
}

// Six bare counts in an order of their own: stack comes before map here, while Debug_WriteDsPage
// numbers map 1 and stack 2. The tables can hold empty places, so a count bounds the ids and is
// not the number of live containers.
void WriteDsCounts(DebugWriter& w) {
    w.U32(uint32_t(DsList_Table().Count()));
    w.U32(uint32_t(DsStack_Table().Count()));
    w.U32(uint32_t(DsMap_Table().Count()));
    w.U32(uint32_t(DsQueue_Table().Count()));
    w.U32(uint32_t(DsPriority_Table().Count()));
    w.U32(uint32_t(DsGrid_Table().Count()));
}

void WriteInstanceList(DebugWriter& w, bool flag) {
    DebugCountedList list(w);
    // Without the flag or a current room the list is empty. Deactivated instances are not
    // included.
    CRoom* room = flag ? Room_GetCurrent() : nullptr;
    if (!room) return;
    for (CInstance* instance = room->active.first; instance; instance = instance->next) {
        w.U32(uint32_t(instance->id));
        w.U32(uint32_t(instance->object_index));
        list.Add();
    }
}

void WriteVMState(DebugWriter& w, VMState* state, bool flag) {
    if (!flag || !state) {
        // All ones means that no run is described, which differs from a run with 0 arguments.
        w.U32(0xFFFFFFFFu);
        return;
    }
    ScriptValue* arguments = nullptr;
    const int32_t argc = Script_GetArguments(&arguments);
    w.U32(uint32_t(argc));
    for (int32_t k = 0; k < argc; ++k) Debug_WriteValue(w, &arguments[k]);
    DebugCountedList list(w);
    int32_t written = 0;
    // Goes from the newest call outwards and stops after frameDepth frames or at the first one
    // without code.
    for (auto frame = state->frames.rbegin(); frame != state->frames.rend() && written < state->frameDepth; ++frame) {
        const VMCallFrame& f = **frame;
        if (!f.code) break;
        w.U64(Handle(f.code->code));
        w.U32(uint32_t(f.pc));
        // A frame without an instance writes id 0 for it.
        w.U32(uint32_t(f.self ? f.self->id : 0));
        w.U32(uint32_t(f.other ? f.other->id : 0));
        w.U32(uint32_t(f.callerArgumentCount));
        for (int32_t k = 0; k < f.callerArgumentCount && f.callerArguments; ++k)
            Debug_WriteValue(w, &f.callerArguments[k]);
        WriteSlotValues(w, f.locals, true, 200000);
        list.Add();
        ++written;
    }
}

void WriteSurfaces(DebugWriter& w, bool flag) {
    if (!flag) {
        // This 0 stands where the page count would be, so a reader treats "not asked for" and "no
        // texture pages" alike: nothing more follows.
        w.U32(0);
        return;
    }
    const int32_t pages = Texture_PageCount();
    w.S32(pages);
    if (pages <= 0) return;
    w.S32(Surface_GetApplicationId());
    DebugCountedList list(w);
    for (int32_t id : Surface_Ids()) {
        w.U32(uint32_t(id));
        list.Add();
    }
}

// u32 size and u32 count of items sent; start becomes 0 when below it.
int32_t WritePageRange(DebugWriter& w, int32_t size, int32_t* start) {
    int32_t count = 0;
    if (*start < 0) {
        *start = 0;
        // A negative start asks for the whole container, which is sent if it fits in one page:
        // size 30 sends 30 items, size 120 sends none, and the debugger learns the size and can
        // ask page by page.
        count = size <= kPageItems ? size : 0;
    } else {
        // With size 120, start 100 gives 20 items; start 130 gives -10, which is raised to 0.
        count = std::max(0, std::min(size - *start, kPageItems));
    }
    w.U32(uint32_t(size));
    w.U32(uint32_t(count));
    return count;
}

// A grid's or array's arrays, walked for a handle.
ScriptValue* FindInValue(ScriptValue* value, uint64_t handle, int depth);

ScriptValue* FindInValues(ScriptValue* values, size_t n, uint64_t handle, int depth) {
    for (size_t k = 0; k < n; ++k)
        if (ScriptValue* found = FindInValue(&values[k], handle, depth)) return found;
    return nullptr;
}

// Returns the value that holds the array, not the array itself. The handle is compared before
// descending, so an outer match wins over one inside it.
ScriptValue* FindInValue(ScriptValue* value, uint64_t handle, int depth) {
    // The depth limit ends the walk for an array that contains itself.
    if (Value_Kind(value) != VALUE_ARRAY || !value->arr || depth > 64) return nullptr;
    if (Handle(value->arr) == handle) return value;
    ValueArray* array = value->arr;
    // A negative row length is raised to 0 before it becomes unsigned; otherwise it would turn
    // into a huge count.
    for (int32_t r = 0; r < array->rowCount && array->rows; ++r)
        if (ScriptValue* found = FindInValues(array->rows[r].items, size_t(std::max(array->rows[r].length, 0)), handle,
                                              depth + 1))
            return found;
    return nullptr;
}

// Looks through both places where an object may keep variables, the slot array and the member
// table. Globals, instances and locals are searched through this.
ScriptValue* FindInObject(TZObjectBase* object, uint64_t handle) {
    if (!object) return nullptr;
    if (object->slots)
        if (ScriptValue* found = FindInValues(object->slots, size_t(object->slot_count), handle, 0)) return found;
    if (object->members) {
        int32_t cursor = -1, key = 0;
        while (ScriptValue* cell = object->members->NextEntry(&cursor, &key))
            if (ScriptValue* found = FindInValue(cell, handle, 0)) return found;
    }
    return nullptr;
}

}  // namespace

// Writes the kind word and then a payload whose form the reader derives from the kind. Arrays and
// objects go out as handles, not contents, which keeps the reply short and lets cyclic data end.
void Debug_WriteValue(DebugWriter& w, const ScriptValue* value) {
    w.U32(value->kind);
    // The full kind word is sent, but its top four bits are masked off for choosing the payload.
    switch (value->kind & 0x0FFFFFFF) {
        case VALUE_REAL:
        case VALUE_BOOL:
            w.F64(value->real);
            break;
        case VALUE_STRING:
            w.String(value->str ? Value_StringText(value) : nullptr);
            break;
        case VALUE_ARRAY:
        case VALUE_PTR:
        case VALUE_OBJECT:
            w.U64(Handle(value->ptr));
            break;
        case VALUE_INT32:
            w.S32(value->v32);
            break;
        case VALUE_INT64:
            w.U64(uint64_t(value->v64));
            break;
        // Other kinds, unset among them, consist of the kind word alone.
        default:
            break;
    }
}

// The fields have no tags, so their order and widths are the format. Parts that may be missing,
// such as the sprite and physics blocks, are filled with zeros to keep the later fields in place.
void Debug_WriteInstance(DebugWriter& w, CInstance* in) {
    w.U32(uint32_t(in->id));
    w.U32(uint32_t(in->object_index));
    for (float f : {in->x, in->y, in->direction, in->friction, in->gravity, in->gravity_direction, in->hspeed,
                    in->vspeed, in->speed, in->xprevious, in->yprevious})
        w.F32(f);
    w.U32(uint32_t(in->sprite_index));
    w.F32(in->image_alpha);
    w.F32(in->image_angle);
    w.U32(in->image_blend);
    w.F32(in->image_index);
    w.U32(uint32_t(in->GetImageNumber()));
    w.F32(in->image_speed);
    w.F32(in->image_xscale);
    w.F32(in->image_yscale);
    for (int32_t a = 0; a < kInstanceAlarmCount; ++a) w.U32(uint32_t(in->alarm[a]));
    w.U32(uint32_t(in->path_index));
    w.F32(in->path_position);
    w.F32(in->path_positionprevious);
    w.U32(uint32_t(in->path_endaction));
    for (float f : {in->path_scale, in->path_speed, in->path_orientation, in->xstart, in->ystart}) w.F32(f);
    w.U32(in->persistent ? 1 : 0);
    w.F32(in->depth);
    w.U32(in->visible ? 1 : 0);
    w.S32(in->mask_index);
    w.U32(in->solid ? 1 : 0);
    // Brings the box up to date before it is read, since position or scale may have changed since
    // it was last computed.
    in->UpdateBoundingBox();
    w.S32(in->bbox_top);
    w.S32(in->bbox_bottom);
    w.S32(in->bbox_left);
    w.S32(in->bbox_right);
    CSprite* sprite = in->sprite_index >= 0 ? sprite_get(in->sprite_index) : nullptr;
    if (sprite) {
        // Size and origin are scaled as the instance is drawn, and a negative scale keeps its
        // sign: width 32 at scale -2 gives -64.
        w.F32(float(sprite->width) * in->image_xscale);
        w.F32(float(sprite->height) * in->image_yscale);
        w.F32(float(sprite->xorigin) * in->image_xscale);
        w.F32(float(sprite->yorigin) * in->image_yscale);
    } else {
        for (int k = 0; k < 4; ++k) w.F32(0.0f);
    }
    if (const CPhysicsObject* body = Physics_ObjectOf(in)) {
        w.U32(body->IsEnabled() ? 1 : 0);
        w.U32(body->IsFixedRotation() ? 1 : 0);
        w.F32(body->AngularVelocity() * kDegreesPerRadian);
        // These go through the built-in variables' getters, so the debugger sees the numbers a
        // script would read.
        for (const char* name : {"phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x", "phy_speed_y",
                                 "phy_position_x", "phy_position_y"})
            w.F32(BuiltinReal(in, name));
        w.F32(body->Angle() * kDegreesPerRadian);
        w.U32(body->IsBullet() ? 1 : 0);
        w.F32(BuiltinReal(in, "phy_com_x"));
        w.F32(BuiltinReal(in, "phy_com_y"));
        w.U32(body->IsDynamic() ? 1 : 0);
        w.U32(body->IsKinematic() ? 1 : 0);
        const PhysicsVec centre = body->LocalCentre();
        // Adds the mass times the squared distance of the local centre from the origin: mass 2
        // with centre (3, 4) adds 2 * 25 = 50.
        w.F32(body->Inertia() + body->Mass() * (centre.x * centre.x + centre.y * centre.y));
        w.F32(body->Mass());
        // Sent the other way round: 1 means the body is asleep.
        w.U32(body->IsAwake() ? 0 : 1);
    } else {
        // Stands for the 18 four-byte fields written above; a field added there needs one more
        // zero here.
        for (int k = 0; k < 18; ++k) w.U32(0);
    }
    w.U32(uint32_t(in->timeline_index));
    w.U32(in->timeline_running ? 1 : 0);
    w.F32(in->timeline_speed);
    w.F32(in->timeline_position);
    w.U32(in->timeline_loop ? 1 : 0);
    // The instance's own variables, numbered from 100000 as in the game-structure reply.
    WriteMemberCells(w, in, 100000);
}

// Unlike the instance and global lists, this one sends names instead of numbers. Slots come first
// and then the member cells in table order, unsorted.
void Debug_WriteObject(DebugWriter& w, TZObjectBase* object, bool flag) {
    DebugCountedList list(w);
    if (!flag || !object) return;
    if (object->slots) {
        for (int32_t k = 0; k < object->slot_count; ++k) {
            if (!IsSet(object->slots[k])) continue;
            w.String(Code_Variable_InstanceName(k));
            Debug_WriteValue(w, &object->slots[k]);
            list.Add();
        }
    }
    if (object->members) {
        int32_t cursor = -1, key = 0;
        while (ScriptValue* cell = object->members->NextEntry(&cursor, &key)) {
            if (!IsSet(*cell)) continue;
            w.String(Code_Variable_InstanceName(key));
            Debug_WriteValue(w, cell);
            list.Add();
        }
    }
}

// Flag 8 asks for the globals and flag 1 for the instance list. A part that was not asked for is
// still written as an empty list, and the container counts are sent in any case.
void Debug_WriteStateSummary(DebugWriter& w, int32_t flags) {
    WriteGlobals(w, (flags & 8) != 0);
    WriteDsCounts(w);
    WriteInstanceList(w, (flags & 1) != 0);
}

// Describes the paused run, then the game around it. The flags choose the contents: 16 locals, 32
// the self instance, 64 the call stack, 8 globals, 1 instances and 4 surfaces.
void Debug_WritePausedState(DebugWriter& w, int32_t flags) {
    VMState* state = Debug_PausedState();
    if (state) {
        w.U64(Handle(state->code ? state->code->code : nullptr));
        w.U32(uint32_t(state->instructionOffset));
        w.U32(uint32_t(state->self ? state->self->id : 0));
        w.U32(uint32_t(state->other ? state->other->id : 0));
        WriteSlotValues(w, state->locals, (flags & 16) != 0, 200000);
        if ((flags & 32) && state->self) {
            // 1 announces that an instance follows, 0 that none does, either because it was not
            // asked for or because the run has no self.
            w.U32(1);
            Debug_WriteInstance(w, state->self);
        } else {
            w.U32(0);
        }
        WriteVMState(w, state, (flags & 64) != 0);
    } else {
        // All ones in place of the code address means no paused run; the fields of the run are
        // then left out and the globals come next.
        w.U64(~uint64_t(0));
    }
    WriteGlobals(w, (flags & 8) != 0);
    Debug_WriteLog(w);
    WriteDsCounts(w);
    WriteInstanceList(w, (flags & 1) != 0);
    // The render state is the graphics layer's own: the debugger is told there is none.
    w.U32(0);
    WriteSurfaces(w, (flags & 4) != 0);
    DebugLinkState& link = DebugLink();
    w.String(link.hasPendingError ? link.pendingError.c_str() : "");
    // An error is handed over once: after this reply the next one carries an empty text until a
    // new error is set.
    link.hasPendingError = false;
    link.pendingError.clear();
}

// A case that finds its container writes the page and returns. One that does not breaks out to the
// all-ones mark at the end. An unknown kind writes nothing.
void Debug_WriteDsPage(DebugWriter& w, uint32_t kind, int32_t id, int32_t start) {
    switch (kind) {
        case 0: {
            CDS_List* list = DsList_Table().Get(id);
            if (!list) break;
            const int32_t count = WritePageRange(w, list->Size(), &start);
            for (int32_t k = start; k < start + count; ++k) Debug_WriteValue(w, list->Item(k));
            return;
        }
        case 1: {
            CDS_Map* map = DsMap_Table().Get(id);
            if (!map) break;
            DsLock lock;
            const int32_t size = map->Size();
            const int32_t count = WritePageRange(w, size, &start);
            int32_t index = 0, written = 0;
            map->ForEach([&](const CDS_Map::Element& e) {
                // A map has no positions, so elements are counted as the walk meets them. For
                // start 50 the first 50 are passed over, and once the page is full the rest are
                // visited without being written.
                if (index++ < start || written >= count) return;
                Debug_WriteValue(w, &e.key);
                Debug_WriteValue(w, &e.value);
                ++written;
            });
            for (; written < count; ++written)
                Console_Second().Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", size, start, count);
            return;
        }
        case 2: {
            CDS_Stack* stack = DsStack_Table().Get(id);
            if (!stack) break;
            const int32_t size = stack->Count();
            const int32_t count = WritePageRange(w, size, &start);
            // Item 0 is the top of the stack: with 3 entries, k = 0 reads slot 2.
            for (int32_t k = start; k < start + count; ++k) Debug_WriteValue(w, &stack->Slots()[size - 1 - k]);
            return;
        }
        case 3: {
            CDS_Queue* queue = DsQueue_Table().Get(id);
            if (!queue) break;
            const int32_t count = WritePageRange(w, queue->Size(), &start);
            // Live entries begin at the head: with the head at 4, item 0 is slot 4.
            for (int32_t k = start; k < start + count; ++k) Debug_WriteValue(w, &queue->Slots()[queue->Head() + k]);
            return;
        }
        case 4: {
            CDS_Priority* priority = DsPriority_Table().Get(id);
            if (!priority) break;
            const int32_t count = WritePageRange(w, priority->Count(), &start);
            for (int32_t k = start; k < start + count; ++k) {
                Debug_WriteValue(w, &priority->Values()[k]);
                // The priority follows its value as a bare double, without a kind word.
                w.F64(priority->Priorities()[k].real);
            }
            return;
        }
        case 5: {
            CDS_Grid* grid = DsGrid_Table().Get(id);
            if (!grid) break;
            const int32_t width = grid->Width(), height = grid->Height();
            // Grids are paged by column. A negative start sends the whole grid if it has at most
            // 400 cells: 20 by 20 goes out, 21 by 20 sends the dimensions and 0 columns. Otherwise
            // start names the one column to send, and one past the width sends none. The product
            // is taken in 64 bits so that large dimensions do not overflow.
            int32_t first = 0, columns = 0;
            if (start < 0)
                columns = int64_t(width) * height <= 400 ? width : 0;
            else if (start < width) {
                first = start;
                columns = 1;
            }
            w.U32(uint32_t(width));
            w.U32(uint32_t(height));
            w.U32(uint32_t(columns));
            for (int32_t x = first; x < first + columns; ++x)
                for (int32_t y = 0; y < height; ++y) Debug_WriteValue(w, grid->Cell(x, y));
            return;
        }
        default:
            return;
    }
    w.U32(0xFFFFFFFFu);
}

// The index counts in the same way as Debug_WriteDsPage, so an item seen in a page can be changed
// by its position there, as long as the container has not changed in between. The second index
// matters for grids alone. False means that nothing was stored.
bool Debug_SetDsValue(uint32_t kind, int32_t id, int32_t index, int32_t second, const ScriptValue* value) {
    ScriptValue* slot = nullptr;
    switch (kind) {
        case 0: {
            CDS_List* list = DsList_Table().Get(id);
            if (list) slot = list->Item(index);
            break;
        }
        case 1: {
            CDS_Map* map = DsMap_Table().Get(id);
            if (!map) return false;
            DsLock lock;
            if (index < 0 || index >= map->Size()) return false;
            int32_t at = 0;
            map->ForEach([&](const CDS_Map::Element& e) {
                // The walk hands out constant elements, so the cast is what allows the value to be
                // replaced in place. The key stays as it is, because the element's place in the
                // map depends on it.
                if (at++ == index) slot = const_cast<ScriptValue*>(&e.value);
            });
            if (slot) Ds_Store(slot, value);
            return slot != nullptr;
        }
        case 2: {
            CDS_Stack* stack = DsStack_Table().Get(id);
            // Counted from the top, as in the page: with 3 entries, index 0 is slot 2.
            if (stack && index >= 0 && index < stack->Count()) slot = &stack->Slots()[stack->Count() - 1 - index];
            break;
        }
        case 3: {
            CDS_Queue* queue = DsQueue_Table().Get(id);
            if (queue && index >= 0 && index < queue->Size()) slot = &queue->Slots()[queue->Head() + index];
            break;
        }
        case 4: {
            CDS_Priority* priority = DsPriority_Table().Get(id);
            // Replaces the value and leaves its priority unchanged.
            if (priority && index >= 0 && index < priority->Count()) slot = &priority->Values()[index];
            break;
        }
        case 5: {
            CDS_Grid* grid = DsGrid_Table().Get(id);
            // The index is the column and second is the row. The grid stores the value itself, so
            // this case does not reach the common store below.
            if (!grid || !grid->Inside(index, second)) return false;
            grid->SetCell(index, second, value);
            return true;
        }
        default:
            return false;
    }
    if (!slot) return false;
    Ds_Store(slot, value);
    return true;
}

// Searches what is alive now: globals, the room's instances, the locals of the interpreter's runs,
// then lists, grids and map values. If several variables share the array, the first holder found
// is returned.
ScriptValue* Debug_FindArrayHolder(uint64_t handle) {
    if (handle == 0) return nullptr;
    if (ScriptValue* found = FindInObject(Code_GlobalObject(), handle)) return found;
    if (CRoom* room = Room_GetCurrent()) {
        // Deactivated instances are searched too, since their variables can still hold the array.
        for (CInstanceList* list : {&room->active, &room->deactivated})
            for (CInstance* instance = list->first; instance; instance = instance->next)
                if (ScriptValue* found = FindInObject(instance, handle)) return found;
    }
    // Runs can be nested, so the walk follows the outer links and looks at the locals of each run
    // and of its calling frames.
    for (VMState* state = VM_CurrentState(); state; state = state->outer) {
        if (ScriptValue* found = FindInObject(state->locals, handle)) return found;
        for (auto& frame : state->frames)
            if (ScriptValue* found = FindInObject(frame->locals, handle)) return found;
    }
    // Walks a copy of the table's pointers; empty places in the table are null and are skipped.
    for (CDS_List* list : std::vector<CDS_List*>(DsList_Table().Items(), DsList_Table().Items() + DsList_Table().Count()))
        if (list)
            if (ScriptValue* found = FindInValues(list->Slots(), size_t(list->Size()), handle, 0)) return found;
    for (CDS_Grid* grid : std::vector<CDS_Grid*>(DsGrid_Table().Items(), DsGrid_Table().Items() + DsGrid_Table().Count()))
        if (grid)
            if (ScriptValue* found = FindInValues(grid->Cells(), size_t(grid->CellCount()), handle, 0)) return found;
    for (CDS_Map* map : std::vector<CDS_Map*>(DsMap_Table().Items(), DsMap_Table().Items() + DsMap_Table().Count())) {
        if (!map) continue;
        ScriptValue* result = nullptr;
        map->ForEach([&](const CDS_Map::Element& e) {
            // ForEach goes on after a hit, so the test on result keeps the first one and saves
            // further searching.
            if (!result) result = FindInValue(const_cast<ScriptValue*>(&e.value), handle, 0);
        });
        if (result) return result;
    }
    return nullptr;
}

// The handle is compared with registered objects, so one whose object has gone matches nothing
// unless another now lives at that address. The global object gets its own check after the
// registry.
TZObjectBase* Debug_FindObject(uint64_t handle) {
    if (handle == 0) return nullptr;
    for (int32_t i = 0; i < ObjectRegistry_Capacity(); ++i) {
        TZObjectBase* object = ObjectRegistry_Get(i);
        if (object && Handle(object) == handle) return object;
    }
    if (Handle(Code_GlobalObject()) == handle) return Code_GlobalObject();
    return nullptr;
}
