// The saved-game record of an instance and the in-memory copy of one instance into another.
#include <initializer_list>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Serialise.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Platform/Double.h"

namespace {

// Flags and enumerations go through here as well, so each of them takes a full 32-bit integer in
// the record.
void W6(IBuffer* b, int32_t n) { IBuffer_WriteNumber(b, eBuffer_S32, n); }
void W5(IBuffer* b, uint32_t n) { IBuffer_WriteNumber(b, eBuffer_U32, n); }
void W8(IBuffer* b, float f) { IBuffer_WriteNumber(b, eBuffer_F32, f); }

// The number comes back through a double, which holds every 32-bit integer exactly, so nothing is
// lost on the way.
int32_t R6(IBuffer* b) { return Double_ToInt32(IBuffer_ReadNumber(b, eBuffer_S32)); }
uint32_t R5(IBuffer* b) { return Double_ToUInt32(IBuffer_ReadNumber(b, eBuffer_U32)); }
float R8(IBuffer* b) { return float(IBuffer_ReadNumber(b, eBuffer_F32)); }
// Anything nonzero reads back as 1, so a loaded flag field holds just 0 or 1.
uint8_t RFlag(IBuffer* b) { return R6(b) != 0 ? 1 : 0; }

}  // namespace

// The order of the writes is the format: the fields carry no names or tags, and Deserialise reads
// them back by position. A field added, dropped or moved here has to change there in the same
// place.
void CInstance::Serialise(IBuffer* b) {
    W6(b, id);
    W6(b, deactivated);
    W6(b, object_index);
    W6(b, sprite_index);
    for (float f : {image_index, image_speed, image_xscale, image_yscale, image_angle, image_alpha}) W8(b, f);
    W5(b, image_blend);
    W6(b, mask_index);
    W8(b, depth);
    W6(b, precise);
    for (float f : {x, y, xstart, ystart, xprevious, yprevious, direction, speed, friction, gravity_direction, gravity,
                    hspeed, vspeed})
        W8(b, f);
    for (int32_t n : {bbox_left, bbox_right, bbox_top, bbox_bottom}) W6(b, n);
    W6(b, visible);
    W6(b, solid);
    W6(b, persistent);
    // No count precedes the alarms, so the length of the alarm array is itself part of the format.
    for (int32_t a : alarm) W6(b, a);
    W6(b, marked);
    W6(b, path_index);
    for (float f : {path_position, path_positionprevious, path_speed, path_scale, path_orientation}) W8(b, f);
    W6(b, path_endaction);
    W8(b, path_xstart);
    W8(b, path_ystart);
    W6(b, timeline_index);
    for (float f : {timeline_prevposition, timeline_position, timeline_speed}) W8(b, f);
    W6(b, timeline_running);
    W6(b, timeline_loop);
    W6(b, outside_room);
    W6(b, layer);
    // Nothing in the record says whether variables followed. Deserialise decides by its own
    // pointer, so the loading instance must have variables exactly when the saved one did.
    if (variables) variables->Serialise(b);
    // With no slots not even a zero is written; the reader mirrors this by testing its own
    // slot_count before it reads a count.
    if (slot_count != 0) {
        W6(b, slot_count);
        // Every slot is written; reading an untouched one makes its (unset) cell.
        for (int32_t i = 0; i < slot_count; ++i) Value_Serialise(GetSlot(i), b);
    }
}

bool CInstance::Deserialise(IBuffer* b, bool addToObjectLists) {
    id = R6(b);
    deactivated = RFlag(b);
    const int32_t objectIndex = R6(b);
    // A deactivated instance passes false whatever the caller asked for, which is why deactivated
    // is read first. The call also comes before the other fields are read, so the stored values
    // win over anything it sets in them.
    SetObject(objectIndex, addToObjectLists && !deactivated);
    sprite_index = R6(b);
    for (float* f : {&image_index, &image_speed, &image_xscale, &image_yscale, &image_angle, &image_alpha}) *f = R8(b);
    image_blend = R5(b);
    mask_index = R6(b);
    depth = R8(b);
    precise = RFlag(b);
    for (float* f : {&x, &y, &xstart, &ystart, &xprevious, &yprevious, &direction, &speed, &friction,
                     &gravity_direction, &gravity, &hspeed, &vspeed})
        *f = R8(b);
    // The record keeps the box as left, right, top, bottom, which is not the order CopyFrom
    // assigns it in.
    for (int32_t* n : {&bbox_left, &bbox_right, &bbox_top, &bbox_bottom}) *n = R6(b);
    visible = RFlag(b);
    solid = RFlag(b);
    persistent = RFlag(b);
    for (int32_t& a : alarm) a = R6(b);
    marked = RFlag(b);
    if (marked) Instance_NoteMarked();
    path_index = R6(b);
    for (float* f : {&path_position, &path_positionprevious, &path_speed, &path_scale, &path_orientation}) *f = R8(b);
    path_endaction = R6(b);
    path_xstart = R8(b);
    path_ystart = R8(b);
    timeline_index = R6(b);
    for (float* f : {&timeline_prevposition, &timeline_position, &timeline_speed}) *f = R8(b);
    timeline_running = RFlag(b);
    timeline_loop = RFlag(b);
    outside_room = RFlag(b);
    layer = R6(b);
    if (variables) variables->Deserialise(b);
    if (slot_count == 0) return true;

    bool ok = true;
    // A failed read of the count ends the load with false, but the fields above have already been
    // overwritten; nothing is rolled back.
    const int32_t n = IBuffer_ReadInt32(b, &ok);
    if (!ok) return false;
    // A different slot count is reported and the load goes on, with the loop running on the stored
    // count.
    if (n != Code_Variable_InstanceSlotCount())
        Console_Main().Output("WARNING! game_load variable mismatch - unpredictable results!\n");
    // Every stored value is read, in stored order, so the rest of the buffer stays in step.
    for (int32_t i = 0; i < n; ++i) {
        ScriptValue* cell = GetSlot(i);
        // The flags are taken before Value_Free and put back after it, so the new value is read
        // into a cell that keeps its flags but none of its old contents.
        const uint32_t flags = cell->flags;
        Value_Free(cell);
        cell->flags = flags;
        if (!Value_Deserialise(cell, b)) return false;
    }
    return true;
}

