// The motion, path and motion-planning built-ins of the motion, instance and room group: they
// read their arguments, pass the calling instance to the motion commands and planners, and turn
// the answers into results.
#include <cmath>
#include <cstdint>

#include "Files/Base/Common.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Function_Game_Builtins.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Motion/Motion_Planning.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Instance_Iterator.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Class.h"
#include "Files/Motion/Motion_Collision.h"
#include "Files/Run/Run_CommandMotion.h"
#include "Platform/Double.h"

namespace {

// Lets scripts move the calling instance, measure distances from it and plan routes around
// obstacles. Each built-in unpacks its arguments by position, hands them with the instance to a
// motion command, a planner or a motion grid, and writes yes-or-no answers as 1 or 0. Grids and
// paths are named by number and looked up on each call, so a script creates them first and passes
// the number on. This value is the target that the planners get when the script names no object of
// its own.
constexpr int32_t kAll = -3;
// Bounds the search of F_MoveRandom, so that a room with no free spot cannot hold the game up.
constexpr int32_t kMoveRandomTries = 100;
// The answer of F_DistanceToObject when there is nothing to measure to. It is also the ceiling of
// that answer, since a distance must be smaller to replace it.
constexpr double kNoDistance = 1000000.0;

// nearbyint follows the current rounding mode, by default to the nearest whole number with halves
// going to the even one: 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(double v) { return Double_ToInt32(std::nearbyint(v)); }

// Wrapping 32-bit arithmetic, as the ranges were always computed.
int32_t Add32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
// Subtracting as unsigned makes an overflow wrap round, where signed overflow would be undefined
// behaviour: -2147483648 minus 1 gives 2147483647.
int32_t Sub32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// Self and other as the ids of their instances.
int32_t ResolveTarget(int32_t target, CInstance* self, CInstance* other) {
    // Target -1 stands for self and -2 for other. When that instance is null the number goes
    // through unchanged, as does an ordinary object or instance number.
    if (target == -1 && self) return self->id;
    if (target == -2 && other) return other->id;
    return target;
}

// Takes n down to a multiple of snap. Floor, unlike integer division, also goes down for negative
// numbers: with snap 16, 37 gives 32 and -5 gives -16. A snap of 0 or less leaves n alone, which
// also keeps the division away from zero.
int32_t SnapDown(int32_t n, int32_t snap) {
    return snap > 0 ? Double_ToInt32(double(snap) * std::floor(double(n) / snap)) : n;
}

const char kNoPath[] = "Trying to assign to a non-existing path.";

}  // namespace

// Puts the instance on a random free spot of the current room. It draws a position, snaps it to
// the steps asked for and takes the first one that Command_PlaceFree accepts; if none of the tries
// succeeds, the instance stays where it was.
void F_MoveRandom(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    CRoom* room = Room_GetCurrent();
    if (!self || !room) return;
    const int32_t hsnap = Arg_Int32(args, 0), vsnap = Arg_Int32(args, 1);
    int32_t xmin = 0, xmax = room->width, ymin = 0, ymax = room->height;
    // With a sprite or mask the range is narrowed so that the bounding box, not just the origin,
    // fits in the room. Without either there is no box to measure, and the origin may land
    // anywhere in the room.
    if (Sprite_Exists(self->sprite_index) || Sprite_Exists(self->mask_index)) {
        self->UpdateBoundingBox();
        // The distance from the box's left edge to the origin is the smallest x that keeps the box
        // inside. For x 100, a box from 84 to 115 and a room 640 wide, xmin is 16 and xmax is 640
        // + 100 - 115 = 625.
        xmin = Nearest(double(self->x) - self->bbox_left);
        xmax = Nearest(double(room->width) + self->x - self->bbox_right);
        ymin = Nearest(double(self->y) - self->bbox_top);
        ymax = Nearest(double(room->height) + self->y - self->bbox_bottom);
    }
    for (int32_t k = 0; k < kMoveRandomTries; ++k) {
        // The x draw comes before the y draw, in separate statements. Keep that order: swapping
        // them would give other positions for the same sequence of random numbers.
        const int32_t nx = SnapDown(Add32(xmin, int32_t(Random_Int(Sub32(xmax, xmin)))), hsnap);
        const int32_t ny = SnapDown(Add32(ymin, int32_t(Random_Int(Sub32(ymax, ymin)))), vsnap);
        if (Command_PlaceFree(self, float(nx), float(ny))) {
            self->SetPosition(float(nx), float(ny));
            return;
        }
    }
}

