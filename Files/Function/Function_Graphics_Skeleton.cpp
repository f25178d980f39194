// The skeleton sprite built-ins and the vector shape built-ins of the drawing group.
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Value.h"
#include "Files/DS/DS_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Function/Function_Graphics_Builtins.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Skeleton.h"
#include "Files/Sprite/Sprite_Vector.h"

namespace {

// A string argument, or none when the argument is not a string.
const char* OptionalName(ScriptValue* args, int n) {
    // Lets a script pass a number, such as 0 or -1, where a name may be left out. The drawing
    // calls below then receive a null pointer instead of a number turned into text.
    return Value_Kind(&args[n]) == VALUE_STRING ? Arg_String(args, n) : nullptr;
}

// Gives null in three cases: no sprite has that index, the sprite is of another kind, or it is a
// skeleton sprite whose skeleton pointer is still null. Callers need only the one test before
// using the pointer.
CSkeletonSprite* SkeletonSprite(int32_t index) {
    CSprite* s = sprite_get(index);
    return s && s->kind == kSpriteSkeleton && s->skeleton ? s->skeleton : nullptr;
}

// Turns a result into an array holding the given elements in order. An empty vector skips the loop
// and leaves an array with nothing stored in it.
void MakeArray(ScriptValue* result, const std::vector<ScriptValue>& elements) {
    // The old contents go first, because the next line overwrites the arr member and would lose
    // whatever the result still held.
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
    // Runs from the last index down, so the first store names the highest index and the later ones
    // fall inside that length. The signed counter lets the loop end at -1.
    for (int32_t i = int32_t(elements.size()) - 1; i >= 0; --i) {
        ScriptValue v = elements[size_t(i)];
        Array_StoreElement(result, &v, i);
        // Released only after the store, since the value has to be live while Array_StoreElement
        // reads it.
        Value_Release(&v);
    }
}

// Wraps a number as a value in one expression, so that callers of MakeArray can write their
// elements as a braced list.
ScriptValue RealValue(double d) {
    ScriptValue v;
    Value_MakeReal(&v, d);
    return v;
}

ScriptValue TextValue(const char* text) {
    ScriptValue v;
    Value_MakeString(&v, text);
    return v;
}

// The lock is held until the function returns, so it covers the table lookup and also the report
// of a bad index.
bool ListExists(int32_t list) {
    DsLock lock;
    if (DsList_Table().Get(list)) return true;
    Ds_ReportBadIndex();
    return false;
}

}  // namespace

// ---- vector shapes ----------------------------------------------------------------------------

void F_CollisionShape(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Carries the tested point into the triangle callback and the answer back out. The callback
    // captures nothing, so this struct, passed by address as the context, is its only link to this
    // call.
    struct Probe {
        float x, y;
        bool hit;
    } probe{Arg_Float(args, 7), Arg_Float(args, 8), false};
    SWF_ForEachFillTriangle(sprite_get(Arg_Int32(args, 0)), Arg_Int32(args, 1), Arg_Float(args, 2), Arg_Float(args, 3),
                            Arg_Float(args, 4), Arg_Float(args, 5), Arg_Float(args, 6),
                            [](void* c, const float t[6]) {
                                // The context comes back as an untyped pointer and must be cast to
                                // the same type that was passed in.
                                auto* p = static_cast<Probe*>(c);
                                // The six floats are three corners as x, y pairs. The flag is
                                // overwritten for each triangle, so a hit lasts only if the walk
                                // ends when the callback returns true.
                                p->hit = Math_PointInTriangle(p->x, p->y, t[0], t[1], t[2], t[3], t[4], t[5]);
                                return p->hit;
                            },
                            &probe);
    Value_MakeBool(result, probe.hit);
}

void F_DrawShape(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Arguments 9 and 10 are read as signed integers and reinterpreted as unsigned, so -1 becomes
    // 0xFFFFFFFF.
    SWF_DrawShape(sprite_get(Arg_Int32(args, 0)), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3),
                  Arg_Float(args, 4), Arg_Float(args, 5), Arg_Float(args, 6), Arg_Float(args, 7), Arg_Float(args, 8),
                  uint32_t(Arg_Int32(args, 9)), uint32_t(Arg_Int32(args, 10)), Arg_Float(args, 11));
}