// Copying an instance onto itself has to stop at once: the steps below release this instance's
// skeleton and members before they read the source's.
void CInstance::CopyFrom(const CInstance* source, bool addToObjectLists) {
    if (!source || source == this) return;
    // This must run before object is overwritten, since the old pointer is the way to the lists
    // the instance is on. A pending_old_object takes precedence over object. Where the instance is
    // on no list, the removal does nothing.
    if (CObject* lists = pending_old_object ? pending_old_object : object) lists->RemoveInstance(this);
    carried_over = 0;

    // Both instances carry the same id from here on.
    id = source->id;
    Instance_ReleaseSkeleton(this);
    skeleton = Instance_CopySkeleton(source);
    sprite_index = source->sprite_index;
    image_index = source->image_index;
    image_speed = source->image_speed;
    image_xscale = source->image_xscale;
    image_yscale = source->image_yscale;
    image_angle = source->image_angle;
    image_alpha = source->image_alpha;
    image_blend = source->image_blend;
    mask_index = source->mask_index;
    depth = source->depth;
    precise = source->precise;
    x = source->x;
    y = source->y;
    xstart = source->xstart;
    ystart = source->ystart;
    xprevious = source->xprevious;
    yprevious = source->yprevious;
    direction = source->direction;
    speed = source->speed;
    friction = source->friction;
    gravity_direction = source->gravity_direction;
    gravity = source->gravity;
    hspeed = source->hspeed;
    vspeed = source->vspeed;
    // The dirty flag travels with the box, so a box marked out of date in the source is marked so
    // here too.
    bbox_dirty = source->bbox_dirty;
    // The position and box changed without the setters: the collision tree's entry follows.
    Collision_MarkDirty(this);
    bbox_left = source->bbox_left;
    bbox_top = source->bbox_top;
    bbox_right = source->bbox_right;
    bbox_bottom = source->bbox_bottom;
    visible = source->visible;
    solid = source->solid;
    persistent = source->persistent;
    object_index = source->object_index;
    object = source->object;
    // Joining needs the new object pointer, so it follows the assignment. Unlike in Deserialise, a
    // deactivated source does not prevent it; with addToObjectLists false the instance stays off
    // the lists it left above.
    if (object && addToObjectLists) object->AddInstance(this);
    for (int32_t i = 0; i < kInstanceAlarmCount; ++i) alarm[i] = source->alarm[i];
    if (variables) variables->CopyFrom(source->variables);
    if (source->members) {
        // The old members go first, so no key that the source lacks survives the copy.
        FreeMembers();
        // The walk starts from cursor -1; NextEntry advances it, fills in key and ends the loop by
        // returning null.
        int32_t cursor = -1, key;
        while (ScriptValue* from = source->members->NextEntry(&cursor, &key)) Value_CopyAssign(MemberCell(key), from);
    }
    marked = source->marked;
    if (marked) Instance_NoteMarked();
    deactivated = source->deactivated;
    path_index = source->path_index;
    path_position = source->path_position;
    path_positionprevious = source->path_positionprevious;
    path_speed = source->path_speed;
    path_scale = source->path_scale;
    path_orientation = source->path_orientation;
    path_endaction = source->path_endaction;
    timeline_index = source->timeline_index;
    timeline_prevposition = source->timeline_prevposition;
    timeline_position = source->timeline_position;
    timeline_speed = source->timeline_speed;
    timeline_running = source->timeline_running;
    timeline_loop = source->timeline_loop;
    // The two code fields are copied in memory only; the saved record has no place for them.
    creation_code = source->creation_code;
    precreation_code = source->precreation_code;
    outside_room = source->outside_room;
    layer = source->layer;
}
