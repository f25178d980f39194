// The sprite and background rows of the resource group: looking resources up by index, reading
// and changing their fields, and adding, replacing, copying and deleting them.
#include <cstdint>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Functions.h"
#include "Files/Sprite/Sprite_FunctionsImages.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

// Decides at registration how many arguments several functions take and which of them exist at
// all.
bool OldHeader() { return Header_FormMarker() == 700; }

// A getter: the field of the sprite of argument 0, -1 when there is none.
template <typename Field>
void SpriteGet(ScriptValue* result, ScriptValue* args, Field&& field) {
    // The field is read only after the null test, and integers and flags alike become a real
    // number. An origin of -1 gives the same result as a missing sprite, so scripts need
    // sprite_exists to tell the two apart.
    const CSprite* s = sprite_get(Arg_Int32(args, 0));
    Value_SetReal(result, s ? double(field(*s)) : -1.0);
}

template <typename Field>
void BackgroundGet(ScriptValue* result, ScriptValue* args, Field&& field) {
    // Works like SpriteGet, but the accessors passed in are methods of CBackground instead of
    // plain fields.
    const CBackground* b = Background_Get(Arg_Int32(args, 0));
    Value_SetReal(result, b ? double(field(*b)) : -1.0);
}

// Makes a whole script function from one expression, which must call the sprite s. The instance
// pointers and the argument count stay unnamed because a getter uses only the result and argument
// 0.
#define SPRITE_GETTER(fn, expr) \
    void fn(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) { SpriteGet(r, a, [](const CSprite& s) { return expr; }); }
// The same for backgrounds; here the expression must call the background b.
#define BACKGROUND_GETTER(fn, expr)                                                                        \
    void fn(ScriptValue* r, CInstance*, CInstance*, int, ScriptValue* a) {                                 \
        BackgroundGet(r, a, [](const CBackground& b) { return expr; });                                    \
    }

// The getters return fields as they stand and compute nothing. The box indices 0 to 3 are left,
// top, right and bottom, which must match the order in CSprite::bbox.
SPRITE_GETTER(F_SpriteGetNumber, s.frameCount)
SPRITE_GETTER(F_SpriteGetWidth, s.width)
SPRITE_GETTER(F_SpriteGetHeight, s.height)
SPRITE_GETTER(F_SpriteGetTransparent, s.transparent ? 1 : 0)
SPRITE_GETTER(F_SpriteGetSmooth, s.smooth ? 1 : 0)
SPRITE_GETTER(F_SpriteGetPreload, s.preload ? 1 : 0)
SPRITE_GETTER(F_SpriteGetPrecise, s.precise ? 1 : 0)
SPRITE_GETTER(F_SpriteGetXOffset, s.xorigin)
SPRITE_GETTER(F_SpriteGetYOffset, s.yorigin)
SPRITE_GETTER(F_SpriteGetBboxMode, s.bboxMode)
SPRITE_GETTER(F_SpriteGetBboxLeft, s.bbox[0])
SPRITE_GETTER(F_SpriteGetBboxTop, s.bbox[1])
SPRITE_GETTER(F_SpriteGetBboxRight, s.bbox[2])
SPRITE_GETTER(F_SpriteGetBboxBottom, s.bbox[3])
BACKGROUND_GETTER(F_BackgroundGetWidth, b.GetWidth())
BACKGROUND_GETTER(F_BackgroundGetHeight, b.GetHeight())
BACKGROUND_GETTER(F_BackgroundGetTransparent, b.GetTransparent() ? 1 : 0)
BACKGROUND_GETTER(F_BackgroundGetSmooth, b.GetSmooth() ? 1 : 0)
BACKGROUND_GETTER(F_BackgroundGetPreload, b.GetPreload() ? 1 : 0)

void F_SpriteGetName(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The result is released before a string is made in it; the real-number functions set theirs
    // directly.
    Value_Free(result);
    Value_MakeString(result, Sprite_GetName(Arg_Int32(args, 0)));
}

void F_SpriteExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, sprite_exists_index(Arg_Int32(args, 0)) ? 1 : 0);
}