// Answers 1 when the instance lies on the snapping grid in both directions, and also when there is
// no instance.
void F_PlaceSnapped(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const double hsnap = Arg_Real(args, 0), vsnap = Arg_Real(args, 1);
    bool snapped = true;
    if (self) {
        // Measures how far v is from its nearest multiple of snap, with a tolerance for rounding
        // in the position. With snap 16, 47.9995 is 0.0005 away from 48 and counts as snapped,
        // while 40 is 8 away from 32 and does not. A snap of 0 or less switches the test off for
        // that direction.
        auto off = [](double v, double snap) { return snap > 0.0 && std::fabs(v - Nearest(v / snap) * snap) >= 0.001; };
        snapped = !off(self->x, hsnap) && !off(self->y, vsnap);
    }
    Value_SetReal(result, snapped ? 1 : 0);
}

void F_MoveSnap(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_MoveSnap(self, Arg_Float(args, 0), Arg_Float(args, 1));
}

void F_MoveTowardsPoint(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_MoveTowardsPoint(self, Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2));
}

// Chooses by the present position: from a free spot the instance moves up to contact, from an
// occupied one it is moved out. Both calls pass -1 where F_MoveContactSolid and F_MoveOutsideSolid
// pass a distance read from the script.
void F_MoveContact(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (!self) return;
    const float direction = Arg_Float(args, 0);
    if (Command_PlaceFree(self, self->x, self->y))
        Command_MoveContact(self, direction, -1.0f, false);
    else
        Command_MoveOutside(self, direction, -1.0f, false);
}

// Differs from F_MoveContactAll just in the last flag, false here and true there. The outside and
// bounce pairs below are told apart in the same way.
void F_MoveContactSolid(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_MoveContact(self, Arg_Float(args, 0), Arg_Float(args, 1), false);
}

void F_MoveContactAll(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_MoveContact(self, Arg_Float(args, 0), Arg_Float(args, 1), true);
}

void F_MoveOutsideSolid(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_MoveOutside(self, Arg_Float(args, 0), Arg_Float(args, 1), false);
}

void F_MoveOutsideAll(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_MoveOutside(self, Arg_Float(args, 0), Arg_Float(args, 1), true);
}

void F_MoveBounceSolid(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_MoveBounce(self, Arg_Bool(args, 0), false);
}

void F_MoveBounceAll(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    Command_MoveBounce(self, Arg_Bool(args, 0), true);
}

// Brings an instance that has left the room by more than the margin back in at the opposite side,
// for the directions switched on.
void F_MoveWrap(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    CRoom* room = Room_GetCurrent();
    if (!self || !room) return;
    const bool horizontal = Arg_Bool(args, 0), vertical = Arg_Bool(args, 1);
    const float margin = Arg_Float(args, 2);
    auto wrap = [margin](float v, float size) {
        // The overshoot is carried over, so the motion stays even. With size 640 and margin 16,
        // -20 lies 4 beyond the left limit and becomes 652, which is 4 short of the right limit
        // 656. One call shifts by one span of 672, so -2000 becomes -1328 and is still outside.
        if (v < -margin) v = size + v + 2.0f * margin;
        if (v > size + margin) v = v - size - 2.0f * margin;
        return v;
    };
    if (horizontal) self->SetPosition(wrap(self->x, float(room->width)), self->y);
    // Reads x again from the instance, so a horizontal wrap made just before is kept.
    if (vertical) self->SetPosition(self->x, wrap(self->y, float(room->height)));
}

void F_MotionSet(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (!self) return;
    self->SetDirection(Arg_Float(args, 0));
    self->SetSpeed(Arg_Float(args, 1));
}

void F_MotionAdd(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (self) self->AddMotion(Arg_Float(args, 0), Arg_Float(args, 1));
}

// Distance from the point to the nearest part of the bounding box, 0 inside it. Without an
// instance the result is not written.
void F_DistanceToPoint(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    if (!self) return;
    self->UpdateBoundingBox();
    // The gap keeps its sign, which the squaring below removes. For a box from 10 to 20 both ways
    // and the point (23, 6), dx is 3 and dy is -4, so the answer is 5.
    const double dx = x < self->bbox_left ? x - self->bbox_left : (x > self->bbox_right ? x - self->bbox_right : 0.0);
    const double dy = y < self->bbox_top ? y - self->bbox_top : (y > self->bbox_bottom ? y - self->bbox_bottom : 0.0);
    Value_SetReal(result, std::sqrt(dx * dx + dy * dy));
}

