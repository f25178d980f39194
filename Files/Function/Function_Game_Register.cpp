// The motion, instance and room group's registration table. The order of the rows fixes the
// built-in indices that compiled code is bound to. Rows naming F_GamePending wait for the service
// that implements them; each will name its own body then, in the same place.
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Game_Builtins.h"

namespace {

// Binds each script name of the group to its body and argument count, then registers them all in
// table order. The rows are constant data checked at build time for their number, and
// Game_RegisterFunctions is the only code that walks them. A row's position matters as much as its
// content, because the index a built-in gets follows from it.
struct GameRow {
    // The rows use string literals, so the pointer stays valid for the whole run and may be kept
    // after registration.
    const char* name;
    // Bodies may repeat: move_bounce and move_bounce_solid share one, as do the two transition
    // rows and the rows that wait on F_GamePending.
    BuiltinFunctionPtr function;
    // The count has to cover the highest argument the body reads: F_InstanceCreateLayer reads
    // args[3], so its row says 4. With -1 the body must check argc itself, as F_InstanceDestroy
    // does.
    int32_t argc;  // -1 for any number
};

// Inserting, removing or swapping a row shifts the indices of the rows it displaces, and code
// already bound to them would call the wrong built-in. Counted from the start of the group,
// move_random is 0 and place_free is 1, so a new row put between them would move place_free to 2.
// Binding a waiting row to its own body changes no index, as long as the row stays where it is.
constexpr GameRow kGameRows[] = {
    {"move_random", F_MoveRandom, 2},
    {"place_free", F_PlaceFree, 2},
    {"place_empty", F_PlaceEmpty, 2},
    {"place_meeting", F_PlaceMeeting, 3},
    {"place_snapped", F_PlaceSnapped, 2},
    {"move_snap", F_MoveSnap, 2},
    {"move_towards_point", F_MoveTowardsPoint, 3},
    {"move_contact", F_MoveContact, 1},
    {"move_contact_solid", F_MoveContactSolid, 2},
    {"move_contact_all", F_MoveContactAll, 2},
    {"move_outside_solid", F_MoveOutsideSolid, 2},
    {"move_outside_all", F_MoveOutsideAll, 2},
    {"move_bounce", F_MoveBounceSolid, 1},
    {"move_bounce_solid", F_MoveBounceSolid, 1},
    {"move_bounce_all", F_MoveBounceAll, 1},
    {"move_wrap", F_MoveWrap, 3},
    {"motion_set", F_MotionSet, 2},
    {"motion_add", F_MotionAdd, 2},
    {"distance_to_point", F_DistanceToPoint, 2},
    {"distance_to_object", F_DistanceToObject, 1},
    {"path_start", F_PathStart, 4},
    {"path_end", F_PathEnd, 0},
    {"mp_linear_step", F_MPLinearStep, 4},
    {"mp_linear_path", F_MPLinearPath, 5},
    {"mp_linear_step_object", F_MPLinearStepObject, 4},
    {"mp_linear_path_object", F_MPLinearPathObject, 5},
    {"mp_potential_settings", F_MPPotentialSettings, 4},
    {"mp_potential_step", F_MPPotentialStep, 4},
    {"mp_potential_path", F_MPPotentialPath, 6},
    {"mp_potential_step_object", F_MPPotentialStepObject, 4},
    {"mp_potential_path_object", F_MPPotentialPathObject, 6},
    {"mp_grid_create", F_MPGridCreate, 6},
    {"mp_grid_destroy", F_MPGridDestroy, 1},
    {"mp_grid_clear_all", F_MPGridClearAll, 1},
    {"mp_grid_clear_cell", F_MPGridClearCell, 3},
    {"mp_grid_clear_rectangle", F_MPGridClearRectangle, 5},
    {"mp_grid_add_cell", F_MPGridAddCell, 3},
    {"mp_grid_get_cell", F_MPGridGetCell, 3},
    {"mp_grid_add_rectangle", F_MPGridAddRectangle, 5},
    {"mp_grid_add_instances", F_MPGridAddInstances, 3},
    {"mp_grid_path", F_MPGridPath, 7},
    {"mp_grid_draw", F_GamePending, 1},
    {"mp_grid_to_ds_grid", F_GamePending, 2},
    {"collision_point", F_CollisionPoint, 5},
    {"collision_rectangle", F_CollisionRectangle, 7},
    {"collision_circle", F_CollisionCircle, 6},
    {"collision_ellipse", F_CollisionEllipse, 7},
    {"collision_line", F_CollisionLine, 7},
    {"instance_find", F_InstanceFind, 2},
    {"instance_exists", F_InstanceExists, 1},
    {"instance_number", F_InstanceNumber, 1},
    {"instance_position", F_InstancePosition, 3},
    {"instance_nearest", F_InstanceNearest, 3},
    {"instance_furthest", F_InstanceFurthest, 3},
    {"instance_place", F_InstancePlace, 3},
    {"instance_create", F_InstanceCreate, 3},
    {"instance_create_depth", F_InstanceCreateDepth, 4},
    {"instance_create_layer", F_InstanceCreateLayer, 4},
    {"instance_copy", F_InstanceCopy, 1},
    {"instance_change", F_InstanceChange, 2},
    {"instance_destroy", F_InstanceDestroy, -1},
    {"instance_sprite", F_InstanceSprite, 1},
    {"position_empty", F_PositionEmpty, 2},
    {"position_meeting", F_PositionMeeting, 3},
    {"position_destroy", F_PositionDestroy, 2},
    {"position_change", F_PositionChange, 4},
    {"instance_id_get", F_GamePending, 1},
    {"instance_deactivate_all", F_GamePending, 1},
    {"instance_deactivate_object", F_GamePending, 1},
    {"instance_deactivate_region", F_GamePending, 6},
    {"instance_activate_all", F_GamePending, 0},
    {"instance_activate_object", F_GamePending, 1},
    {"instance_activate_region", F_GamePending, 5},
    {"instance_deactivate_region_special", F_GamePending, 8},
    {"room_goto", F_RoomGoto, 1},
    {"room_goto_previous", F_RoomGotoPrevious, 0},
    {"room_goto_next", F_RoomGotoNext, 0},
    {"room_previous", F_RoomPrevious, 1},
    {"room_next", F_RoomNext, 1},
    {"room_restart", F_RoomRestart, 0},
    {"game_end", F_GameEnd, 0},
    {"game_restart", F_GameRestart, 0},
    {"game_load", F_GamePending, 1},
    {"game_save", F_GamePending, 1},
    {"game_save_buffer", F_GamePending, 1},
    {"game_load_buffer", F_GamePending, 1},
    {"transition_define", F_TransitionUnsupported, 2},
    {"transition_exists", F_TransitionUnsupported, 1},
    {"sleep", F_Sleep, 1},
    {"point_in_rectangle", F_PointInRectangle, 6},
    {"point_in_triangle", F_PointInTriangle, 8},
    {"point_in_circle", F_PointInCircle, 5},
    {"rectangle_in_rectangle", F_RectangleInRectangle, 8},
    {"rectangle_in_triangle", F_RectangleInTriangle, 10},
    {"rectangle_in_circle", F_RectangleInCircle, 7},
};
// The array takes its length from its rows, and dividing its size by that of one row gives their
// number. A row added or lost by accident therefore stops the build. Two swapped rows keep the
// count at 95 and are not caught here.
static_assert(sizeof kGameRows / sizeof kGameRows[0] == 95, "the group registers 95 built-ins");

}  // namespace

// The loop goes from the first row to the last, so the order of registration is the order of the
// table. Nothing here guards against a second call, which would pass all the rows on again.
void Game_RegisterFunctions() {
    // Each row passes its own name, body and count, while the last argument is the same for the
    // whole group.
    for (const GameRow& row : kGameRows) Code_Function_Register(row.name, row.function, row.argc, 1);
}
