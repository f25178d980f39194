// The built-in variables of the current room's backgrounds and views. The arrays take a slot
// number 0 to 7; any other (or none) is taken as slot 0, for reading and writing. Without a room
// they read 0 and writes change nothing.
#include "Files/Code/Code_RunState.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "Files/Room/Room_Class.h"
#include "Files/Variable/Variable_Convert.h"

using namespace builtin;

namespace {

using I = CInstance;
using V = ScriptValue;

// Null when there is no current room, otherwise what the slot holds, so the accessors test the
// pointer before they use it. An index of 9 lies outside 0 to 7 and gives slot 0.
RoomBackground* Background(int32_t index) {
    CRoom* room = Room_GetCurrent();
    return room ? room->backgrounds[Slot(index, kRoomBackgroundCount)] : nullptr;
}

// The same lookup for views: callers get null without a room and must test for it.
RoomView* View(int32_t index) {
    CRoom* room = Room_GetCurrent();
    return room ? room->views[Slot(index, kRoomViewCount)] : nullptr;
}

// Room-wide fields.
#define ROOM_FIELD(name, field, store)                      \
    bool Get_##name(I*, int32_t, V* out) {                  \
        const CRoom* room = Room_GetCurrent();              \
        return Real(out, room ? double(room->field) : 0.0); \
    }                                                       \
    bool Set_##name(I*, int32_t, V* v) {                    \
        const double value = Number(v);                     \
        if (CRoom* room = Room_GetCurrent()) room->field = store; \
        return true;                                        \
    }
// The last argument is pasted as text into the setter, where it uses the local named value;
// renaming that local breaks these uses. The setter converts the script value before it looks for
// a room, and returns true even when there is no room to store into.
ROOM_FIELD(background_color, colour, uint32_t(RoundInt(value)))
ROOM_FIELD(background_showcolor, showColour, PositiveFlag(value))
ROOM_FIELD(view_enabled, viewsEnabled, PositiveFlag(value))
#undef ROOM_FIELD

// Slot fields of the backgrounds (B) and views (W).
#define SLOT_FIELD(name, slot, field, store)                     \
    bool Get_##name(I*, int32_t index, V* out) {                 \
        const auto* s = slot(index);                             \
        return Real(out, s ? double(s->field) : 0.0);            \
    }                                                            \
    bool Set_##name(I*, int32_t index, V* v) {                   \
        const double value = Number(v);                          \
        if (auto* s = slot(index)) s->field = store;             \
        return true;                                             \
    }
#define B_FLAG(name, field) SLOT_FIELD(name, Background, field, PositiveFlag(value))
#define B_INT(name, field) SLOT_FIELD(name, Background, field, RoundInt(value))
#define B_F32(name, field) SLOT_FIELD(name, Background, field, float(value))
#define W_FLAG(name, field) SLOT_FIELD(name, View, field, PositiveFlag(value))
#define W_INT(name, field) SLOT_FIELD(name, View, field, RoundInt(value))
#define W_F32(name, field) SLOT_FIELD(name, View, field, float(value))

B_FLAG(background_visible, visible)
B_FLAG(background_foreground, foreground)
B_FLAG(background_htiled, tileHorizontal)
B_FLAG(background_vtiled, tileVertical)
B_INT(background_index, index)
B_F32(background_x, x)
B_F32(background_y, y)
B_F32(background_xscale, xscale)
B_F32(background_yscale, yscale)
B_F32(background_hspeed, hspeed)
B_F32(background_vspeed, vspeed)
B_F32(background_alpha, alpha)
B_INT(background_blend, blend)

// The size of the background the slot names; 0 when that background does not exist.
int32_t BackgroundSize(int32_t slot, bool height) {
    // The slot holds only a background index, so the size is looked up afresh on each read. Both
    // sizes start at 0, which is the answer when there is no room.
    const RoomBackground* b = Background(slot);
    int32_t width = 0, tall = 0;
    if (b) Background_GetSize(b->index, &width, &tall);
    return height ? tall : width;
}
// The slot's xscale is not applied here; the number is the one Background_GetSize reports.
bool Get_background_width(I*, int32_t index, V* out) { return Real(out, BackgroundSize(index, false)); }
// As for the width, yscale is left out of the result.
bool Get_background_height(I*, int32_t index, V* out) { return Real(out, BackgroundSize(index, true)); }

// Ignores the index and does not ask for a room: the number comes straight from the run state.
bool Get_view_current(I*, int32_t, V* out) { return Real(out, Run_GetViewCurrent()); }
// The macro chosen decides how a script's number is stored: W_FLAG keeps the result of
// PositiveFlag, W_INT rounds and W_F32 narrows to float. So 2.6 written to view_xport is stored as
// 3, and 0.1 written to view_xview reads back as about 0.1000000015.
W_FLAG(view_visible, visible)
W_F32(view_xview, xview)
W_F32(view_yview, yview)
W_F32(view_wview, wview)
W_F32(view_hview, hview)
W_F32(view_angle, angle)
W_INT(view_xport, xport)
W_INT(view_yport, yport)
W_INT(view_wport, wport)
W_INT(view_hport, hport)
W_INT(view_hborder, hborder)
W_INT(view_vborder, vborder)
W_INT(view_hspeed, hspeed)
W_INT(view_vspeed, vspeed)
W_INT(view_object, object)
W_INT(view_surface_id, surfaceId)
W_INT(view_camera, cameraId)

#undef SLOT_FIELD
#undef B_FLAG
#undef B_INT
#undef B_F32
#undef W_FLAG
#undef W_INT
#undef W_F32

#define RW(name) {#name, Get_##name, Set_##name}
#define RO(name) {#name, Get_##name, nullptr}

const Entry kBackgrounds[] = {
    {"background_color", Get_background_color, Set_background_color},
    {"background_colour", Get_background_color, Set_background_color},
    {"background_showcolor", Get_background_showcolor, Set_background_showcolor},
    {"background_showcolour", Get_background_showcolor, Set_background_showcolor},
    RW(background_visible), RW(background_foreground), RW(background_htiled), RW(background_vtiled),
    RW(background_index), RW(background_x), RW(background_y), RW(background_xscale), RW(background_yscale),
    RW(background_hspeed), RW(background_vspeed), RW(background_alpha), RW(background_blend),
    RO(background_width), RO(background_height),
};

// The RW and RO macros build the accessor names from the script name, so a row compiles only if a
// getter (and for RW a setter) of that exact name exists above. RO rows carry a null setter.
// Indices follow the order of registration, so a row put in the middle shifts the variables after
// it.
const Entry kViews[] = {
    RW(view_enabled), RO(view_current), RW(view_visible), RW(view_xview), RW(view_yview), RW(view_wview),
    RW(view_hview), RW(view_angle), RW(view_xport), RW(view_yport), RW(view_wport), RW(view_hport),
    RW(view_hborder), RW(view_vborder), RW(view_hspeed), RW(view_vspeed), RW(view_object), RW(view_surface_id),
    RW(view_camera),
};

#undef RW
#undef RO

}  // namespace

// Both spellings of colour and showcolour are entries of their own that share one getter and
// setter, so a write through one name is read through the other.
void Variable_RegisterBackgrounds() { RegisterAll(kBackgrounds); }
// Runs after the backgrounds in Variable_BuiltIn_Init; swapping the two calls would change the
// indices of both groups.
void Variable_RegisterViews() { RegisterAll(kViews); }
