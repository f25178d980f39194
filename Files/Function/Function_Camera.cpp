// The camera and view built-ins. Results are numbers, -1 when the camera does not exist; a call
// with a wrong argument count shows the built-in's own message and gives -1.
#include <cmath>
#include <string>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Support.h"
#include "Files/Room/Room_Class.h"

namespace {

// Turns script calls into reads and writes of camera fields and of the view slots of the current
// room. A handler checks its argument count first, then finds its camera by id or its slot by
// index, and touches fields only once that has succeeded. Two families of macros stamp out the
// uniform getters and setters, while creation, matrices and the active and default cameras have
// handlers of their own. The table at the end ties the handlers to their script names for
// registration.
#define CAMERA_BUILTIN(name) void name(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args)

// False (with the built-in's message and -1) when the count is not the one it takes.
bool Count(ScriptValue* result, int argc, int wanted, const char* name) {
    // A matching count leaves the result untouched, so a setter that succeeds writes no value of
    // its own.
    if (argc == wanted) return true;
    Error_Show((std::string(name) + "() - wrong number of arguments").c_str(), false);
    Value_SetReal(result, -1);
    return false;
}

// The camera of argument 0; null (with the result -1) when there is none.
CCamera* CameraArg(ScriptValue* result, ScriptValue* args) {
    // Callers only have to return on null, since the -1 is already in the result by then.
    CCamera* camera = CameraManager_GetCamera(Arg_Int32(args, 0));
    if (!camera) Value_SetReal(result, -1);
    return camera;
}

// Builds a new script array of one row from 16 floats. The old value of the result is released
// before the new record takes its place.
void MakeRealArray(ScriptValue* result, const float values[16]) {
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
    // Storing index 15 first grows the row to its full length at once, and the other fifteen
    // stores then land inside it.
    for (int32_t i = 15; i >= 0; --i) {
        ScriptValue v;
        Value_MakeReal(&v, double(values[i]));
        Array_StoreElement(result, &v, i);
    }
}

// Sets a matrix from an array argument of one row of 16 numbers.
void SetMatrix(ScriptValue* result, int argc, ScriptValue* args, const char* name, bool viewMatrix) {
    // The count comes first because the lines below read arguments 0 and 1. A bad count or an
    // unknown camera gives -1, while a bad array shows a message and leaves the result as it was.
    if (!Count(result, argc, 2, name)) return;
    CCamera* camera = CameraArg(result, args);
    if (!camera) return;
    ScriptValue* array = &args[1];
    // Value_Kind is used here, not the raw kind word, so flag bits do not turn an array away. The
    // row count must be known to be at least 1 before rows[0] is read.
    if (Value_Kind(array) != VALUE_ARRAY || !array->arr || array->arr->rowCount < 1) {
        Error_ShowAction((std::string(name) + "() - array invalid (has it been created properly?)").c_str(), false);
        return;
    }
    const ArrayRow& row = array->arr->rows[0];
    // All 16 numbers have to sit in row 0. An array of four rows with four numbers each has a
    // length of 4 here and is refused.
    if (row.length != 16) {
        Error_ShowAction((std::string(name) + "() - must be 16 entries in array").c_str(), false);
        return;
    }
    // The numbers are converted into a local copy, so the camera receives the matrix whole, in one
    // call. Entry i becomes m[i] without transposing, the same order in which MakeRealArray hands
    // a matrix out.
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = float(Value_ToReal(&row.items[i]));
    if (viewMatrix) camera->SetViewMatrix(m);
    else camera->SetProjMatrix(m);
}

// A classic view slot of the current room; an index outside 0..7 is taken as 0.
RoomView* ViewArg(ScriptValue* args) {
    CRoom* room = Room_GetCurrent();
    // Without a current room the view getters answer -1 and the view setters do nothing.
    if (!room) return nullptr;
    int32_t index = Arg_Int32(args, 0);
    if (index < 0 || index > 7) index = 0;
    return room->views[index];
}

// Rounds to the nearest whole number instead of cutting off the fraction. In the default rounding
// mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundedArg(ScriptValue* args, int n) {
    const double v = std::nearbyint(Arg_Real(args, n));
    // Converting a double outside the int32 range is undefined in C++, so such values become
    // INT32_MIN. NaN fails both comparisons and ends there too. The upper bound is exclusive
    // because 2147483648 is one more than an int32 can hold.
    return v >= -2147483648.0 && v < 2147483648.0 ? int32_t(v) : INT32_MIN;
}