void F_SpriteSetOffset(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    CSprite* s = sprite_get(index);
    if (!s) return;
    // The origin places the image and its box around an instance's position, so instances already
    // using the sprite hold outdated boxes until they are marked below.
    s->xorigin = Arg_Int32(args, 1);
    s->yorigin = Arg_Int32(args, 2);
    Sprite_InvalidateInstances(index);
}

void F_SpriteSetBboxMode(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    CSprite* s = sprite_get(index);
    if (!s) return;
    // The mode is handed to the sprite first and the instances are marked afterwards, so a box
    // worked out again later uses the new setting.
    s->SetBoundingBoxMode(Arg_Int32(args, 1));
    Sprite_InvalidateInstances(index);
}

void F_SpriteSetBbox(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    CSprite* s = sprite_get(index);
    if (!s) return;
    // Script arguments 1 to 4 come as left, top, right, bottom, the order SetBoundingBox expects.
    // A braced list is evaluated from left to right, so the arguments are also read in that order.
    const int32_t box[4] = {Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4)};
    s->SetBoundingBox(box);
    Sprite_InvalidateInstances(index);
}

void F_SpriteSetPrecise(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    CSprite* s = sprite_get(index);
    if (!s) return;
    // Sprite flags count as true only above 0, so 0.5 is true and -1 is false. The background
    // functions read theirs through Arg_Bool instead.
    const bool precise = Arg_Real(args, 1) > 0;
    // A precise test needs masks, and a vector sprite has them only if its masks were built
    // earlier. Turning precise off needs none, so that is let through for every kind.
    if (precise && s->kind == kSpriteVector && !s->masksBuilt) {
        Error_ShowAction("sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
                         "generated",
                         false);
        return;
    }
    s->SetPrecise(precise);
    Sprite_InvalidateInstances(index);
}

void F_SpriteCollisionMask(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    CSprite* s = sprite_get(index);
    // A sprite without frames has nothing to make a mask from and is left alone without a message.
    if (!s || s->frameCount <= 0) return;
    if (s->kind == kSpriteVector) {
        Error_ShowAction("sprite_collision_mask: not supported for vector sprites", false);
        return;
    }
    // Asking for a mask switches the sprite to precise collision whatever mask shape is requested;
    // the refusals above come first so that a refused call changes nothing.
    s->precise = true;
    const int32_t box[4] = {Arg_Int32(args, 3), Arg_Int32(args, 4), Arg_Int32(args, 5), Arg_Int32(args, 6)};
    // Argument 1 says whether frames get separate masks, 2 is the box mode, 3 to 6 the box, 7 the
    // mask kind and 8 the tolerance. With the index that makes the nine arguments registered for
    // this function.
    s->CollisionMask(Arg_Real(args, 1) > 0, Arg_Int32(args, 2), box, Arg_Int32(args, 7), Arg_Int32(args, 8));
    Sprite_InvalidateInstances(index);
}

// sprite_add(file, frames, removeback, smooth, xorig, yorig); the older header's form
// (file, frames, precise, transparent, smooth, preload, xorig, yorig).
void F_SpriteAdd(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const char* file = Arg_String(args, 0);
    const int32_t frames = Arg_Int32(args, 1);
    // The form is told by the argument count. The short one has no precise or preload argument and
    // passes false for both, so in it argument 2 means transparent, while in the long one it means
    // precise.
    if (argc >= 8)
        Value_SetReal(result, Sprite_Add(file, frames, Arg_Real(args, 2) > 0, Arg_Real(args, 3) > 0, Arg_Real(args, 4) > 0,
                                  Arg_Real(args, 5) > 0, Arg_Int32(args, 6), Arg_Int32(args, 7)));
    else
        Value_SetReal(result, Sprite_Add(file, frames, false, Arg_Real(args, 2) > 0, Arg_Real(args, 3) > 0, false,
                                  Arg_Int32(args, 4), Arg_Int32(args, 5)));
}