void F_DrawShapeString(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // A missing sprite is skipped without an error. A second argument that is not a string arrives
    // as a null pointer.
    if (CSprite* s = sprite_get(Arg_Int32(args, 0))) s->DrawShapeString(OptionalName(args, 1));
}

// ---- skeletons ----------------------------------------------------------------------------------

void F_SkeletonAnimationSet(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    // The failure value is stored first, so the early return needs no extra work. This built-in
    // reports 0 for an instance without a skeleton, while the Ext form reports -1.
    Value_SetReal(result, 0);
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    if (!s) return;
    s->SetAnimation(Arg_String(args, 0));
    // Rewinds the instance along with the change of animation, so the frame position of the
    // previous one is not carried over.
    self->image_index = 0;
    Value_SetReal(result, 1);
}

void F_SkeletonAnimationSetExt(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    if (!s) return;
    const int32_t track = Arg_Int32(args, 1);
    s->SetAnimationOnTrack(Arg_String(args, 0), track);
    // Only track 0 is tied to image_index. Setting an animation on track 2, for example, leaves
    // the instance's frame position alone.
    if (track == 0) self->image_index = 0;
    Value_SetReal(result, 1);
}

void F_SkeletonAnimationGet(ScriptValue* result, CInstance* self, CInstance*, int count, ScriptValue* args) {
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    // The track is optional: with exactly one argument it is read, otherwise track 0 is used and
    // args is not touched.
    const int32_t track = count == 1 ? Arg_Int32(args, 0) : 0;
    Value_MakeString(result, s ? s->GetAnimation(track) : "");
}

void F_SkeletonAnimationMix(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    // A result of 1 means only that the instance had a skeleton and the call was made. Nothing is
    // checked here about whether the two names exist.
    Value_SetReal(result, -1);
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    if (!s) return;
    s->Mix(Arg_String(args, 0), Arg_String(args, 1), Arg_Float(args, 2));
    Value_SetReal(result, 1);
}

void F_SkeletonAnimationGetDuration(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    // The name is read only when there is a skeleton; without one the duration is 0.
    Value_SetReal(result, s ? s->GetDuration(Arg_String(args, 0)) : 0.0);
}

void F_SkeletonAnimationGetFrames(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    Value_SetReal(result, s ? s->GetFrames(Arg_String(args, 0)) : 0);
}

void F_SkeletonAnimationClear(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    // The result is 0 whether or not a track was cleared, so a script cannot tell the two cases
    // apart by it.
    Value_SetReal(result, 0);
    if (CSkeletonInstance* s = Instance_GetSkeleton(self)) s->ClearTrack(Arg_Int32(args, 0));
}

void F_SkeletonAnimationGetFrame(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    Value_SetReal(result, s ? s->GetFrame(Arg_Int32(args, 0)) : 0.0);
}

void F_SkeletonAnimationSetFrame(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    // As with clearing a track, the result stays 0 on both paths.
    Value_SetReal(result, 0);
    if (CSkeletonInstance* s = Instance_GetSkeleton(self)) s->SetFrame(Arg_Int32(args, 0), Arg_Float(args, 1));
}

void F_SkeletonSkinSet(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    if (!s) return;
    s->SetSkin(Arg_String(args, 0));
    Value_SetReal(result, 1);
}

void F_SkeletonSkinGet(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    Value_MakeString(result, s ? s->GetSkin() : "");
}

void F_SkeletonAttachmentSet(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    // Accepts a name, a sprite index, or an index that names no sprite. The result is 1 for each
    // of them once a skeleton is found.
    Value_SetReal(result, -1);
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    if (!s) return;
    const char* slot = Arg_String(args, 0);
    // The kind of the argument decides, not its content: a string is an attachment name even if it
    // spells a number.
    if (Value_Kind(&args[1]) == VALUE_STRING) {
        s->SetAttachment(slot, Arg_String(args, 1), false);
    } else {
        const int32_t index = Arg_Int32(args, 1);
        CSprite* sprite = sprite_get(index);
        if (sprite) {
            // The sprite's own name serves as the attachment name. It is kept in a local string so
            // that the c_str pointers below stay valid through all the calls.
            const std::string name = Sprite_GetName(index);
            // The attachment is made only when this slot does not have it yet, so setting the same
            // sprite again reuses it. It uses sub-image 0, the sprite's own origin, scale 1 on
            // both axes and a last value of 0.
            if (!s->HasAttachment(slot, name.c_str()))
                s->CreateAttachment(name.c_str(), index, 0, float(sprite->xorigin), float(sprite->yorigin), 1, 1, 0);
            s->SetAttachment(slot, name.c_str(), false);
        } else {
            // An index without a sprite passes a null attachment name for the slot instead of
            // raising an error.
            s->SetAttachment(slot, nullptr, false);
        }
    }
    Value_SetReal(result, 1);
}