CAMERA_BUILTIN(F_CameraCreate) {
    if (argc != 0) {
        Error_Show("camera_create() - doesn't take any arguments", false);
        Value_SetReal(result, -1);
        return;
    }
    // Scripts hold only this id, and the other built-ins look the camera up by it again on each
    // call.
    Value_SetReal(result, CameraManager_CreateCamera()->GetId());
}

// Takes four to ten arguments: the view rectangle, then optional angle, target, speeds and borders
// in that order. An optional value can be given only if those before it are given too.
CAMERA_BUILTIN(F_CameraCreateView) {
    if (argc < 4) {
        Error_Show("camera_create_view() - must have at least 4 arguments", false);
        Value_SetReal(result, -1);
        return;
    }
    // The count is above 10 here, so Count is certain to fail. It is called for its message and
    // the -1.
    if (argc > 10) {
        Count(result, argc, 10, "camera_create_view");
        return;
    }
    // The camera is created only after both count checks, so a refused call leaves no camera
    // behind.
    CCamera* camera = CameraManager_CreateCamera();
    camera->viewX = Arg_Float(args, 0);
    camera->viewY = Arg_Float(args, 1);
    camera->viewWidth = Arg_Float(args, 2);
    camera->viewHeight = Arg_Float(args, 3);
    // From here on each argument has a fallback: angle and borders 0, target and speeds -1. With
    // six arguments, angle and target come from the script and both speeds stay at -1.
    camera->angle = argc > 4 ? Arg_Float(args, 4) : 0.0f;
    camera->target = argc > 5 ? Arg_Int32(args, 5) : -1;
    camera->speedX = argc > 6 ? Arg_Float(args, 6) : -1.0f;
    camera->speedY = argc > 7 ? Arg_Float(args, 7) : -1.0f;
    camera->borderX = argc > 8 ? Arg_Float(args, 8) : 0.0f;
    camera->borderY = argc > 9 ? Arg_Float(args, 9) : 0.0f;
    // The point passed is the middle of the view rectangle, not its corner: x 100 with width 640
    // gives 420, and y 50 with height 480 gives 290.
    camera->BuildOrthoView(camera->viewX + camera->viewWidth / 2.0f, camera->viewY + camera->viewHeight / 2.0f);
    Value_SetReal(result, camera->GetId());
}

CAMERA_BUILTIN(F_CameraDestroy) {
    // The id goes to the manager without a lookup through CameraArg, so an unknown id does not put
    // -1 into the result here.
    if (Count(result, argc, 1, "camera_destroy")) CameraManager_DestroyCamera(Arg_Int32(args, 0));
}

CAMERA_BUILTIN(F_CameraApply) {
    if (!Count(result, argc, 1, "camera_apply")) return;
    // The result is written only on failure, with -1 for a wrong count or an unknown camera.
    if (CCamera* camera = CameraArg(result, args)) camera->Apply();
}

CAMERA_BUILTIN(F_CameraGetActive) {
    if (!Count(result, argc, 0, "camera_get_active")) return;
    const CCamera* camera = CameraManager_GetActive();
    Value_SetReal(result, camera ? camera->GetId() : -1);
}