// sprite_replace(index, file, frames, removeback, smooth, xorig, yorig); the older header's form
// (index, file, frames, precise, transparent, smooth, preload, xorig, yorig). -1 for a missing
// sprite or another argument count.
void F_SpriteReplace(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    // Set first so that -1 stands on each path that does not reach a replacement: a missing
    // sprite, or a count that is neither 9 nor 7.
    Value_SetReal(result, -1);
    if (!sprite_exists_index(index)) return;
    const char* file = Arg_String(args, 1);
    const int32_t frames = Arg_Int32(args, 2);
    // The counts are matched exactly, unlike in F_SpriteAdd. A replacement that was tried gives 1
    // or 0, so a failed one can be told from the -1 above.
    if (argc == 9)
        Value_SetReal(result, Sprite_Replace(index, file, frames, Arg_Real(args, 3) > 0, Arg_Real(args, 4) > 0,
                                      Arg_Real(args, 5) > 0, Arg_Real(args, 6) > 0, Arg_Int32(args, 7),
                                      Arg_Int32(args, 8))
                               ? 1
                               : 0);
    else if (argc == 7)
        Value_SetReal(result, Sprite_Replace(index, file, frames, true, Arg_Real(args, 3) > 0, Arg_Real(args, 4) > 0, true,
                                      Arg_Int32(args, 5), Arg_Int32(args, 6))
                               ? 1
                               : 0);
}

void F_SpriteAddAlpha(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The result is whatever index Sprite_AddAlpha returns. The arguments run like the short form
    // of sprite_add: file, frames, two flags, then the origin.
    Value_SetReal(result, Sprite_AddAlpha(Arg_String(args, 0), Arg_Int32(args, 1), Arg_Real(args, 2) > 0,
                                   Arg_Real(args, 3) > 0, Arg_Int32(args, 4), Arg_Int32(args, 5)));
}

void F_SpriteReplaceAlpha(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    // The index is checked first, so a missing sprite never reaches Sprite_ReplaceAlpha. The other
    // arguments sit one place later than in F_SpriteAddAlpha because the index leads.
    if (sprite_exists_index(index))
        Sprite_ReplaceAlpha(index, Arg_String(args, 1), Arg_Int32(args, 2), Arg_Real(args, 3) > 0,
                            Arg_Real(args, 4) > 0, Arg_Int32(args, 5), Arg_Int32(args, 6));
    Value_SetReal(result, -1);
}

// The texture cache settings and page-entry queries of other platforms: accepted, nothing done.
void F_ResourceZero(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) { Value_SetReal(result, 0); }

// Resources made from other resources: not offered.
void F_ResourceUnsupported(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // The note goes to the console and the script runs on with -1, the value the other functions
    // here use for no resource; no error is raised.
    Console_Main().Output("unsupported function");
    Value_SetReal(result, -1);
}

void F_SpriteDelete(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    // Three outcomes: -1 when the sprite does not exist, 1 when it was deleted and 0 when
    // Sprite_Delete returned false.
    Value_SetReal(result, sprite_get(index) ? (Sprite_Delete(index) ? 1 : 0) : -1);
}

void F_SpriteDuplicate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    // Existence is tested before the kind is read. Vector and skeleton sprites are refused because
    // CSprite::CopyFrom copies bitmap sprites only.
    const CSprite* s = sprite_get(index);
    if (!s) {
        Value_SetReal(result, -1);
        return;
    }
    if (s->kind == kSpriteVector) {
        // On both refusals by kind only the error is shown; the result stays as the caller passed
        // it in, unlike the missing sprite, which gives -1.
        Error_ShowAction("sprite_duplicate: not supported for vector sprites", false);
        return;
    }
    if (s->kind == kSpriteSkeleton) {
        Error_ShowAction("sprite_duplicate: not supported for skeleton based sprites", false);
        return;
    }
    Value_SetReal(result, Sprite_Duplicate(index));
}

