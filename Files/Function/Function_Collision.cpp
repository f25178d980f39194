// The collision built-ins of the motion, instance and room group: which instance meets a point,
// a shape or a place, the instances at a point, and the point and rectangle tests of plain
// shapes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Game_Builtins.h"
#include "Files/Motion/Motion_Collision.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Run/Run_Command.h"

namespace {

// Answers script questions about what meets a point, a shape or a place. The first group of
// handlers converts its arguments, resolves self and other in the target where one is given, and
// leaves the search or the change to an engine command. The second group, from
// Math_PointInTriangle down, needs no instance and computes on plain float coordinates. Its
// rectangle tests answer 0 for no contact found, 1 for fully inside and 2 for partly.
constexpr int32_t kNoone = -4;
constexpr int32_t kAll = -3;

// Gives a value of kind bool. The other yes or no answers here are the reals 1 and 0, which
// is_bool tells apart from it.
void SetBool(ScriptValue* result, bool b) {
    Value_Free(result);
    Value_MakeBool(result, b);
}

void SetInstance(ScriptValue* result, const CInstance* found) { Value_SetReal(result, found ? found->id : kNoone); }

// Turns the script's -1 and -2 into the ids of the calling and the other instance: -1 from an
// instance with id 100005 becomes 100005. If that instance is null the number stays as it is, and
// so does any other target.
int32_t Target(ScriptValue* args, int n, CInstance* self, CInstance* other) {
    const int32_t target = Arg_Int32(args, n);
    if (target == -1 && self) return self->id;
    if (target == -2 && other) return other->id;
    return target;
}

float Arg(ScriptValue* args, int n) { return Arg_Float(args, n); }

}  // namespace

void F_PlaceFree(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Command_PlaceFree(self, Arg(args, 0), Arg(args, 1)) ? 1 : 0);
}

void F_PlaceEmpty(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Command_PlaceEmpty(self, Arg(args, 0), Arg(args, 1)) ? 1 : 0);
}

void F_PlaceMeeting(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const float x = Arg(args, 0), y = Arg(args, 1);
    const int32_t target = Target(args, 2, self, other);
    // A target of -4 is answered with 0 before the command is asked.
    Value_SetReal(result, target != kNoone && Command_PlaceMeeting(self, target, x, y) ? 1 : 0);
}

void F_CollisionPoint(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    SetInstance(result, Command_CollisionPoint(self, Arg(args, 0), Arg(args, 1), Target(args, 2, self, other),
                                               Arg_Bool(args, 3), Arg_Bool(args, 4)));
}

void F_CollisionRectangle(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    // The corners go on in the order the script gave them, with no sorting here.
    SetInstance(result, Command_CollisionRectangle(self, Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3),
                                                   Target(args, 4, self, other), Arg_Bool(args, 5), Arg_Bool(args, 6)));
}

void F_CollisionCircle(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const float x = Arg(args, 0), y = Arg(args, 1), r = Arg(args, 2);
    // A circle is passed as the ellipse that fills its square box: centre (50,40) with radius 10
    // becomes the corners (40,30) and (60,50).
    SetInstance(result, Command_CollisionEllipse(self, x - r, y - r, x + r, y + r, Target(args, 3, self, other),
                                                 Arg_Bool(args, 4), Arg_Bool(args, 5)));
}

void F_CollisionEllipse(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    SetInstance(result, Command_CollisionEllipse(self, Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3),
                                                 Target(args, 4, self, other), Arg_Bool(args, 5), Arg_Bool(args, 6)));
}

void F_CollisionLine(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    SetInstance(result, Command_CollisionLine(self, Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3),
                                              Target(args, 4, self, other), Arg_Bool(args, 5), Arg_Bool(args, 6)));
}

void F_InstancePosition(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    // The command is not told who is calling: self and other serve only to resolve the target. The
    // same holds for the nearest and furthest searches below, while F_InstancePlace does hand self
    // on.
    SetInstance(result, Command_InstancePosition(Arg(args, 0), Arg(args, 1), Target(args, 2, self, other)));
}

void F_InstanceNearest(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    SetInstance(result, Command_InstanceNearest(Arg(args, 0), Arg(args, 1), Target(args, 2, self, other)));
}

void F_InstanceFurthest(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    SetInstance(result, Command_InstanceFurthest(Arg(args, 0), Arg(args, 1), Target(args, 2, self, other)));
}

void F_InstancePlace(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    SetInstance(result, Command_InstancePlace(self, Arg(args, 0), Arg(args, 1), Target(args, 2, self, other)));
}

void F_PositionEmpty(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // The answer is turned round: 1 when the point test against kAll finds nothing.
    Value_SetReal(result, Command_PositionMeeting(Arg(args, 0), Arg(args, 1), kAll) ? 0 : 1);
}

void F_PositionMeeting(ScriptValue* result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    // The target goes on unresolved together with self and other, so -1 and -2 are not replaced by
    // Target on this path.
    SetBool(result, Instance_PositionMeeting(self, other, Arg(args, 0), Arg(args, 1), Arg_Int32(args, 2)));
}

void F_PositionDestroy(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Command_PositionDestroy(Arg(args, 0), Arg(args, 1));
}

void F_PositionChange(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    Command_PositionChange(Arg(args, 0), Arg(args, 1), Arg_Int32(args, 2), Arg_Bool(args, 3));
}

// ---------------------------------------------------------------------------------------------

