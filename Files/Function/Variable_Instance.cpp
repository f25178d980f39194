// The built-in variables of instances: getters and setters over the fields of CInstance, in the
// order that gives them the lowest indices of the built-in variable table.
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Variable/Variable_Convert.h"

using namespace builtin;

namespace {

using I = CInstance;
using V = ScriptValue;

// Plain fields: the getter reads the field, the setter stores the converted value.
#define FIELD_GET(name, expr) \
    bool Get_##name(I* i, int32_t, V* out) { return Real(out, double(expr)); }
#define FIELD_CONVERTED(name, field, convert)         \
    FIELD_GET(name, i->field)                         \
    bool Set_##name(I* i, int32_t, V* v) {            \
        i->field = convert(Number(v));                \
        return true;                                  \
    }
#define FIELD_F32(name, field) FIELD_CONVERTED(name, field, float)
#define FIELD_INT(name, field) FIELD_CONVERTED(name, field, RoundIntF)
#define FIELD_FLAG(name, field) FIELD_CONVERTED(name, field, Flag)
#define FIELD_POSITIVE_FLAG(name, field) FIELD_CONVERTED(name, field, PositiveFlag)
// Fields whose changes go through the instance (coupled motion, the box, the collision tree).
#define FIELD_THROUGH(name, field, call)              \
    FIELD_GET(name, i->field)                         \
    bool Set_##name(I* i, int32_t, V* v) {            \
        const float value = float(Number(v));         \
        call;                                         \
        return true;                                  \
    }

FIELD_THROUGH(x, x, i->SetPosition(value, i->y))
FIELD_THROUGH(y, y, i->SetPosition(i->x, value))
FIELD_F32(xprevious, xprevious)
FIELD_F32(yprevious, yprevious)
FIELD_F32(xstart, xstart)
FIELD_F32(ystart, ystart)
FIELD_THROUGH(hspeed, hspeed, i->SetHSpeed(value))
FIELD_THROUGH(vspeed, vspeed, i->SetVSpeed(value))
FIELD_THROUGH(direction, direction, i->SetDirection(value))
FIELD_THROUGH(speed, speed, i->SetSpeed(value))
FIELD_F32(friction, friction)
FIELD_F32(gravity, gravity)
FIELD_F32(gravity_direction, gravity_direction)
FIELD_GET(object_index, i->object_index)
FIELD_GET(id, i->id)
FIELD_FLAG(solid, solid)
FIELD_FLAG(visible, visible)
FIELD_FLAG(persistent, persistent)

// An alarm number outside 0 to 11 is taken as alarm 0, for reading and writing alike.
bool Get_alarm(I* i, int32_t index, V* out) { return Real(out, i->GetAlarm(Slot(index, kInstanceAlarmCount))); }
bool Set_alarm(I* i, int32_t index, V* v) {
    i->SetAlarm(Slot(index, kInstanceAlarmCount), RoundIntF(Number(v)));
    return true;
}

// A new depth takes effect in the room's depth order at the flush after the running phase, so
// the list a phase walks is never reordered under it; the instance is listed once.
FIELD_GET(depth, i->depth)
bool Set_depth(I* i, int32_t, V* v) {
    const float depth = float(Number(v));
    if (depth == i->depth) return true;
    i->depth = depth;
    Layer_ChangeInstanceDepth(Room_GetCurrent(), i);
    Instance_PendingDepthChanges().AppendUnique(i);
    return true;
}

int32_t Box(I* i, int32_t I::*edge) {
    if (i->bbox_dirty) i->ComputeBoundingBox(true);
    return i->*edge;
}
FIELD_GET(bbox_left, Box(i, &I::bbox_left))
FIELD_GET(bbox_right, Box(i, &I::bbox_right))
FIELD_GET(bbox_top, Box(i, &I::bbox_top))
FIELD_GET(bbox_bottom, Box(i, &I::bbox_bottom))

FIELD_GET(sprite_index, i->sprite_index)
bool Set_sprite_index(I* i, int32_t, V* v) {
    i->SetSpriteIndex(Value_ToInt32(v));
    return true;
}
// No wrap and no check against the frame count.
FIELD_F32(image_index, image_index)

bool Get_image_single(I* i, int32_t, V* out) { return Real(out, i->image_speed != 0.0f ? -1.0 : i->image_index); }
bool Set_image_single(I* i, int32_t, V* v) {
    const double value = Number(v);
    if (value < 0.0) {
        i->image_speed = 1.0f;
    } else {
        i->image_index = float(value);
        i->image_speed = 0.0f;
    }
    return true;
}

FIELD_GET(image_number, i->GetImageNumber())

// Sprite measures scaled by the instance; 0 without a sprite.
double SpriteMeasure(const I* i, int32_t SpriteGeometry::*field, float I::*scale) {
    SpriteGeometry sprite;
    if (!Sprite_GetGeometry(i->sprite_index, &sprite)) return 0.0;
    return double(float(sprite.*field) * i->*scale);
}
FIELD_GET(sprite_width, SpriteMeasure(i, &SpriteGeometry::width, &I::image_xscale))
FIELD_GET(sprite_height, SpriteMeasure(i, &SpriteGeometry::height, &I::image_yscale))
FIELD_GET(sprite_xoffset, SpriteMeasure(i, &SpriteGeometry::xorigin, &I::image_xscale))
FIELD_GET(sprite_yoffset, SpriteMeasure(i, &SpriteGeometry::yorigin, &I::image_yscale))