// Finds the smallest distance between the caller's bounding box and the boxes of the active
// instances that match the target. With no caller or no match the start value is returned.
void F_DistanceToObject(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    double best = kNoDistance;
    if (self) {
        self->UpdateBoundingBox();
        CInstanceIterator it;
        it.Init(Arg_Int32(args, 0), self, other, false);
        for (CInstance* p = it.Current(); p; it.Next(), p = it.Current()) {
            // The caller may match its own target, and its distance to itself would be 0 and hide
            // the real answer.
            if (p == self || !p->IsActive()) continue;
            p->UpdateBoundingBox();
            // Gaps between the boxes, 0 where they overlap; squared in 64 bits so that far
            // instances do not wrap round.
            int64_t gx = 0, gy = 0;
            // At most one branch applies, as a box cannot lie on both sides. A box from 40 to 71
            // beside one from 0 to 31 gives a gap of 40 - 31 = 9.
            if (p->bbox_right < self->bbox_left)
                gx = int64_t(p->bbox_right) - self->bbox_left;
            else if (self->bbox_right < p->bbox_left)
                gx = int64_t(p->bbox_left) - self->bbox_right;
            if (p->bbox_bottom < self->bbox_top)
                gy = int64_t(p->bbox_bottom) - self->bbox_top;
            else if (self->bbox_bottom < p->bbox_top)
                gy = int64_t(p->bbox_top) - self->bbox_bottom;
            // The root is narrowed to float on purpose of comparison and result alike, so the
            // script sees a value of float precision.
            const double d = float(std::sqrt(double(gx * gx + gy * gy)));
            if (d < best) best = d;
        }
    }
    Value_SetReal(result, best);
}

void F_PathStart(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (!self) return;
    const int32_t path = Arg_Int32(args, 0);
    const float speed = Arg_Float(args, 1);
    const int32_t endAction = Arg_Int32(args, 2);
    const bool absolute = Arg_Bool(args, 3);
    // The script's last argument is passed on negated: absolute true reaches StartPath as false.
    self->StartPath(path, speed, 1.0f, 0.0f, !absolute, endAction);
}

// Ends a path through StartPath itself, with path -1 and speed 0, so starting and ending share one
// entry point.
void F_PathEnd(ScriptValue*, CInstance* self, CInstance*, int, ScriptValue*) {
    if (self) self->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

// ---------------------------------------------------------------------------------------------

void F_MPLinearStep(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    // The plain form tests against kAll and lets the script decide the last flag; the object form
    // names a target and passes true for it.
    const bool reached = Command_MPLinearStep(self, Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), kAll,
                                              Arg_Bool(args, 3));
    Value_SetReal(result, reached ? 1 : 0);
}

void F_MPLinearStepObject(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    // Resolved here because the planner is given self but not other, so a target of -2 would have
    // nothing to refer to there. Argument 3 is the target in this form, not the flag.
    const int32_t target = ResolveTarget(Arg_Int32(args, 3), self, other);
    const bool reached =
        Command_MPLinearStep(self, Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), target, true);
    Value_SetReal(result, reached ? 1 : 0);
}

void F_MPPotentialStep(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const bool reached = Command_MPPotentialStep(self, Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2),
                                                 kAll, Arg_Bool(args, 3));
    Value_SetReal(result, reached ? 1 : 0);
}

void F_MPPotentialStepObject(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = ResolveTarget(Arg_Int32(args, 3), self, other);
    const bool reached =
        Command_MPPotentialStep(self, Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), target, true);
    Value_SetReal(result, reached ? 1 : 0);
}

// Plans into an existing path and answers whether a route was found. The path number is checked
// before Path_Get; when it names no path, an error is shown and the result is left unwritten. The
// other path planners below keep the same order.
void F_MPLinearPath(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t path = Arg_Int32(args, 0);
    if (!Path_Exists(path)) {
        Error_ShowAction(kNoPath, false);
        return;
    }
    const bool found = Command_MPLinearPath(self, Path_Get(path), Arg_Float(args, 1), Arg_Float(args, 2),
                                            Arg_Float(args, 3), kAll, Arg_Bool(args, 4));
    Value_SetReal(result, found ? 1 : 0);
}

void F_MPLinearPathObject(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t path = Arg_Int32(args, 0);
    if (!Path_Exists(path)) {
        Error_ShowAction(kNoPath, false);
        return;
    }
    // The target takes the place of the flag that the plain form reads from argument 4.
    const int32_t target = ResolveTarget(Arg_Int32(args, 4), self, other);
    const bool found = Command_MPLinearPath(self, Path_Get(path), Arg_Float(args, 1), Arg_Float(args, 2),
                                            Arg_Float(args, 3), target, true);
    Value_SetReal(result, found ? 1 : 0);
}

void F_MPPotentialPath(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t path = Arg_Int32(args, 0);
    if (!Path_Exists(path)) {
        Error_ShowAction(kNoPath, false);
        return;
    }
    // The potential planner takes one number more than the linear one, argument 4, which moves the
    // flag to argument 5, or the target in the object form.
    const bool found = Command_MPPotentialPath(self, Path_Get(path), Arg_Float(args, 1), Arg_Float(args, 2),
                                               Arg_Float(args, 3), Arg_Float(args, 4), kAll, Arg_Bool(args, 5));
    Value_SetReal(result, found ? 1 : 0);
}