void F_SpriteAssign(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const CSprite* to = sprite_get(Arg_Int32(args, 0));
    const CSprite* from = sprite_get(Arg_Int32(args, 1));
    // The chain picks the first reason that applies. The null test has to lead, since the later
    // ones read the kind through both pointers. The destination is tested before the source, so
    // with two vector sprites the message names the destination.
    const char* refusal = nullptr;
    if (!to || !from)
        refusal = "Cannot assign to or from non-existing sprite";
    else if (to->kind == kSpriteVector)
        refusal = "sprite_assign: not supported for vector sprites - destination sprite is a vector sprite";
    else if (from->kind == kSpriteVector)
        refusal = "sprite_assign: not supported for vector sprites - source sprite is a vector sprite";
    else if (to->kind == kSpriteSkeleton)
        refusal = "sprite_assign: not supported for skeleton based sprites - destination sprite is a skeleton sprite";
    else if (from->kind == kSpriteSkeleton)
        refusal = "sprite_assign: not supported for skeleton based sprites - source sprite is a skeleton sprite";
    if (refusal) {
        Error_ShowAction(refusal, false);
        return;
    }
    // Sprite_Assign works on indices, so the arguments are read again; the pointers above served
    // only for the checks.
    if (!Sprite_Assign(Arg_Int32(args, 0), Arg_Int32(args, 1))) Error_ShowAction("Error assigning a sprite.", false);
}

// ---- backgrounds ---------------------------------------------------------------------------

void F_BackgroundGetName(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Follows the same steps as F_SpriteGetName, releasing the result before the string goes in.
    Value_Free(result);
    Value_MakeString(result, Background_GetName(Arg_Int32(args, 0)));
}

void F_BackgroundExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Existence is simply whether the lookup gives a background, the same test the functions below
    // make before acting.
    Value_SetReal(result, Background_Get(Arg_Int32(args, 0)) ? 1 : 0);
}

// background_add(file, removeback, smooth); the older header reads preload from a fourth argument.
void F_BackgroundAdd(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // The argument count is tested before argument 3 is read, because the newer form does not have
    // one; preload is then taken as true.
    const bool preload = argc >= 4 ? Arg_Bool(args, 3) : true;
    Value_SetReal(result, Background_AddFromFile(Arg_String(args, 0), Arg_Bool(args, 1), Arg_Bool(args, 2), preload));
}

void F_BackgroundReplace(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    // Checked here so that a missing background gets its own message and a result of 0 instead of
    // a call to Background_Replace.
    if (!Background_Get(index)) {
        Error_ShowAction("Trying to replace non-existing background.", false);
        Value_SetReal(result, 0);
        return;
    }
    // The index shifts everything one place along from background_add: file 1, removeback 2,
    // smooth 3, preload 4.
    const bool preload = argc >= 5 ? Arg_Bool(args, 4) : true;
    Value_SetReal(result, Background_Replace(index, Arg_String(args, 1), Arg_Bool(args, 2), Arg_Bool(args, 3), preload) ? 1 : 0);
}

void F_BackgroundDelete(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    // A missing background raises an error and gives 0, where sprite_delete gives -1 without a
    // message.
    if (!Background_Get(index)) {
        Error_ShowAction("Trying to delete non-existing background.", false);
        Value_SetReal(result, 0);
        return;
    }
    Value_SetReal(result, Background_Delete(index) ? 1 : 0);
}

void F_BackgroundDuplicate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    if (!Background_Get(index)) {
        Error_ShowAction("Trying to duplicate non-existing background.", false);
        // The result is an index on success, and 0 is a possible index, so failure must be -1 here
        // and not the 0 used by delete and replace.
        Value_SetReal(result, -1);
        return;
    }
    Value_SetReal(result, Background_Duplicate(index));
}

void F_BackgroundAssign(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Neither index is checked beforehand; false from Background_Assign leads to this one message
    // whatever the cause.
    if (!Background_Assign(Arg_Int32(args, 0), Arg_Int32(args, 1)))
        Error_ShowAction("Error assigning a background.", false);
}

