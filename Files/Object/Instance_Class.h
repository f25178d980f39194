// Instances of game objects: a script object with the fixed fields behind the built-in instance
// variables, the room's depth-ordered instance list, the instance-id map, the id counter and the
// deferred lists (pending changes of object and of activation) that the frame step flushes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Files/Code/Code_Object.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_RTree.h"

class CObject;
class CCode;
class IBuffer;
class CInstance;
struct EventLookup;

// The collision tree's mark: the instance's entry must be refreshed (Files/Run/Run_Collision).
void Collision_MarkDirty(CInstance* instance);
// Collision_MarkDirty from a caller that knows the game keeps instances in the tree.
void Collision_MarkDirtyInTree(CInstance* instance);

// Frees an instance's physics body when the instance goes (installed by the physics subsystem).
void Instance_SetPhysicsRelease(void (*release)(CInstance* instance));

// Frees and copies an instance's posed skeleton (installed by the sprite subsystem).
void Instance_SetSkeletonHooks(void (*release)(CInstance* instance), void* (*copy)(const CInstance* source));
void Instance_ReleaseSkeleton(CInstance* instance);
void* Instance_CopySkeleton(const CInstance* source);

// An intrusive list node: self-linked with a null owner while on no list; owner is the head of
// the list it is on.
struct InstanceLink {
    InstanceLink* next;
    InstanceLink* previous;
    void* owner;

    void Reset() {
        next = previous = this;
        owner = nullptr;
    }
    bool OnList() const { return owner != nullptr; }
};

constexpr int32_t kInstanceAlarmCount = 12;