FIELD_THROUGH(image_xscale, image_xscale, i->SetXScale(value))
FIELD_THROUGH(image_yscale, image_yscale, i->SetYScale(value))
FIELD_THROUGH(image_angle, image_angle, i->SetImageAngle(value))
FIELD_F32(image_alpha, image_alpha)
FIELD_GET(image_blend, i->image_blend)
bool Set_image_blend(I* i, int32_t, V* v) {
    i->image_blend = uint32_t(RoundIntF(Number(v)));
    return true;
}
FIELD_F32(image_speed, image_speed)
FIELD_GET(mask_index, i->mask_index)
bool Set_mask_index(I* i, int32_t, V* v) {
    i->SetMaskIndex(RoundIntF(Number(v)));
    return true;
}

FIELD_GET(path_index, i->path_index)
FIELD_THROUGH(path_position, path_position, i->SetPathPosition(value))
FIELD_THROUGH(path_positionprevious, path_positionprevious, i->SetPathPositionPrevious(value))
FIELD_THROUGH(path_speed, path_speed, i->SetPathSpeed(value))
FIELD_F32(path_scale, path_scale)
FIELD_F32(path_orientation, path_orientation)
FIELD_INT(path_endaction, path_endaction)
// No check that the timeline exists: the timeline phase skips a missing one.
FIELD_INT(timeline_index, timeline_index)
FIELD_F32(timeline_position, timeline_position)
FIELD_F32(timeline_speed, timeline_speed)
FIELD_POSITIVE_FLAG(timeline_running, timeline_running)
FIELD_POSITIVE_FLAG(timeline_loop, timeline_loop)

// Game-wide values registered among the instance variables.
FIELD_GET(async_load, Async_MapIds().load)
FIELD_GET(event_data, Async_MapIds().eventData)
FIELD_GET(iap_data, Async_MapIds().purchase)
FIELD_GET(display_aa, Graphics_GetMultisampleMask())
FIELD_GET(delta_time, Run_GetStepTime())
FIELD_GET(webgl_enabled, 1)

// Automatic layers are the runner's own: an instance on one reads as on no layer.
bool Get_layer(I* i, int32_t, V* out) {
    const CLayer* layer = i->on_layer ? Layer_FindById(Room_GetCurrent(), i->layer) : nullptr;
    return Real(out, (layer && !layer->automatic) ? i->layer : -1);
}
// An id without a layer leaves the instance on no layer with the id stored.
bool Set_layer(I* i, int32_t, V* v) {
    CRoom* room = Room_GetCurrent();
    Layer_RemoveInstance(room, i);
    i->layer = Double_ToInt32(Number(v));
    if (CLayer* layer = Layer_FindById(room, i->layer)) Layer_AddInstance(room, layer, i);
    return true;
}

#undef FIELD_GET
#undef FIELD_CONVERTED
#undef FIELD_F32
#undef FIELD_INT
#undef FIELD_FLAG
#undef FIELD_POSITIVE_FLAG
#undef FIELD_THROUGH

#define RW(name) {#name, Get_##name, Set_##name}
#define RO(name) {#name, Get_##name, nullptr}

const Entry kPosition[] = {
    RW(x), RW(y), RW(xprevious), RW(yprevious), RW(xstart), RW(ystart), RW(hspeed), RW(vspeed),
    RW(direction), RW(speed), RW(friction), RW(gravity), RW(gravity_direction), RO(object_index), RO(id),
    RW(alarm), RW(solid), RW(visible), RW(persistent), RW(depth), RO(bbox_left), RO(bbox_right), RO(bbox_top),
    RO(bbox_bottom), RW(sprite_index), RW(image_index), RW(image_single), RO(image_number), RO(sprite_width),
    RO(sprite_height), RO(sprite_xoffset), RO(sprite_yoffset), RW(image_xscale), RW(image_yscale),
    RW(image_angle), RW(image_alpha), RW(image_blend), RW(image_speed), RW(mask_index), RO(path_index),
    RW(path_position), RW(path_positionprevious), RW(path_speed), RW(path_scale), RW(path_orientation),
    RW(path_endaction), RW(timeline_index), RW(timeline_position), RW(timeline_speed), RW(timeline_running),
    RW(timeline_loop), RO(async_load), RO(event_data), RO(iap_data),
};

const Entry kRest[] = {RO(display_aa), RO(delta_time), RO(webgl_enabled), RW(layer)};

#undef RW
#undef RO

}  // namespace

void Variable_RegisterInstancePosition() {
    RegisterAll(kPosition);
    // Compiled code reaches these two fields directly: their getters and setters do nothing more.
    Variable_SetBuiltinField("x", kBuiltinFieldX);
    Variable_SetBuiltinField("y", kBuiltinFieldY);
}
void Variable_RegisterInstanceRest() { RegisterAll(kRest); }