void F_BackgroundCreateGradient(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // The slot is made first and then filled in place, so the lookup below counts on the index
    // just returned.
    const int32_t index = Background_AddNew();
    const bool preload = argc >= 6 ? Arg_Bool(args, 5) : true;
    // The casts keep all 32 bits of arguments 2 and 3, so -1 arrives as 0xFFFFFFFF. Preload comes
    // last and is true when the script gives only five arguments.
    Background_Get(index)->CreateGradient(Arg_Int32(args, 0), Arg_Int32(args, 1), uint32_t(Arg_Int32(args, 2)),
                                          uint32_t(Arg_Int32(args, 3)), Arg_Int32(args, 4), preload);
    Value_SetReal(result, index);
}

void F_BackgroundSetAlphaFromBackground(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    CBackground* destination = Background_Get(Arg_Int32(args, 0));
    const CBackground* source = Background_Get(Arg_Int32(args, 1));
    // Both backgrounds must exist; otherwise nothing happens and no error is shown.
    if (destination && source) destination->SetAlphaFromBackground(source);
}

void F_BackgroundAddAlpha(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Takes just the file and one flag, and returns what Background_AddAlpha gives as the new
    // index.
    Value_SetReal(result, Background_AddAlpha(Arg_String(args, 0), Arg_Bool(args, 1)));
}

void F_BackgroundReplaceAlpha(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t index = Arg_Int32(args, 0);
    // Handles a missing background as F_BackgroundReplace does, with the same message and a result
    // of 0.
    if (!Background_Get(index)) {
        Error_ShowAction("Trying to replace non-existing background.", false);
        Value_SetReal(result, 0);
        return;
    }
    Value_SetReal(result, Background_ReplaceAlpha(index, Arg_String(args, 1), Arg_Bool(args, 2)) ? 1 : 0);
}

void F_BackgroundCreateColour(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Works like the gradient function: a new slot, filled in place, whose index is the result.
    // Preload is the fourth argument here and true when absent.
    const int32_t index = Background_AddNew();
    const bool preload = argc >= 4 ? Arg_Bool(args, 3) : true;
    Background_Get(index)->CreateColour(Arg_Int32(args, 0), Arg_Int32(args, 1), uint32_t(Arg_Int32(args, 2)), preload);
    Value_SetReal(result, index);
}

}  // namespace

// Call this after a sprite's origin, box, precision or masks change. It recomputes nothing itself;
// it only marks each instance that shows the sprite, so the new values must already be in place
// when the boxes are next worked out.
void Sprite_InvalidateInstances(int32_t index) {
    CRoom* room = Room_GetCurrent();
    // Without a current room there are no instance lists to walk.
    if (!room) return;
    // Deactivated instances are marked too; otherwise one could be activated later with a box from
    // before the change.
    for (CInstanceList* list : {&room->active, &room->deactivated})
        for (CInstance* i = list->first; i; i = i->next) {
            if (i->sprite_index != index) continue;
            i->bbox_dirty = 1;
            // Two marks are needed: the flag concerns the instance's own box, and this call tells
            // the collision code that the instance has changed.
            Collision_MarkDirty(i);
        }
}