CAMERA_BUILTIN(F_CameraGetDefault) {
    if (!Count(result, argc, 0, "camera_get_default")) return;
    const int32_t id = Camera_GetDefaultId();
    // The stored default is only an id, so it is looked up before it is handed out. An id that no
    // longer leads to a camera answers -1.
    Value_SetReal(result, CameraManager_GetCamera(id) ? id : -1);
}

CAMERA_BUILTIN(F_CameraSetDefault) {
    if (!Count(result, argc, 1, "camera_set_default")) return;
    const int32_t id = Arg_Int32(args, 0);
    // An id without a camera is ignored: the old default stays, no message is shown and the result
    // is not written.
    if (CameraManager_GetCamera(id)) Camera_SetDefaultId(id);
}

// Both matrix setters run through SetMatrix with the same checks, and the last argument picks the
// view or the projection matrix.
CAMERA_BUILTIN(F_CameraSetViewMat) { SetMatrix(result, argc, args, "camera_set_view_mat", true); }
CAMERA_BUILTIN(F_CameraSetProjMat) { SetMatrix(result, argc, args, "camera_set_proj_mat", false); }

// The setters of one camera field from argument 1 (and 2).
#define CAMERA_SETTER(function, name, count, body)  \
    CAMERA_BUILTIN(function) {                      \
        if (!Count(result, argc, count, name)) return; \
        CCamera* camera = CameraArg(result, args);  \
        if (!camera) return;                        \
        body;                                       \
    }

// Each body is one expression. Where several fields are set, the outer parentheses keep the commas
// from splitting the macro's arguments. Position, size and angle also set rebuild, because they
// change what the view matrix is made from, but no matrix is computed here. Scripts, speed, border
// and target leave rebuild alone, and a new setter has to choose between the two.
CAMERA_SETTER(F_CameraSetUpdateScript, "camera_set_update_script", 2, camera->updateScript = Arg_Int32(args, 1))
CAMERA_SETTER(F_CameraSetBeginScript, "camera_set_begin_script", 2, camera->beginScript = Arg_Int32(args, 1))
CAMERA_SETTER(F_CameraSetEndScript, "camera_set_end_script", 2, camera->endScript = Arg_Int32(args, 1))
CAMERA_SETTER(F_CameraSetViewPos, "camera_set_view_pos", 3,
              (camera->viewX = Arg_Float(args, 1), camera->viewY = Arg_Float(args, 2), camera->rebuild = 1))
CAMERA_SETTER(F_CameraSetViewSize, "camera_set_view_size", 3,
              (camera->viewWidth = Arg_Float(args, 1), camera->viewHeight = Arg_Float(args, 2), camera->rebuild = 1))
CAMERA_SETTER(F_CameraSetViewSpeed, "camera_set_view_speed", 3,
              (camera->speedX = Arg_Float(args, 1), camera->speedY = Arg_Float(args, 2)))
CAMERA_SETTER(F_CameraSetViewBorder, "camera_set_view_border", 3,
              (camera->borderX = Arg_Float(args, 1), camera->borderY = Arg_Float(args, 2)))
CAMERA_SETTER(F_CameraSetViewAngle, "camera_set_view_angle", 2,
              (camera->angle = Arg_Float(args, 1), camera->rebuild = 1))
CAMERA_SETTER(F_CameraSetViewTarget, "camera_set_view_target", 2, camera->target = Arg_Int32(args, 1))

CAMERA_BUILTIN(F_CameraGetViewMat) {
    if (!Count(result, argc, 1, "camera_get_view_mat")) return;
    // The script gets a copy: changing the array does not change the camera until it is passed to
    // camera_set_view_mat.
    if (CCamera* camera = CameraArg(result, args)) MakeRealArray(result, camera->view);
}

CAMERA_BUILTIN(F_CameraGetProjMat) {
    if (!Count(result, argc, 1, "camera_get_proj_mat")) return;
    if (CCamera* camera = CameraArg(result, args)) MakeRealArray(result, camera->projection);
}