class CInstance : public TZObjectBase {
public:
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToObjectLists);
    ~CInstance() override;

    // Leaves the old object's lists, takes the new object's fields and (with add) joins its lists.
    void SetObject(int32_t objectIndex, bool addToObjectLists);
    void SetSpriteIndex(int32_t index);
    int32_t GetImageNumber() const;
    int32_t GetAlarm(int32_t n) const;
    void SetAlarm(int32_t n, int32_t value);
    // The bounding box must be computed again before use, and the collision tree's entry with it.
    void MarkBoxDirty() {
        bbox_dirty = 1;
        Collision_MarkDirty(this);
    }
    // Neither marked for destruction nor deactivated.
    bool IsActive() const { return !marked && !deactivated; }
    // Asks the processor to fetch the fields that every frame's passes use, ahead of a visit.
    void FetchHotFields() const {
        __builtin_prefetch(&marked, 1);
        __builtin_prefetch(&path_positionprevious, 1);
    }

    // Motion: every setter keeps (direction, speed) and (hspeed, vspeed) in step and marks the
    // box dirty only when the value changes.
    void SetPosition(float newX, float newY) { SetPositionInPass(newX, newY, Collision_TreeEnabled()); }
    // SetPosition for a pass over many instances that knows whether the collision tree is on
    // (without it, nothing is marked for the tree).
    void SetPositionInPass(float newX, float newY, bool collisionTree) {
        if (newX == x && newY == y) return;
        x = newX;
        y = newY;
        bbox_dirty = 1;
        if (collisionTree) Collision_MarkDirtyInTree(this);
    }
    void SetXScale(float value);
    void SetYScale(float value);
    void SetImageAngle(float value);
    void SetMaskIndex(int32_t value);
    void SetDirection(float degrees);
    void SetSpeed(float value);
    void SetHSpeed(float value);
    void SetVSpeed(float value);
    void AddMotion(float degrees, float amount);
    void SetPathPosition(float value);
    void SetPathPositionPrevious(float value);
    void SetPathSpeed(float value);
    void ComputeHVSpeed();
    void ComputeDirectionSpeed();
    void ApplyFrictionGravity();
    void StartPath(int32_t path, float pathSpeed, float scale, float orientation, bool keepPosition,
                   int32_t endAction);
    // Once a frame from the motion phase; true when the end was reached while moving.
    bool FollowPath();
    // Recomputes bbox_* from the sprite or mask and the transform; with updateTree the
    // collision tree's entry follows.
    void ComputeBoundingBox(bool updateTree);
    // The box, computed first when it is dirty (with the tree following).
    void UpdateBoundingBox() {
        if (bbox_dirty) ComputeBoundingBox(true);
    }
    // The sprite whose mask the instance collides with: mask_index when set, else sprite_index.
    int32_t CollisionSpriteIndex() const { return mask_index >= 0 ? mask_index : sprite_index; }

    // The collision tests: the bounding box first, then, when precision is asked for and the
    // collision sprite is precise, its mask. A marked instance never collides.
    bool CollisionPoint(float px, float py, bool precise);
    bool CollisionRectangle(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionEllipse(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionLine(float x1, float y1, float x2, float y2, bool precise);
    // Does other meet this instance? False for itself.
    bool CollisionInstance(CInstance* other, bool precise);

    // Once a frame: image_index moves on by image_speed and wraps at the frame count, raising the
    // animation-end event when it wraps. A pass over many instances shares one animationEnd
    // lookup (of kEventOther, 7), so that objects without the event are asked once, not per
    // instance.
    void AdvanceImage(EventLookup* animationEnd = nullptr);

    // The saved-game record of the instance.
    void Serialise(IBuffer* buffer);
    // False when the buffer ran out in the variable values.
    bool Deserialise(IBuffer* buffer, bool addToObjectLists);
    // Copies another instance's state (instance_copy, carried persistent instances, room copies).
    void CopyFrom(const CInstance* source, bool addToObjectLists);

    // A change of object: the instance answers to the new object at once, and moves between the
    // object lists when the frame step flushes the pending changes.
    void QueueObjectChange(int32_t objectIndex);
    void ApplyObjectChange();
    // The room moves the instance between its lists when the activation changes are applied.
    void SetDeactivated(bool flag);

    // What the passes over every instance in every frame read and write (update, motion,
    // boundaries) comes first and together, so that each pass touches as few cache lines of each
    // instance as it can: 80 bytes from a 16-byte boundary (instances are 16-byte aligned) lie in
    // two lines, the two that FetchHotFields asks for.
    alignas(16) uint8_t marked = 0;
    uint8_t deactivated = 0;
    uint8_t bbox_dirty = 0;
    uint8_t outside_room = 0;
    uint8_t timeline_running = 0;
    uint8_t precise = 0;
    uint64_t creation_stamp = 0;
    int32_t object_index = 0;
    int32_t sprite_index = 0;  // the object's, once it has one
    // Every move of an instance in a game with the collision tree puts it first on the dirty list
    // (and the collision candidates, below): its entry's number there, -1 while on none.
    int32_t dirty_slot = -1;
    int32_t path_index = -1;
    float x = 0.0f;
    float y = 0.0f;
    float xprevious = 0.0f;
    float yprevious = 0.0f;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    float friction = 0.0f;
    float gravity = 0.0f;
    float image_index = 0.0f;
    float image_speed = 1.0f;
    float path_position = 0.0f;
    float path_positionprevious = 0.0f;
    CInstance* next = nullptr;
    CInstance* previous = nullptr;
    int32_t bbox_left = 0;
    int32_t bbox_top = 0;
    int32_t bbox_right = 0;
    int32_t bbox_bottom = 0;
    int32_t candidate_slot = -1;
    int32_t mask_index = 0;  // the object's, once it has one

    uint8_t visible = 0;
    uint8_t solid = 0;
    uint8_t persistent = 0;
    uint8_t destroy_started = 0;
    uint8_t carried_over = 0;
    uint8_t created = 0;
    uint8_t timeline_loop = 0;
    int32_t id = 0;
    CObject* object = nullptr;
    void* physics_body = nullptr;
    void* skeleton = nullptr;
    float image_xscale = 1.0f;
    float image_yscale = 1.0f;
    float image_angle = 0.0f;
    float image_alpha = 1.0f;
    uint32_t image_blend = 0xFFFFFF;
    float xstart = 0.0f;
    float ystart = 0.0f;
    float direction = 0.0f;
    float speed = 0.0f;
    float gravity_direction = 270.0f;
    int32_t alarm[kInstanceAlarmCount];
    float path_speed = 0.0f;
    float path_scale = 1.0f;
    float path_orientation = 0.0f;
    int32_t path_endaction = 0;
    float path_xstart = 0.0f;  // where the path started
    float path_ystart = 0.0f;
    int32_t timeline_index = -1;
    float timeline_prevposition = 0.0f;  // position at the start of the last timeline step
    float timeline_position = 0.0f;
    float timeline_speed = 1.0f;
    CCode* creation_code = nullptr;
    CCode* precreation_code = nullptr;
    CObject* pending_old_object = nullptr;
    uint32_t mouse_state = 2;
    int32_t layer = -1;
    uint8_t on_layer = 0;
    float depth = 0.0f;
    float list_depth = 0.0f;
    int32_t collision_pass = -1;
    uint8_t collision_entry = 0;  // the collision tree may hold an entry (cleared when it is taken out)
    RTreeLeafSlot collision_leaf;  // the collision tree's leaf holding the entry, for a removal without a search
    InstanceLink gathering_link;
};

// A room's instances in ascending order of list_depth, threaded through next and previous.
struct CInstanceList {
    CInstance* first = nullptr;
    CInstance* last = nullptr;
    int32_t count = 0;

    // Moves on with every change to the order of any list: a copy of a list's order taken at one
    // value of it is still the list's order while the value stays.
    static inline uint64_t changes = 0;
    // Neighbours out of order (the first's list_depth not at most the second's, or either NaN):
    // none, and the list ascends, so an insertion next to its place is found without a walk.
    int32_t descents = 0;
    // The instance last inserted by depth while it is in the list: room starts and creation
    // events put many of one depth in a row.
    CInstance* lastInserted = nullptr;

    // Inserts after the last instance whose list_depth is not above the instance's depth, so
    // instances of equal depth keep their order of insertion; list_depth becomes depth.
    CInstance* InsertByDepth(CInstance* instance);
    // InsertByDepth for each of the instances in turn, with the same list at the end.
    void InsertEachByDepth(CInstance* const* items, int32_t n);
    // Puts the instance at the end whatever its depth (copies and deactivated instances keep the
    // order they come in); list_depth stays as it is.
    void Append(CInstance* instance);
    void Unlink(CInstance* instance);
    // Unlinks, then disposes: 0 nothing, 1 delete, 2 free the memory only.
    void Remove(CInstance* instance, int disposal);

private:
    // Puts the instance after another (first for null); list_depth becomes depth.
    void LinkAfter(CInstance* after, CInstance* instance);
};

// A copy of a list's order, kept while no instance list changes: a walk that would wait on each
// instance's link reads the array instead, and fetches instances ahead of the one it visits.
struct CInstanceListCopy {
    const CInstanceList* list = nullptr;
    uint64_t changes = 0;
    std::vector<CInstance*> items;

    // The list's instances, first to last (or last to first), copied again when they may differ.
    const std::vector<CInstance*>& Of(const CInstanceList& from, bool backwards = false) {
        CInstance* const start = backwards ? from.last : from.first;
        if (list != &from || changes != CInstanceList::changes || items.size() != size_t(std::max(from.count, 0)) ||
            (items.empty() ? nullptr : items.front()) != start) {
            list = &from;
            changes = CInstanceList::changes;
            items.clear();
            for (CInstance* i = start; i; i = backwards ? i->previous : i->next) items.push_back(i);
        }
        return items;
    }
};

// Does the ellipse inscribed in the integer rectangle hold the point?
bool Ellipse_ContainsPoint(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t px, int32_t py);

// A deleted object: the instance no longer points at its record.
void Instance_ForgetObject(CInstance* instance, const CObject* object);

// The instance-id map: every live instance under its id.
CInstance* Instance_FindById(int32_t id);
void Instance_AddToIdMap(CInstance* instance);
bool Instance_RemoveFromIdMap(int32_t id);
int32_t Instance_IdMapCount();
// Deletes every instance still in the id map and empties it (shutdown).
void Instance_DeleteAll();

// The last instance id in use; new instances take the next one.
void Instance_SetLastId(int32_t id);
int32_t Instance_GetLastId();
int32_t Instance_NextId();

// A growable array of distinct-purpose instance lists that the frame step flushes.
struct InstanceArray {
    CInstance** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    void Append(CInstance* instance);
    // Appends unless the instance is already there; its index either way.
    int32_t AppendUnique(CInstance* instance);
    void RemoveInstance(CInstance* instance);
    void Clear();
    void Free();
};
// Instances whose change of object waits for the flush (they still sit in their old object's lists).
InstanceArray& Instance_PendingObjectChanges();
// Instances whose activation or deactivation waits for the flush.
InstanceArray& Instance_PendingActivations();
// Instances whose place in the room's depth-ordered list must be settled again at the flush.
InstanceArray& Instance_PendingDepthChanges();
// Instances marked for destruction since the room last freed its marked instances.
int32_t Instance_DestroyedCount();
void Instance_AddDestroyed();
// Every instance marked for freeing, also those marked without being destroyed (carried to the
// next room, or read marked from a saved state), is noted: without a note since the room last
// freed its marked instances there is nothing to free and the room's list is not walked.
void Instance_NoteMarked();
int32_t Instance_MarkedCount();
// Both counts back to 0.
void Instance_ResetDestroyed();

// The gathering list: collects instances without duplicates, in the order they were appended.
void GatheringList_Append(CInstance* instance);
// As GatheringList_Append; true when the instance was on the list before.
bool GatheringList_AppendTest(CInstance* instance);
// Empties the list; callers first take every instance off it (GatheringList_TakeFirst).
void GatheringList_Reset();
// Takes the first instance off the list; null when it is empty.
CInstance* GatheringList_TakeFirst();
int32_t GatheringList_Count();