// Binds script names to handlers. The number after each handler is its argument count and must
// agree with what the handler reads or tests through argc. The header has to be loaded before this
// runs, since both the counts and the set of names depend on it.
void Sprite_RegisterFunctions() {
    const bool old = OldHeader();
    // The short name is a second name for sprite_get_name and shares its handler.
    Code_Function_Register("sprite_name", F_SpriteGetName, 1, 1);
    Code_Function_Register("sprite_get_name", F_SpriteGetName, 1, 1);
    Code_Function_Register("sprite_exists", F_SpriteExists, 1, 1);
    Code_Function_Register("sprite_get_number", F_SpriteGetNumber, 1, 1);
    Code_Function_Register("sprite_get_width", F_SpriteGetWidth, 1, 1);
    Code_Function_Register("sprite_get_height", F_SpriteGetHeight, 1, 1);
    Code_Function_Register("sprite_get_transparent", F_SpriteGetTransparent, 1, 1);
    Code_Function_Register("sprite_get_smooth", F_SpriteGetSmooth, 1, 1);
    Code_Function_Register("sprite_get_preload", F_SpriteGetPreload, 1, 1);
    Code_Function_Register("sprite_get_precise", F_SpriteGetPrecise, 1, 1);
    Code_Function_Register("sprite_get_xoffset", F_SpriteGetXOffset, 1, 1);
    Code_Function_Register("sprite_get_yoffset", F_SpriteGetYOffset, 1, 1);
    Code_Function_Register("sprite_get_bbox_mode", F_SpriteGetBboxMode, 1, 1);
    Code_Function_Register("sprite_get_bbox_left", F_SpriteGetBboxLeft, 1, 1);
    Code_Function_Register("sprite_get_bbox_right", F_SpriteGetBboxRight, 1, 1);
    Code_Function_Register("sprite_get_bbox_top", F_SpriteGetBboxTop, 1, 1);
    Code_Function_Register("sprite_get_bbox_bottom", F_SpriteGetBboxBottom, 1, 1);
    Code_Function_Register("sprite_collision_mask", F_SpriteCollisionMask, 9, 1);
    // These four names share one handler that ignores its arguments, so they differ only in their
    // counts. One of them is a font function, registered here for that reason.
    Code_Function_Register("sprite_set_cache_size", F_ResourceZero, 2, 1);
    Code_Function_Register("sprite_set_cache_size_ext", F_ResourceZero, 3, 1);
    Code_Function_Register("font_set_cache_size", F_ResourceZero, 2, 1);
    Code_Function_Register("sprite_get_tpe", F_ResourceZero, 2, 1);
    Code_Function_Register("sprite_set_offset", F_SpriteSetOffset, 3, 1);
    Code_Function_Register("sprite_set_bbox_mode", F_SpriteSetBboxMode, 2, 1);
    Code_Function_Register("sprite_set_bbox", F_SpriteSetBbox, 5, 1);
    Code_Function_Register("sprite_set_precise", F_SpriteSetPrecise, 2, 1);
    Code_Function_Register("sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2, 1);
    // The counts are the two forms F_SpriteAdd tells apart: 8 selects its long branch and 6 its
    // short one.
    Code_Function_Register("sprite_add", F_SpriteAdd, old ? 8 : 6, 1);
    Code_Function_Register("sprite_create_from_screen", F_SpriteCreateFromScreen, old ? 10 : 8, 1);
    // The two add_from functions go against the trend: they take two arguments fewer with the
    // older header, where the create_from ones take two more.
    Code_Function_Register("sprite_add_from_screen", F_SpriteAddFromScreen, old ? 5 : 7, 1);
    Code_Function_Register("sprite_create_from_surface", F_SpriteCreateFromSurface, old ? 11 : 9, 1);
    Code_Function_Register("sprite_add_from_surface", F_SpriteAddFromSurface, old ? 6 : 8, 1);
    // F_SpriteReplace accepts exactly these two counts, so a change here needs the same change
    // there.
    Code_Function_Register("sprite_replace", F_SpriteReplace, old ? 9 : 7, 1);
    // The alpha functions exist for the older header only. Otherwise two sprite-from-sprite names
    // are bound to the unsupported handler, so scripts that use them still find a function, and
    // saving as a strip is added.
    if (old) {
        Code_Function_Register("sprite_add_alpha", F_SpriteAddAlpha, 6, 1);
        Code_Function_Register("sprite_replace_alpha", F_SpriteReplaceAlpha, 7, 1);
    } else {
        Code_Function_Register("sprite_add_sprite", F_ResourceUnsupported, 1, 1);
        Code_Function_Register("sprite_replace_sprite", F_ResourceUnsupported, 2, 1);
        Code_Function_Register("sprite_save_strip", F_SpriteSaveStrip, 2, 1);
    }
    Code_Function_Register("sprite_delete", F_SpriteDelete, 1, 1);
    Code_Function_Register("sprite_duplicate", F_SpriteDuplicate, 1, 1);
    Code_Function_Register("sprite_assign", F_SpriteAssign, 2, 1);
    Code_Function_Register("sprite_merge", F_SpriteMerge, 2, 1);
    Code_Function_Register("sprite_save", F_SpriteSave, 3, 1);
    Code_Function_Register("sprite_prefetch", F_SpritePrefetch, 1, 1);
    Code_Function_Register("sprite_prefetch_multi", F_SpritePrefetchMulti, 1, 1);
    Code_Function_Register("sprite_flush", F_SpriteFlush, 1, 1);
    Code_Function_Register("sprite_flush_multi", F_SpriteFlushMulti, 1, 1);
    // The speed functions are registered only for the newer format; elsewhere the names are not
    // bound here.
    if (Game_IsNewFormat()) {
        Code_Function_Register("sprite_set_speed", F_SpriteSetSpeed, 3, 1);
        Code_Function_Register("sprite_get_speed_type", F_SpriteGetSpeedType, 1, 1);
        Code_Function_Register("sprite_get_speed", F_SpriteGetSpeed, 1, 1);
    }
}

void Background_RegisterFunctions() {
    // The older header adds one trailing argument, which the handlers shown here read as preload.
    // It is added to the counts below: background_add has 3 or 4 arguments, and F_BackgroundAdd
    // looks for the fourth with argc >= 4.
    const int32_t more = OldHeader() ? 1 : 0;
    Code_Function_Register("background_name", F_BackgroundGetName, 1, 1);
    Code_Function_Register("background_get_name", F_BackgroundGetName, 1, 1);
    Code_Function_Register("background_exists", F_BackgroundExists, 1, 1);
    Code_Function_Register("background_get_width", F_BackgroundGetWidth, 1, 1);
    Code_Function_Register("background_get_height", F_BackgroundGetHeight, 1, 1);
    Code_Function_Register("background_get_transparent", F_BackgroundGetTransparent, 1, 1);
    Code_Function_Register("background_get_smooth", F_BackgroundGetSmooth, 1, 1);
    Code_Function_Register("background_get_preload", F_BackgroundGetPreload, 1, 1);
    Code_Function_Register("background_set_alpha_from_background", F_BackgroundSetAlphaFromBackground, 2, 1);
    // Both spellings lead to the same handler and must keep the same count.
    Code_Function_Register("background_create_color", F_BackgroundCreateColour, 3 + more, 1);
    Code_Function_Register("background_create_colour", F_BackgroundCreateColour, 3 + more, 1);
    // The index makes this one longer than background_add, so its preload test is argc >= 5,
    // matching 4 + 1.
    Code_Function_Register("background_replace", F_BackgroundReplace, 4 + more, 1);
    Code_Function_Register("background_create_from_screen", F_BackgroundCreateFromScreen, 6 + more, 1);
    Code_Function_Register("background_create_from_surface", F_BackgroundCreateFromSurface, 7 + more, 1);
    Code_Function_Register("background_create_gradient", F_BackgroundCreateGradient, 5 + more, 1);
    Code_Function_Register("background_add", F_BackgroundAdd, 3 + more, 1);
    // The same split as for sprites: alpha functions with the older header, otherwise names that
    // report themselves as unsupported.
    if (more) {
        Code_Function_Register("background_add_alpha", F_BackgroundAddAlpha, 2, 1);
        Code_Function_Register("background_replace_alpha", F_BackgroundReplaceAlpha, 3, 1);
    } else {
        Code_Function_Register("background_add_background", F_ResourceUnsupported, 1, 1);
        Code_Function_Register("background_replace_background", F_ResourceUnsupported, 2, 1);
    }
    Code_Function_Register("background_delete", F_BackgroundDelete, 1, 1);
    Code_Function_Register("background_duplicate", F_BackgroundDuplicate, 1, 1);
    Code_Function_Register("background_assign", F_BackgroundAssign, 2, 1);
    Code_Function_Register("background_save", F_BackgroundSave, 2, 1);
    Code_Function_Register("background_prefetch", F_BackgroundPrefetch, 1, 1);
    // The flush names are bound to the prefetch handlers, here and in the multi pair below, so a
    // change to one of those handlers affects both names.
    Code_Function_Register("background_flush", F_BackgroundPrefetch, 1, 1);
    Code_Function_Register("background_prefetch_multi", F_BackgroundPrefetchMulti, 1, 1);
    Code_Function_Register("background_flush_multi", F_BackgroundPrefetchMulti, 1, 1);
}