// The getters of one camera field.
#define CAMERA_GETTER(function, name, field)              \
    CAMERA_BUILTIN(function) {                            \
        if (!Count(result, argc, 1, name)) return;        \
        if (CCamera* camera = CameraArg(result, args)) Value_SetReal(result, double(camera->field)); \
    }

// The third macro argument is the bare member name that follows camera->. Fields set through
// Arg_Float keep float precision, so a speed of 0.1 reads back as about 0.1000000015.
CAMERA_GETTER(F_CameraGetUpdateScript, "camera_get_update_script", updateScript)
CAMERA_GETTER(F_CameraGetBeginScript, "camera_get_begin_script", beginScript)
CAMERA_GETTER(F_CameraGetEndScript, "camera_get_end_script", endScript)
CAMERA_GETTER(F_CameraGetViewX, "camera_get_view_x", viewX)
CAMERA_GETTER(F_CameraGetViewY, "camera_get_view_y", viewY)
CAMERA_GETTER(F_CameraGetViewWidth, "camera_get_view_width", viewWidth)
CAMERA_GETTER(F_CameraGetViewHeight, "camera_get_view_height", viewHeight)
CAMERA_GETTER(F_CameraGetViewSpeedX, "camera_get_view_speed_x", speedX)
CAMERA_GETTER(F_CameraGetViewSpeedY, "camera_get_view_speed_y", speedY)
CAMERA_GETTER(F_CameraGetViewBorderX, "camera_get_view_border_x", borderX)
CAMERA_GETTER(F_CameraGetViewBorderY, "camera_get_view_border_y", borderY)
CAMERA_GETTER(F_CameraGetViewAngle, "camera_get_view_angle", angle)
CAMERA_GETTER(F_CameraGetViewTarget, "camera_get_view_target", target)

// The view getters and setters: the room's view slot fields.
#define VIEW_GETTER(function, name, expression)        \
    CAMERA_BUILTIN(function) {                         \
        if (!Count(result, argc, 1, name)) return;     \
        const RoomView* v = ViewArg(args);             \
        Value_SetReal(result, v ? double(expression) : -1.0); \
    }

VIEW_GETTER(F_ViewGetCamera, "view_get_camera", v->cameraId)
VIEW_GETTER(F_ViewGetVisible, "view_get_visible", v->visible)
VIEW_GETTER(F_ViewGetXPort, "view_get_xport", v->xport)
VIEW_GETTER(F_ViewGetYPort, "view_get_yport", v->yport)
VIEW_GETTER(F_ViewGetWPort, "view_get_wport", v->wport)
VIEW_GETTER(F_ViewGetHPort, "view_get_hport", v->hport)
VIEW_GETTER(F_ViewGetSurfaceId, "view_get_surface_id", v->surfaceId)

#define VIEW_SETTER(function, name, field)            \
    CAMERA_BUILTIN(function) {                        \
        if (!Count(result, argc, 2, name)) return;    \
        if (RoomView* v = ViewArg(args)) v->field = RoundedArg(args, 1); \
    }

VIEW_SETTER(F_ViewSetCamera, "view_set_camera", cameraId)
VIEW_SETTER(F_ViewSetXPort, "view_set_xport", xport)
VIEW_SETTER(F_ViewSetYPort, "view_set_yport", yport)
VIEW_SETTER(F_ViewSetWPort, "view_set_wport", wport)
VIEW_SETTER(F_ViewSetHPort, "view_set_hport", hport)
VIEW_SETTER(F_ViewSetSurfaceId, "view_set_surface_id", surfaceId)

CAMERA_BUILTIN(F_ViewSetVisible) {
    if (!Count(result, argc, 2, "view_set_visible")) return;
    // The stored value is 1 or 0, whatever number the script gives. Rounding comes first: 0.5
    // becomes 0 and hides the view, 0.6 becomes 1 and shows it, and negative numbers hide it.
    if (RoomView* v = ViewArg(args)) v->visible = RoundedArg(args, 1) >= 1 ? 1 : 0;
}