void F_MPPotentialPathObject(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t path = Arg_Int32(args, 0);
    if (!Path_Exists(path)) {
        Error_ShowAction(kNoPath, false);
        return;
    }
    const int32_t target = ResolveTarget(Arg_Int32(args, 5), self, other);
    const bool found = Command_MPPotentialPath(self, Path_Get(path), Arg_Float(args, 1), Arg_Float(args, 2),
                                               Arg_Float(args, 3), Arg_Float(args, 4), target, true);
    Value_SetReal(result, found ? 1 : 0);
}

// Passes no instance on, so the settings are not tied to the one that calls.
void F_MPPotentialSettings(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Command_MPPotentialSettings(Arg_Float(args, 0), Arg_Float(args, 1), Arg_Float(args, 2), Arg_Bool(args, 3));
}

// ---------------------------------------------------------------------------------------------

void F_MPGridCreate(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The number returned is what the other grid built-ins take as their argument 0.
    Value_SetReal(result, MotionGrid_Create(Arg_Int32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3),
                                      Arg_Int32(args, 4), Arg_Int32(args, 5)));
}

// The motion grid's cells as numbers into a data-structure grid of the same size.
void F_MPGridToDsGrid(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0));
    CDS_Grid* cells = DsGrid_Table().Get(Arg_Int32(args, 1));
    if (!grid || !cells) return Error_ShowAction("Invalid source or destination grid", false);
    // Both dimensions must match, not just the number of cells: 20 by 15 into 15 by 20 is refused.
    // The loops below can then use the same column and row on both sides without going out of
    // range.
    if (cells->Width() != grid->HorizontalCells() || cells->Height() != grid->VerticalCells())
        return Error_ShowAction("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
    for (int32_t row = 0; row < grid->VerticalCells(); ++row) {
        for (int32_t column = 0; column < grid->HorizontalCells(); ++column) {
            ScriptValue number;
            Value_MakeReal(&number, grid->GetCell(column, row));
            cells->SetCell(column, row, &number);
        }
    }
}

// A number that names no grid is passed over without an error, as in the clearing and adding
// built-ins below.
void F_MPGridDraw(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0))) grid->Draw();
}

void F_MPGridDestroy(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    MotionGrid_Destroy(Arg_Int32(args, 0));
}

void F_MPGridClearAll(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0))) grid->ClearAll();
}

void F_MPGridClearCell(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0))) grid->SetCell(Arg_Int32(args, 1), Arg_Int32(args, 2), 0);
}

// Marks a cell with -1, where F_MPGridClearCell writes 0. The rectangle forms use the same two
// values.
void F_MPGridAddCell(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0))) grid->SetCell(Arg_Int32(args, 1), Arg_Int32(args, 2), -1);
}

void F_MPGridGetCell(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0));
    // A missing grid answers -1, the same value an added cell holds, so a script cannot tell the
    // two apart.
    Value_SetReal(result, grid ? grid->GetCell(Arg_Int32(args, 1), Arg_Int32(args, 2)) : -1);
}

void F_MPGridClearRectangle(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0)))
        grid->SetRectangle(Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4), 0);
}

void F_MPGridAddRectangle(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0)))
        grid->SetRectangle(Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4), -1);
}

// Adds the active instances that match the target; deactivated ones leave no mark on the grid.
void F_MPGridAddInstances(ScriptValue*, CInstance* self, CInstance* other, int, ScriptValue* args) {
    CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0));
    if (!grid) return;
    const bool precise = Arg_Bool(args, 2);
    CInstanceIterator it;
    it.Init(Arg_Int32(args, 1), self, other, false);
    for (CInstance* i = it.Current(); i; it.Next(), i = it.Current())
        if (i->IsActive()) grid->AddInstance(i, precise);
}

// Looks the grid up first: without it the answer is 0 and no error is shown, even if the path is
// missing too. A missing path with a valid grid shows the error and leaves the result unwritten.
void F_MPGridPath(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    CGrid* grid = MotionGrid_Get(Arg_Int32(args, 0));
    if (!grid) {
        Value_SetReal(result, 0);
        return;
    }
    const int32_t path = Arg_Int32(args, 1);
    if (!Path_Exists(path)) {
        Error_ShowAction(kNoPath, false);
        return;
    }
    const bool found = grid->FindPath(Path_Get(path), Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4),
                                      Arg_Int32(args, 5), Arg_Bool(args, 6));
    Value_SetReal(result, found ? 1 : 0);
}