bool Math_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3) {
    // Writes the point as corner 1 plus u times edge a plus v times edge b, and solves for u and v
    // by dot products. The order of the corners, clockwise or not, makes no difference.
    const float ax = x2 - x1, ay = y2 - y1, bx = x3 - x1, by = y3 - y1, cx = px - x1, cy = py - y1;
    const float aa = ax * ax + ay * ay, ab = ax * bx + ay * by, bb = bx * bx + by * by;
    const float ac = ax * cx + ay * cy, bc = bx * cx + by * cy;
    // The divisor is zero when the corners lie on one line. The division then gives infinity, u
    // and v become infinite or NaN, and the test below is false for every point.
    const float inv = float(1.0 / (double(aa) * bb - double(ab) * ab));
    const float u = (bb * ac - ab * bc) * inv;
    const float v = (aa * bc - ab * ac) * inv;
    // Corner 1 and the two edges from it count as inside, but the edge opposite does not, since
    // the sum must stay below 1. In the triangle (0,0), (4,0), (0,4) the point (1,2) gives 0.25
    // and 0.5 and is inside, while (2,2) gives 0.5 and 0.5 and is outside.
    return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

void F_PointInRectangle(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float px = Arg(args, 0), py = Arg(args, 1);
    // All four borders count as inside. The corners must come smallest first: with a left side
    // greater than the right no point passes.
    const bool inside = Arg(args, 2) <= px && px <= Arg(args, 4) && Arg(args, 3) <= py && py <= Arg(args, 5);
    Value_SetReal(result, inside ? 1 : 0);
}

void F_PointInTriangle(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_SetReal(result, Math_PointInTriangle(Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3), Arg(args, 4),
                                         Arg(args, 5), Arg(args, 6), Arg(args, 7))
                        ? 1
                        : 0);
}

void F_PointInCircle(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float dx = Arg(args, 0) - Arg(args, 2), dy = Arg(args, 1) - Arg(args, 3);
    const float distance = float(std::sqrt(float(dx * dx + dy * dy)));
    // A point exactly on the circle counts: an offset of (3,4) has distance 5 and is inside radius
    // 5. Comparing distances, not squares, makes a negative radius answer 0.
    Value_SetReal(result, Arg(args, 4) >= distance ? 1 : 0);
}

void F_RectangleInRectangle(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Sorting each pair lets the script name any two opposite corners of either rectangle.
    const float sx1 = std::min(Arg(args, 0), Arg(args, 2)), sx2 = std::max(Arg(args, 0), Arg(args, 2));
    const float sy1 = std::min(Arg(args, 1), Arg(args, 3)), sy2 = std::max(Arg(args, 1), Arg(args, 3));
    const float dx1 = std::min(Arg(args, 4), Arg(args, 6)), dx2 = std::max(Arg(args, 4), Arg(args, 6));
    const float dy1 = std::min(Arg(args, 5), Arg(args, 7)), dy2 = std::max(Arg(args, 5), Arg(args, 7));
    int answer = 0;
    // Containment has to be asked first, because a contained rectangle passes the overlap test
    // too. Only the first rectangle inside the second gives 1; the other way round gives 2.
    // Touching sides count as overlap, as with 0 to 10 beside 10 to 20.
    if (sx1 >= dx1 && sx2 <= dx2 && sy1 >= dy1 && sy2 <= dy2)
        answer = 1;
    else if (sx1 <= dx2 && dx1 <= sx2 && sy1 <= dy2 && dy1 <= sy2)
        answer = 2;
    Value_SetReal(result, answer);
}

void F_RectangleInTriangle(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float sx1 = Arg(args, 0), sy1 = Arg(args, 1), sx2 = Arg(args, 2), sy2 = Arg(args, 3);
    const float x1 = Arg(args, 4), y1 = Arg(args, 5), x2 = Arg(args, 6), y2 = Arg(args, 7);
    const float x3 = Arg(args, 8), y3 = Arg(args, 9);
    // The answer rests on these four corners alone, each judged by the edge rule of
    // Math_PointInTriangle.
    const float corners[4][2] = {{sx1, sy1}, {sx2, sy1}, {sx2, sy2}, {sx1, sy2}};
    int inside = 0;
    for (const auto& c : corners)
        if (Math_PointInTriangle(c[0], c[1], x1, y1, x2, y2, x3, y3)) ++inside;
    Value_SetReal(result, inside == 4 ? 1 : (inside > 0 ? 2 : 0));
}

void F_RectangleInCircle(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float sx1 = Arg(args, 0), sy1 = Arg(args, 1), sx2 = Arg(args, 2), sy2 = Arg(args, 3);
    const float cx = Arg(args, 4), cy = Arg(args, 5), r = Arg(args, 6);
    const float rr = r * r;
    auto squared = [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy); };
    // Clamping the centre to the rectangle gives the rectangle's nearest point to it. For sides 0
    // to 10 and centre (15,5) that is (10,5), at squared distance 25, so radius 5 just touches.
    // This relies on the smaller corner coming first, as nothing is sorted here.
    const float nx = std::min(std::max(sx1, cx), sx2), ny = std::min(std::max(sy1, cy), sy2);
    int answer = 0;
    if (squared(nx, ny) <= rr) {
        // A circle has no dents, so four corners inside it mean that the whole rectangle is
        // inside.
        const bool all = squared(sx1, sy1) <= rr && squared(sx2, sy1) <= rr && squared(sx2, sy2) <= rr &&
                         squared(sx1, sy2) <= rr;
        answer = all ? 1 : 2;
    }
    Value_SetReal(result, answer);
}