// The number in a row equals the count its handler insists on, except for camera_create_view,
// where 4 is the minimum and the handler itself allows up to ten. When a handler's count changes,
// its row has to change with it.
constexpr BuiltinRow kCameraRows[] = {
    {"camera_create", F_CameraCreate, 0},
    {"camera_create_view", F_CameraCreateView, 4},
    {"camera_destroy", F_CameraDestroy, 1},
    {"camera_apply", F_CameraApply, 1},
    {"camera_get_active", F_CameraGetActive, 0},
    {"camera_get_default", F_CameraGetDefault, 0},
    {"camera_set_default", F_CameraSetDefault, 1},
    {"camera_set_view_mat", F_CameraSetViewMat, 2},
    {"camera_set_proj_mat", F_CameraSetProjMat, 2},
    {"camera_set_update_script", F_CameraSetUpdateScript, 2},
    {"camera_set_begin_script", F_CameraSetBeginScript, 2},
    {"camera_set_end_script", F_CameraSetEndScript, 2},
    {"camera_set_view_pos", F_CameraSetViewPos, 3},
    {"camera_set_view_size", F_CameraSetViewSize, 3},
    {"camera_set_view_speed", F_CameraSetViewSpeed, 3},
    {"camera_set_view_border", F_CameraSetViewBorder, 3},
    {"camera_set_view_angle", F_CameraSetViewAngle, 2},
    {"camera_set_view_target", F_CameraSetViewTarget, 2},
    {"camera_get_view_mat", F_CameraGetViewMat, 1},
    {"camera_get_proj_mat", F_CameraGetProjMat, 1},
    {"camera_get_update_script", F_CameraGetUpdateScript, 1},
    {"camera_get_begin_script", F_CameraGetBeginScript, 1},
    {"camera_get_end_script", F_CameraGetEndScript, 1},
    {"camera_get_view_x", F_CameraGetViewX, 1},
    {"camera_get_view_y", F_CameraGetViewY, 1},
    {"camera_get_view_width", F_CameraGetViewWidth, 1},
    {"camera_get_view_height", F_CameraGetViewHeight, 1},
    {"camera_get_view_speed_x", F_CameraGetViewSpeedX, 1},
    {"camera_get_view_speed_y", F_CameraGetViewSpeedY, 1},
    {"camera_get_view_border_x", F_CameraGetViewBorderX, 1},
    {"camera_get_view_border_y", F_CameraGetViewBorderY, 1},
    {"camera_get_view_angle", F_CameraGetViewAngle, 1},
    {"camera_get_view_target", F_CameraGetViewTarget, 1},
    {"view_get_camera", F_ViewGetCamera, 1},
    {"view_get_visible", F_ViewGetVisible, 1},
    {"view_get_xport", F_ViewGetXPort, 1},
    {"view_get_yport", F_ViewGetYPort, 1},
    {"view_get_wport", F_ViewGetWPort, 1},
    {"view_get_hport", F_ViewGetHPort, 1},
    {"view_get_surface_id", F_ViewGetSurfaceId, 1},
    {"view_set_camera", F_ViewSetCamera, 2},
    {"view_set_visible", F_ViewSetVisible, 2},
    {"view_set_xport", F_ViewSetXPort, 2},
    {"view_set_yport", F_ViewSetYPort, 2},
    {"view_set_wport", F_ViewSetWPort, 2},
    {"view_set_hport", F_ViewSetHPort, 2},
    {"view_set_surface_id", F_ViewSetSurfaceId, 2},
};
// Adding or dropping a row stops the build until the number here is changed as well.
static_assert(sizeof kCameraRows / sizeof kCameraRows[0] == 47, "the camera module has 47 built-ins");

}  // namespace

// The handlers have internal linkage, so this table is their way out to the script engine.
void Camera_RegisterFunctions() {
    Code_Function_RegisterRows(kCameraRows, 1);
}