void F_SkeletonAttachmentGet(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    Value_MakeString(result, s ? s->GetAttachment(Arg_String(args, 0)) : "");
}

void F_SkeletonAttachmentCreate(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    if (!s) return;
    const int32_t sprite = Arg_Int32(args, 1), subimage = Arg_Int32(args, 2);
    // A missing sprite or a negative sub-image skips the creation. Negative values do not fall
    // back to image_index here, unlike in the plain sprite drawing built-ins.
    if (sprite_get(sprite) && subimage >= 0)
        s->CreateAttachment(Arg_String(args, 0), sprite, subimage, Arg_Float(args, 3), Arg_Float(args, 4),
                            Arg_Float(args, 5), Arg_Float(args, 6), Arg_Float(args, 7));
    Value_SetReal(result, 1);
}

void F_SkeletonCollisionDrawSet(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    if (!s) return;
    s->drawCollision = Arg_Bool(args, 0);
    Value_SetReal(result, 1);
}

// Generates the four bone built-ins, which differ only in the member function called. The result
// has three states: -1 without a skeleton, 0 when the method returns false, 1 when it returns
// true.
#define SKELETON_BONE_BUILTIN(Name, Method)                                                   \
    void Name(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {     \
        Value_SetReal(result, -1);                                                                   \
        CSkeletonInstance* s = Instance_GetSkeleton(self);                                    \
        if (!s) return;                                                                       \
        Value_SetReal(result, s->Method(Arg_String(args, 0), Arg_Int32(args, 1)) ? 1 : 0);           \
    }
// Each line expands to a whole function definition, so no semicolon follows. A new bone built-in
// of the same shape needs one more line before the undef.
SKELETON_BONE_BUILTIN(F_SkeletonBoneDataGet, BoneDataGet)
SKELETON_BONE_BUILTIN(F_SkeletonBoneDataSet, BoneDataSet)
SKELETON_BONE_BUILTIN(F_SkeletonBoneStateGet, BoneStateGet)
SKELETON_BONE_BUILTIN(F_SkeletonBoneStateSet, BoneStateSet)
#undef SKELETON_BONE_BUILTIN

void F_SkeletonGetMinMax(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    // Starting from zeros means an instance without a skeleton still gives a four-element array.
    float box[4] = {0, 0, 0, 0};
    // When GetMinMax fails the box is zeroed again, so values it may have written before giving up
    // do not reach the script.
    if (CSkeletonInstance* s = Instance_GetSkeleton(self))
        if (!s->GetMinMax(box)) box[0] = box[1] = box[2] = box[3] = 0;
    MakeArray(result, {RealValue(box[0]), RealValue(box[1]), RealValue(box[2]), RealValue(box[3])});
}

void F_SkeletonGetNumBounds(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    Value_SetReal(result, s ? s->GetBoundsCount() : 0);
}

void F_SkeletonGetBounds(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CSkeletonInstance* s = Instance_GetSkeleton(self);
    std::string name;
    std::vector<float> points;
    // The order of the tests matters: GetBounds is reached only with a valid skeleton. On failure
    // the array still has a count at index 0 and a text at index 1, so scripts can read both
    // without checking the length.
    if (!s || !s->GetBounds(Arg_Int32(args, 0), &name, &points)) {
        MakeArray(result, {RealValue(0), TextValue("")});
        return;
    }
    // The points are a flat run of x, y pairs, so the count is half the number of floats. Eight
    // floats give a count of 4 and, with the name and the coordinates, an array of 10 elements.
    std::vector<ScriptValue> elements{RealValue(double(points.size() / 2)), TextValue(name.c_str())};
    for (float p : points) elements.push_back(RealValue(p));
    MakeArray(result, elements);
}

namespace {

// The list rows: the sprite must be a skeleton sprite and the list must exist.
void ListInto(ScriptValue* result, ScriptValue* args, const char* notSkeleton,
              void (CSkeletonSprite::*list)(int32_t) const) {
    // Shared body of the three list built-ins. The result stays -1 on every path; what the script
    // gets goes through the list it passed.
    Value_SetReal(result, -1);
    CSkeletonSprite* s = SkeletonSprite(Arg_Int32(args, 0));
    if (!s) {
        Error_ShowAction(notSkeleton, false);
        return;
    }
    // The list is checked after the sprite, so when both are bad only the sprite error is shown.
    const int32_t id = Arg_Int32(args, 1);
    // Calls the member function chosen by the caller. It receives the list's id, not a pointer to
    // the list.
    if (ListExists(id)) (s->*list)(id);
}

}  // namespace

void F_SkeletonAnimationList(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The caller supplies the full error text, so the message names the script function that was
    // used.
    ListInto(result, args, "skeleton_animation_list: Sprite is not a Skeleton", &CSkeletonSprite::ListAnimations);
}

void F_SkeletonSkinList(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    ListInto(result, args, "skeleton_skin_list: Sprite is not a Skeleton", &CSkeletonSprite::ListSkins);
}

void F_SkeletonSlotData(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    ListInto(result, args, "skeleton_slot_map: Sprite is not a Skeleton", &CSkeletonSprite::ListSlots);
}

void F_DrawSkeleton(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    // The result is -1 whether or not anything is drawn, and a sprite that is not a skeleton is
    // passed over without a message. The calling instance goes along as the last argument.
    Value_SetReal(result, -1);
    if (CSkeletonSprite* s = SkeletonSprite(Arg_Int32(args, 0)))
        s->DrawAnimation(OptionalName(args, 1), OptionalName(args, 2), Arg_Int32(args, 3), Arg_Float(args, 4),
                         Arg_Float(args, 5), Arg_Float(args, 6), Arg_Float(args, 7), Arg_Float(args, 8),
                         uint32_t(Arg_Int32(args, 9)), Arg_Float(args, 10), self);
}

void F_DrawSkeletonTime(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Differs from the frame form in two ways: argument 3 is read as a float, so it can hold a
    // fraction, and no instance is passed along.
    Value_SetReal(result, -1);
    if (CSkeletonSprite* s = SkeletonSprite(Arg_Int32(args, 0)))
        s->DrawAnimationTime(OptionalName(args, 1), OptionalName(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                             Arg_Float(args, 5), Arg_Float(args, 6), Arg_Float(args, 7), Arg_Float(args, 8),
                             uint32_t(Arg_Int32(args, 9)), Arg_Float(args, 10));
}

void F_DrawSkeletonInstance(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    const int32_t id = Arg_Int32(args, 0);
    // The instance comes from the id in argument 0, not from the caller. The two failures that
    // follow are written to the console with separate texts.
    CInstance* instance = Instance_FindById(id);
    if (!instance) {
        Console_Main().Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    CSkeletonInstance* skeleton = Instance_GetSkeleton(instance);
    if (!skeleton) {
        Console_Main().Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    // The sprite is taken from the instance's current sprite_index. If that is not a skeleton
    // sprite, the call ends without a message.
    CSkeletonSprite* s = SkeletonSprite(instance->sprite_index);
    if (!s) return;
    // Only the skeleton and the sprite come from the instance; the other drawing values are
    // arguments 1 to 10.
    s->DrawInstanceCopy(skeleton, OptionalName(args, 1), OptionalName(args, 2), Arg_Int32(args, 3), Arg_Float(args, 4),
                        Arg_Float(args, 5), Arg_Float(args, 6), Arg_Float(args, 7), Arg_Float(args, 8),
                        uint32_t(Arg_Int32(args, 9)), Arg_Float(args, 10));
}

void F_DrawSkeletonCollision(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, -1);
    // Only the animation name is optional here, there being no second name as in the other
    // skeleton drawing calls.
    if (CSkeletonSprite* s = SkeletonSprite(Arg_Int32(args, 0)))
        s->DrawCollision(OptionalName(args, 1), Arg_Int32(args, 2), Arg_Float(args, 3), Arg_Float(args, 4),
                         Arg_Float(args, 5), Arg_Float(args, 6), Arg_Float(args, 7));
}
