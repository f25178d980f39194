// The physics built-ins over the current room's world. Pixel measures are turned into metres with
// the world's scale and degrees into radians here; every value is checked by the world before it
// reaches the engine.
#include "Files/Function/Function_Physics.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Value.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Instance_Iterator.h"
#include "Files/Object/Object_Class.h"
#include "Files/Physics/PhysicsJoint.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Room_Class.h"

// Scripts drive the physics engine through these handlers: they look up the current world, a body,
// a joint or a fixture template, convert the arguments, make one call and store a number. The
// small lookup helpers report what is missing and return null, which makes the handler stop. Two
// things are built in steps. A fixture template is created, given a shape and points, then bound
// to instances; a particle group is collected in the world's pendingGroup and pendingShape by
// begin, a shape call and added points, until end creates it. The table at the end registers the
// handlers one by one.
#define PHYSICS_BUILTIN(name) \
    void name(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args)
// Keeps the compiler from warning about parameters a handler leaves alone. The casts do nothing at
// run time, so a handler may open with this and still use some of the parameters.
#define UNUSED_ARGS (void)result, (void)self, (void)other, (void)argc, (void)args

namespace {

// Pi as a float, so that the angle conversions stay in single precision.
constexpr float kPi = 3.1415927410125732f;
// Also the tail of the messages that ParticleWorld composes behind a built-in's name, so a change
// of wording shows in both places.
constexpr char kNoWorld[] = "The current room does not have a physics world representation";
constexpr char kNoRoom[] = "No room is available to create a physics world for";
constexpr char kNoBody[] = "The instance does not have an associated physics representation";
constexpr char kNoFixture[] = "The physics fixture does not exist";
constexpr char kCannotBind[] = "Cannot bind a fixture if no physics world exists for the current room";
constexpr char kNoJoint[] = "A joint does not exist";
// Splits the numbers a joint argument can hold: 0 to 99999 are object indices, and 100000 upwards
// are instance ids.
constexpr int32_t kObjectIndexLimit = 100000;

// Does not end the handler by itself; the code after a report still has to return or skip its
// work.
void Report(const char* text) { Error_ShowAction(text, false); }

// For example 90 degrees give about 1.5708. The sign is left alone, so callers whose angle turns
// the other way negate the outcome themselves.
float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Returns null once the report is made, so a caller tests the pointer and adds no message of its
// own.
CPhysicsWorld* WorldOrReport(const char* text = kNoWorld) {
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) Report(text);
    return world;
}

// The calling instance's physics object, or null after the report.
CPhysicsObject* SelfBody(CInstance* self) {
    // Looks for the body alone. Handlers that also need the world's scale go through BodyInWorld
    // instead.
    CPhysicsObject* object = Physics_ObjectOf(self);
    if (!object) Report(kNoBody);
    return object;
}

// Takes the template id from args[0], so a built-in using this helper must have the template as
// its first script argument.
CPhysicsFixture* FixtureOrReport(ScriptValue* args) {
    CPhysicsFixture* t = PhysicsFixture_Find(Arg_Int32(args, 0));
    if (!t) Report(kNoFixture);
    return t;
}

// The instance a joint argument names: -1 self, -2 other, an object's first instance, or the
// instance of that id.
CInstance* JointInstance(int32_t which, CInstance* self, CInstance* other) {
    if (which == -1) return self;
    if (which == -2) return other;
    // Here 12 means object 12 and gives the first instance in its list, while 100012 is searched
    // as an instance id. Negative numbers other than -1 and -2 also fall through to the id search.
    if (which >= 0 && which < kObjectIndexLimit) {
        CObject* object = Object_Find(which);
        // An object that is unknown or has no instances gives null, which JointBodies turns into
        // its report.
        return object && object->instances.head ? object->instances.head->instance : nullptr;
    }
    return Instance_FindById(which);
}

// ---- worlds ---------------------------------------------------------------------------------

PHYSICS_BUILTIN(F_PhysicsWorldCreate) {
    UNUSED_ARGS;
    CRoom* room = Room_GetCurrent();
    if (!room) {
        Report(kNoRoom);
        return;
    }
    const float scale = Arg_Float(args, 0);
    // A world measured in no metres at all could not turn one pixel into the engine's units.
    if (!(std::isfinite(scale) && scale > 0.0f)) return;
    // A second call on the same room changes the existing world in place instead of replacing it,
    // so its bodies and joints stay. The new scale applies to conversions made from then on.
    if (auto* world = static_cast<CPhysicsWorld*>(room->physicsWorld)) {
        world->scale = scale;
        world->updateSpeed = Physics_GameSpeed();
        return;
    }
    // The room holds the world from here on, and the branch above finds it on the next call.
    room->physicsWorld = new CPhysicsWorld(scale, Physics_GameSpeed());
}

// Tests the room first, so a script without a room is told that and not that the world is missing.
CPhysicsWorld* RoomWorldOrReport() {
    if (!Room_GetCurrent()) {
        Report(kNoRoom);
        return nullptr;
    }
    return WorldOrReport();
}

PHYSICS_BUILTIN(F_PhysicsWorldGravity) {
    UNUSED_ARGS;
    CPhysicsWorld* world = RoomWorldOrReport();
    // Read even when there is no world, so a wrong kind of argument still reaches the argument
    // reader. The two values are passed on without the pixel scale.
    const float x = Arg_Float(args, 0), y = Arg_Float(args, 1);
    if (world && std::isfinite(x) && std::isfinite(y)) world->SetGravity(x, y);
}

PHYSICS_BUILTIN(F_PhysicsWorldUpdateSpeed) {
    UNUSED_ARGS;
    // Overrides the game speed that physics_world_create stored. Calling that built-in again on
    // the same room puts the game speed back.
    if (CPhysicsWorld* world = RoomWorldOrReport()) world->updateSpeed = Arg_Int32(args, 0);
}

PHYSICS_BUILTIN(F_PhysicsWorldUpdateIterations) {
    UNUSED_ARGS;
    // Unlike the update speed, this setting survives a repeated physics_world_create, which
    // touches just the scale and the speed.
    if (CPhysicsWorld* world = RoomWorldOrReport()) world->iterations = Arg_Int32(args, 0);
}

PHYSICS_BUILTIN(F_PhysicsPauseEnable) {
    UNUSED_ARGS;
    // Does its own lookup because its message starts with the built-in's name.
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) {
        Report("physics_pause_enable() The current room does not have a physics world representation");
        return;
    }
    world->paused = Arg_Bool(args, 0);
}

// ---- debug drawing ---------------------------------------------------------------------------

PHYSICS_BUILTIN(F_PhysicsWorldDrawDebug) {
    UNUSED_ARGS;
    // The argument is read as an unsigned number and passed on whole, so all 32 bits reach the
    // drawing code.
    if (CPhysicsWorld* world = WorldOrReport()) world->DrawDebug(Arg_UInt32(args, 0));
}

PHYSICS_BUILTIN(F_PhysicsDrawDebug) {
    UNUSED_ARGS;
    CPhysicsWorld* world = WorldOrReport();
    if (!world) return;
    // The inverse of the scale turns metres back into pixels: with 0.1 metres per pixel, one metre
    // is drawn as 10 pixels. The division holds because a world's scale is positive from its
    // creation. An instance without a body draws nothing and reports nothing.
    if (const CPhysicsObject* object = Physics_ObjectOf(self)) object->DrawDebug(1.0f / world->scale);
}

// ---- fixture templates -----------------------------------------------------------------------

PHYSICS_BUILTIN(F_PhysicsFixtureCreate) {
    UNUSED_ARGS;
    // Needs no world, since a template belongs to none until it is bound. The id returned is what
    // the other fixture built-ins look the template up by.
    Value_SetReal(result, PhysicsFixture_Create()->id);
}

PHYSICS_BUILTIN(F_PhysicsFixtureSetKinematic) {
    UNUSED_ARGS;
    // Takes no value: the call can set the mark but not clear it.
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->kinematic = true;
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetAwake) {
    UNUSED_ARGS;
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->awake = Arg_Bool(args, 1);
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetDensity) {
    UNUSED_ARGS;
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->density = Arg_Float(args, 1);
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetRestitution) {
    UNUSED_ARGS;
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->restitution = Arg_Float(args, 1);
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetFriction) {
    UNUSED_ARGS;
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->friction = Arg_Float(args, 1);
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetCollisionGroup) {
    UNUSED_ARGS;
    // The group is narrowed to 16 bits, so a script should stay within -32768 to 32767; 40000
    // would arrive as -25536.
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->filter.group = int16_t(Arg_Int32(args, 1));
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetSensor) {
    UNUSED_ARGS;
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->sensor = Arg_Bool(args, 1);
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetLinearDamping) {
    UNUSED_ARGS;
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->linearDamping = Arg_Float(args, 1);
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetAngularDamping) {
    UNUSED_ARGS;
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->angularDamping = Arg_Float(args, 1);
}

// The template and the world a shape built-in converts pixels with; null after the report.
CPhysicsFixture* ShapedFixture(ScriptValue* args, CPhysicsWorld** world) {
    // The template is checked before the world, so when both are missing just the template is
    // reported. The world pointer is written only once the template has been found.
    CPhysicsFixture* t = FixtureOrReport(args);
    if (!t) return nullptr;
    *world = WorldOrReport();
    return *world ? t : nullptr;
}

PHYSICS_BUILTIN(F_PhysicsFixtureSetCircleShape) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    // The radius comes in pixels: 32 at a scale of 0.1 is stored as 3.2 metres. Because the
    // conversion happens now, changing the world's scale later does not alter a shape already set.
    if (CPhysicsFixture* t = ShapedFixture(args, &w)) t->SetCircleShape(Arg_Float(args, 1) * w->scale);
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetBoxShape) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    // The pointer w may be used in the branch because ShapedFixture returns a template only
    // together with a world.
    if (CPhysicsFixture* t = ShapedFixture(args, &w))
        t->SetBoxShape(Arg_Float(args, 1) * w->scale, Arg_Float(args, 2) * w->scale);
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetEdgeShape) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    if (CPhysicsFixture* t = ShapedFixture(args, &w))
        t->SetEdgeShape(Arg_Float(args, 1) * w->scale, Arg_Float(args, 2) * w->scale, Arg_Float(args, 3) * w->scale,
                        Arg_Float(args, 4) * w->scale);
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetPolygonShape) {
    UNUSED_ARGS;
    // Needs no world, as there is no measure to convert yet. The corners follow through
    // physics_fixture_add_point.
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->SetPolygonShape();
}
PHYSICS_BUILTIN(F_PhysicsFixtureSetChainShape) {
    UNUSED_ARGS;
    // Like the polygon, this takes no pixels; its second argument is a yes or no handed to the
    // shape.
    if (CPhysicsFixture* t = FixtureOrReport(args)) t->SetChainShape(Arg_Bool(args, 1));
}
PHYSICS_BUILTIN(F_PhysicsFixtureAddPoint) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    CPhysicsFixture* t = ShapedFixture(args, &w);
    // AddPoint answers false when it refuses the point, and that is what triggers the message.
    // Without a template or a world, t is null and the earlier report stands alone.
    if (t && !t->AddPoint(Arg_Float(args, 1) * w->scale, Arg_Float(args, 2) * w->scale))
        Report("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
}
PHYSICS_BUILTIN(F_PhysicsFixtureDelete) {
    UNUSED_ARGS;
    // An id that names no template is not reported here, unlike in the setters above.
    PhysicsFixture_Delete(Arg_Int32(args, 0));
}

// ---- bodies ----------------------------------------------------------------------------------

void Bind(ScriptValue* result, CInstance* self, CInstance* other, ScriptValue* args, float ox, float oy) {
    // Stored first, so the early returns and a target without active instances all give -1.
    Value_SetReal(result, -1);
    CPhysicsFixture* t = FixtureOrReport(args);
    if (!t) return;
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) {
        Report(kCannotBind);
        return;
    }
    int32_t target = Arg_Int32(args, 1);
    // With this the iterator gets -1 for both special numbers, so the fixture goes to the calling
    // instance and not to the other one of the event.
    if (target == -2) target = -1;  // other means self here
    CInstanceIterator it;
    it.Init(target, self, other, false);
    for (CInstance* i = it.Current(); i; it.Next(), i = it.Current()) {
        // Inactive instances are skipped and get no fixture.
        if (!i->IsActive()) continue;
        // One template can be bound to several instances, and the result is overwritten for each:
        // binding to three active instances returns what the third bind gave.
        Value_SetReal(result, world->BindFixture(t, i, ox, oy));
    }
}

PHYSICS_BUILTIN(F_PhysicsFixtureBind) {
    (void)argc;
    Bind(result, self, other, args, 0.0f, 0.0f);
}
PHYSICS_BUILTIN(F_PhysicsFixtureBindExt) {
    (void)argc;
    const float ox = Arg_Float(args, 2), oy = Arg_Float(args, 3);
    // Offsets that are not finite stop the call before the template is looked up, so the script
    // gets -1 without a report. Valid ones go on to Bind unscaled.
    if (!std::isfinite(ox) || !std::isfinite(oy)) {
        Value_SetReal(result, -1);
        return;
    }
    Bind(result, self, other, args, ox, oy);
}

// Self's body in a world, after the reports of what is missing.
CPhysicsObject* BodyInWorld(CInstance* self, CPhysicsWorld** world) {
    // The body is checked before the world, so an instance without one gets the body message even
    // when the world is missing too. Callers start with a null world pointer because it stays
    // unwritten on that path.
    CPhysicsObject* object = SelfBody(self);
    if (!object) return nullptr;
    *world = WorldOrReport();
    return *world ? object : nullptr;
}

PHYSICS_BUILTIN(F_PhysicsApplyForce) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    // Only the point of attack is a pixel measure and gets scaled; the force itself is passed as
    // given. A point at x = 100 with a scale of 0.1 becomes 10 metres.
    if (CPhysicsObject* o = BodyInWorld(self, &w))
        o->ApplyForce(Arg_Float(args, 0) * w->scale, Arg_Float(args, 1) * w->scale, Arg_Float(args, 2),
                      Arg_Float(args, 3));
}
PHYSICS_BUILTIN(F_PhysicsApplyImpulse) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    // Same split as for the force: the first two arguments are scaled, the last two are not.
    if (CPhysicsObject* o = BodyInWorld(self, &w))
        o->ApplyImpulse(Arg_Float(args, 0) * w->scale, Arg_Float(args, 1) * w->scale, Arg_Float(args, 2),
                        Arg_Float(args, 3));
}
PHYSICS_BUILTIN(F_PhysicsApplyAngularImpulse) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    // Nothing is scaled here, yet a missing world is still reported because the lookup goes
    // through BodyInWorld.
    if (CPhysicsObject* o = BodyInWorld(self, &w)) o->ApplyAngularImpulse(Arg_Float(args, 0));
}
PHYSICS_BUILTIN(F_PhysicsApplyLocalForce) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    // The point is scaled the same way as in F_PhysicsApplyForce; any turning from the body's own
    // axes is left to the body.
    if (CPhysicsObject* o = BodyInWorld(self, &w))
        o->ApplyLocalForce(Arg_Float(args, 0) * w->scale, Arg_Float(args, 1) * w->scale, Arg_Float(args, 2),
                           Arg_Float(args, 3));
}
PHYSICS_BUILTIN(F_PhysicsApplyLocalImpulse) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    if (CPhysicsObject* o = BodyInWorld(self, &w))
        o->ApplyLocalImpulse(Arg_Float(args, 0) * w->scale, Arg_Float(args, 1) * w->scale, Arg_Float(args, 2),
                             Arg_Float(args, 3));
}
PHYSICS_BUILTIN(F_PhysicsApplyTorque) {
    UNUSED_ARGS;
    // Asks for the body alone, as no pixel measure is involved.
    if (CPhysicsObject* o = SelfBody(self)) o->ApplyTorque(Arg_Float(args, 0));
}
PHYSICS_BUILTIN(F_PhysicsMassProperties) {
    UNUSED_ARGS;
    CPhysicsWorld* w = nullptr;
    // The two middle arguments are lengths in pixels and are scaled; the first and the last go
    // through unchanged.
    if (CPhysicsObject* o = BodyInWorld(self, &w))
        o->SetMassProperties(Arg_Float(args, 0), Arg_Float(args, 1) * w->scale, Arg_Float(args, 2) * w->scale,
                             Arg_Float(args, 3));
}

PHYSICS_BUILTIN(F_PhysicsTestOverlap) {
    UNUSED_ARGS;
    // Preset to 0, so a missing body or world reads as no overlap.
    Value_SetReal(result, 0);
    CPhysicsWorld* w = nullptr;
    if (!BodyInWorld(self, &w)) return;
    const float x = Arg_Float(args, 0) * w->scale, y = Arg_Float(args, 1) * w->scale;
    const float angle = Radians(Arg_Float(args, 2));
    int32_t target = Arg_Int32(args, 3);
    // The calling instance is named by its id for the iterator, so -1 tests self against self.
    if (target == -1) target = self->id;
    CInstanceIterator it;
    it.Init(target, self, other, false);
    for (CInstance* r = it.Current(); r; it.Next(), r = it.Current()) {
        if (!r->IsActive()) continue;
        // The tested position and angle come from the arguments, so a script can ask about a place
        // where self is not standing. The first hit settles the answer and ends the loop.
        if (w->TestOverlap(self, r, x, y, angle)) {
            Value_SetReal(result, 1);
            return;
        }
    }
}

PHYSICS_BUILTIN(F_PhysicsRemoveFixture) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    if (!Physics_CurrentWorld()) {
        Report(kCannotBind);
        return;
    }
    CInstanceIterator it;
    it.Init(Arg_Int32(args, 0), self, other, false);
    // Read once ahead of the loop, since the same fixture id is tried on each instance.
    const int32_t id = Arg_Int32(args, 1);
    for (CInstance* i = it.Current(); i; it.Next(), i = it.Current()) {
        CPhysicsObject* o = Physics_ObjectOf(i);
        // Instances that are inactive or have no body are passed over and leave the result alone,
        // so it stays -1 when no instance qualifies.
        if (!i->IsActive() || !o) continue;
        // The last qualifying instance decides: if the first one loses the fixture and the second
        // does not have it, the script gets 0.
        Value_SetReal(result, o->RemoveFixture(id) ? 1 : 0);
    }
}

// The body of self and the fixture id for the getters and setters; null without a body (a
// missing body is reported, a missing fixture is not). The result is -1 without a body, else 0.
CPhysicsObject* SelfFixture(ScriptValue* result, CInstance* self, ScriptValue* args, int32_t* fixture) {
    CPhysicsObject* o = Physics_ObjectOf(self);
    if (!o) {
        Report(kNoBody);
        Value_SetReal(result, -1);
        return nullptr;
    }
    // The 0 set here is what a getter returns when the body exists but does not hold the fixture.
    // On the path without a body the fixture id is not written, so callers initialise it.
    Value_SetReal(result, 0);
    *fixture = Arg_Int32(args, 0);
    return o;
}

void GetMaterial(ScriptValue* result, CInstance* self, ScriptValue* args, PhysicsMaterial material) {
    int32_t fixture = 0;
    float value = 0.0f;
    // The result is replaced only when the fixture is found; otherwise the -1 or 0 from
    // SelfFixture stays.
    if (CPhysicsObject* o = SelfFixture(result, self, args, &fixture))
        if (o->GetFixtureMaterial(fixture, material, &value)) Value_SetReal(result, value);
}

// Friction, density and restitution the engine can take: finite and not negative.
bool Material(float v) { return std::isfinite(v) && v >= 0.0f; }

void SetMaterial(ScriptValue* result, CInstance* self, ScriptValue* args, PhysicsMaterial material) {
    int32_t fixture = 0;
    CPhysicsObject* o = SelfFixture(result, self, args, &fixture);
    const float v = Arg_Float(args, 1);
    // A value the engine could not take is dropped silently, and the fixture keeps its old one.
    // Zero passes the test, while NaN, infinity and negative numbers fail it.
    if (o && Material(v)) o->SetFixtureMaterial(fixture, material, v);
    // Overwrites the -1 that SelfFixture stores without a body, so a setter gives 0 on every path
    // while the getters do tell the two cases apart.
    Value_SetReal(result, 0);
}

PHYSICS_BUILTIN(F_PhysicsGetFriction) {
    UNUSED_ARGS;
    // The three getters differ just in this selector; the handling of missing bodies and fixtures
    // is in GetMaterial.
    GetMaterial(result, self, args, PhysicsMaterial::Friction);
}
PHYSICS_BUILTIN(F_PhysicsGetDensity) {
    UNUSED_ARGS;
    GetMaterial(result, self, args, PhysicsMaterial::Density);
}
PHYSICS_BUILTIN(F_PhysicsGetRestitution) {
    UNUSED_ARGS;
    GetMaterial(result, self, args, PhysicsMaterial::Restitution);
}
PHYSICS_BUILTIN(F_PhysicsSetFriction) {
    UNUSED_ARGS;
    SetMaterial(result, self, args, PhysicsMaterial::Friction);
}
PHYSICS_BUILTIN(F_PhysicsSetDensity) {
    UNUSED_ARGS;
    SetMaterial(result, self, args, PhysicsMaterial::Density);
}
PHYSICS_BUILTIN(F_PhysicsSetRestitution) {
    UNUSED_ARGS;
    SetMaterial(result, self, args, PhysicsMaterial::Restitution);
}

// ---- joints ----------------------------------------------------------------------------------

// The two bodies of a joint creator after the checks in their order: both instances found, both
// with bodies, a world. Null after the report.
bool JointBodies(CInstance* self, CInstance* other, ScriptValue* args, const char* noBody, CPhysicsObject** a,
                 CPhysicsObject** b, CPhysicsWorld** world, const int32_t* joints = nullptr,
                 CPhysicsJoint** jointRecords = nullptr) {
    CInstance* instances[2] = {nullptr, nullptr};
    // Both instances must be found before either body is looked at, so an unknown second instance
    // is reported ahead of a first one without a body.
    for (int n = 0; n < 2; ++n) {
        instances[n] = JointInstance(Arg_Int32(args, n), self, other);
        if (!instances[n]) {
            char text[256];
            // Shows the number the script passed, not what it was resolved to, so -2 without an
            // other instance reads as "-2".
            snprintf(text, sizeof text, "Unable to find instance: %d", Arg_Int32(args, n));
            Report(text);
            return false;
        }
    }
    CPhysicsObject* objects[2] = {Physics_ObjectOf(instances[0]), Physics_ObjectOf(instances[1])};
    if (!objects[0] || !objects[1]) {
        // Without a world no instance can be expected to have a body here, so the cause is named
        // instead of the symptom.
        Report(Physics_CurrentWorld() ? noBody : kNoWorld);
        return false;
    }
    // Used by the gear alone, which is built from two existing joints. A caller that passes joints
    // must pass room for two records too, as they are filled without a further test.
    if (joints) {
        for (int n = 0; n < 2; ++n) {
            CPhysicsJoint* record = FindPhysicsJoint(joints[n]);
            if (!record) {
                Report(kNoJoint);
                return false;
            }
            jointRecords[n] = record;
        }
    }
    *world = WorldOrReport();
    if (!*world) return false;
    // A body of another room's world cannot be joined in this one.
    if (objects[0]->world != *world || objects[1]->world != *world) return false;
    *a = objects[0];
    *b = objects[1];
    return true;
}

// Reads two neighbouring arguments as x and y: Pixels(args, 2, 0.1) with 50 and 80 in args[2] and
// args[3] gives (5, 8) metres.
PhysicsVec Pixels(ScriptValue* args, int n, float scale) {
    return PhysicsVec{Arg_Float(args, n) * scale, Arg_Float(args, n + 1) * scale};
}

PHYSICS_BUILTIN(F_PhysicsJointDistanceCreate) {
    UNUSED_ARGS;
    // Each creator stores -1 first, so every way JointBodies can refuse leaves the script with -1
    // for a joint id.
    Value_SetReal(result, -1);
    CPhysicsObject *a, *b;
    CPhysicsWorld* w;
    if (!JointBodies(self, other, args,
                     "physics_joint_distance_create: An instance does not have an associated physics representation",
                     &a, &b, &w))
        return;
    // Arguments 0 and 1 name the instances, 2 to 5 hold two anchor points in pixels, and 6 is the
    // final switch.
    Value_SetReal(result, w->CreateDistanceJoint(a->body, b->body, Pixels(args, 2, w->scale), Pixels(args, 4, w->scale),
                                        Arg_Bool(args, 6)));
}

PHYSICS_BUILTIN(F_PhysicsJointRopeCreate) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsObject *a, *b;
    CPhysicsWorld* w;
    if (!JointBodies(self, other, args,
                     "physics_rope_distance_create: An instance does not have an associated physics representation",
                     &a, &b, &w))
        return;
    // Argument 6 is a length and is scaled like the anchors; forgetting that would make the rope
    // as many metres long as the script meant pixels.
    Value_SetReal(result, w->CreateRopeJoint(a->body, b->body, Pixels(args, 2, w->scale), Pixels(args, 4, w->scale),
                                    Arg_Float(args, 6) * w->scale, Arg_Bool(args, 7)));
}

PHYSICS_BUILTIN(F_PhysicsJointRevoluteCreate) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsObject *a, *b;
    CPhysicsWorld* w;
    if (!JointBodies(self, other, args,
                     "physics_joint_revolute_create: An instance does not have an associated physics representation",
                     &a, &b, &w))
        return;
    // Arguments 4 and 5 are angles in degrees and become radians with their sign kept. Arguments 7
    // and 8 go on in the engine's own units.
    Value_SetReal(result, w->CreateRevoluteJoint(a->body, b->body, Pixels(args, 2, w->scale), Radians(Arg_Float(args, 4)),
                                        Radians(Arg_Float(args, 5)), Arg_Bool(args, 6), Arg_Float(args, 7),
                                        Arg_Float(args, 8), Arg_Bool(args, 9), Arg_Bool(args, 10)));
}

PHYSICS_BUILTIN(F_PhysicsJointPrismaticCreate) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsObject *a, *b;
    CPhysicsWorld* w;
    if (!JointBodies(self, other, args,
                     "physics_joint_prismatic_create: An instance does not have an associated physics representation",
                     &a, &b, &w))
        return;
    // The anchor and the limits in arguments 6 and 7 are pixel measures and scaled, while the pair
    // in 4 and 5 is passed as it stands.
    Value_SetReal(result, w->CreatePrismaticJoint(a->body, b->body, Pixels(args, 2, w->scale),
                                         PhysicsVec{Arg_Float(args, 4), Arg_Float(args, 5)},
                                         Arg_Float(args, 6) * w->scale, Arg_Float(args, 7) * w->scale,
                                         Arg_Bool(args, 8), Arg_Float(args, 9), Arg_Float(args, 10),
                                         Arg_Bool(args, 11), Arg_Bool(args, 12)));
}

PHYSICS_BUILTIN(F_PhysicsJointPulleyCreate) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsObject *a, *b;
    CPhysicsWorld* w;
    if (!JointBodies(self, other, args,
                     "physics_joint_pulley_create: An instance does not have an associated physics representation",
                     &a, &b, &w))
        return;
    // The local anchor offsets are taken as metres, unscaled.
    Value_SetReal(result, w->CreatePulleyJoint(a->body, b->body, Pixels(args, 2, w->scale), Pixels(args, 4, w->scale),
                                      PhysicsVec{Arg_Float(args, 6), Arg_Float(args, 7)},
                                      PhysicsVec{Arg_Float(args, 8), Arg_Float(args, 9)}, Arg_Float(args, 10),
                                      Arg_Bool(args, 11)));
}

PHYSICS_BUILTIN(F_PhysicsJointWheelCreate) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsObject *a, *b;
    CPhysicsWorld* w;
    if (!JointBodies(self, other, args,
                     "physics_joint_wheel_create: An instance does not have an associated physics representation", &a,
                     &b, &w))
        return;
    // Just the anchor is scaled. The pair in arguments 4 and 5 and the four numbers from 7 to 10
    // are handed over unchanged.
    Value_SetReal(result, w->CreateWheelJoint(a->body, b->body, Pixels(args, 2, w->scale),
                                     PhysicsVec{Arg_Float(args, 4), Arg_Float(args, 5)},
                                     Arg_Bool(args, 6), Arg_Float(args, 7), Arg_Float(args, 8), Arg_Float(args, 9),
                                     Arg_Float(args, 10), Arg_Bool(args, 11)));
}

PHYSICS_BUILTIN(F_PhysicsJointWeldCreate) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsObject *a, *b;
    CPhysicsWorld* w;
    if (!JointBodies(self, other, args,
                     "physics_joint_weld_create: An instance does not have an associated physics representation", &a,
                     &b, &w))
        return;
    // The angle changes sign as well as unit: 90 degrees arrive as about -1.5708. The revolute
    // limits above keep their sign, so the two conversions must not be merged.
    Value_SetReal(result, w->CreateWeldJoint(a->body, b->body, Pixels(args, 2, w->scale), -Radians(Arg_Float(args, 4)),
                                    Arg_Float(args, 5), Arg_Float(args, 6), Arg_Bool(args, 7)));
}

PHYSICS_BUILTIN(F_PhysicsJointFrictionCreate) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsObject *a, *b;
    CPhysicsWorld* w;
    if (!JointBodies(self, other, args,
                     "physics_joint_friction_create: An instance does not have an associated physics representation",
                     &a, &b, &w))
        return;
    // Arguments 4 and 5 are passed without conversion; the anchor is the one pixel measure here.
    Value_SetReal(result, w->CreateFrictionJoint(a->body, b->body, Pixels(args, 2, w->scale), Arg_Float(args, 4),
                                        Arg_Float(args, 5), Arg_Bool(args, 6)));
}

PHYSICS_BUILTIN(F_PhysicsJointGearCreate) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsObject *a, *b;
    CPhysicsWorld* w;
    // Read before JointBodies because that function checks the two joints between the bodies and
    // the world, which fixes the order of the reports.
    const int32_t joints[2] = {Arg_Int32(args, 2), Arg_Int32(args, 3)};
    CPhysicsJoint* records[2] = {nullptr, nullptr};
    if (!JointBodies(self, other, args,
                     "physics_joint_gear_create: An instance does not have an associated physics representation", &a,
                     &b, &w, joints, records))
        return;
    // Both records are non-null here, since JointBodies returns true with joints given only after
    // finding each of them.
    Value_SetReal(result, w->CreateGearJoint(a->body, b->body, records[0]->joint, records[1]->joint, Arg_Float(args, 4)));
}

// Expects the joint id in args[0]. The search goes by id and does not ask for a current world.
CPhysicsJoint* JointOrReport(ScriptValue* args) {
    CPhysicsJoint* joint = FindPhysicsJoint(Arg_Int32(args, 0));
    if (!joint) Report(kNoJoint);
    return joint;
}

PHYSICS_BUILTIN(F_PhysicsJointEnableMotor) {
    UNUSED_ARGS;
    if (CPhysicsJoint* j = JointOrReport(args)) j->EnableMotor(Arg_Bool(args, 1));
}
PHYSICS_BUILTIN(F_PhysicsJointGetValue) {
    UNUSED_ARGS;
    // An unknown joint gives 0 after the report, which a script cannot tell from a real value of
    // 0.
    Value_SetReal(result, 0);
    if (CPhysicsJoint* j = JointOrReport(args)) Value_SetReal(result, j->GetValue(Arg_Int32(args, 1)));
}
PHYSICS_BUILTIN(F_PhysicsJointSetValue) {
    UNUSED_ARGS;
    // Arg_Real is used where most readers here take a float. No scaling is done, so the value has
    // to be in the unit the joint stores.
    if (CPhysicsJoint* j = JointOrReport(args)) j->SetValue(Arg_Int32(args, 1), Arg_Real(args, 2));
}
PHYSICS_BUILTIN(F_PhysicsJointDelete) {
    UNUSED_ARGS;
    // Goes through the world and not through JointOrReport, so what is reported here is a missing
    // world, not an unknown joint.
    if (CPhysicsWorld* w = WorldOrReport()) w->DestroyJoint(Arg_Int32(args, 0));
}

// ---- particles -------------------------------------------------------------------------------

// The current room's world for a particle built-in, or null after "<name>() The current room
// does not have a physics world representation".
CPhysicsWorld* ParticleWorld(const char* name) {
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) {
        char text[256];
        // The buffer bounds the text: a name too long for it would be cut off, not written past
        // the end.
        snprintf(text, sizeof text, "%s() %s", name, kNoWorld);
        Report(text);
    }
    return world;
}

PhysicsParticleColour ScriptColour(ScriptValue* args, int colourArg, int alphaArg) {
    // Red is the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    const uint32_t c = Arg_UInt32(args, colourArg);
    const double a = Arg_Real(args, alphaArg) * 255.0;
    PhysicsParticleColour colour;
    colour.r = uint8_t(c & 0xFF);
    colour.g = uint8_t((c >> 8) & 0xFF);
    colour.b = uint8_t((c >> 16) & 0xFF);
    // Alpha wraps instead of being limited: 0.5 gives 127 and 1 gives 255, but 2 gives 510 and so
    // 254. The range test comes first because converting a double outside the 32-bit range, or
    // NaN, to an integer is undefined; such values become 0.
    colour.a = std::isfinite(a) && std::fabs(a) < 2147483648.0 ? uint8_t(int32_t(a) & 0xFF) : 0;
    return colour;
}

bool FinitePair(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

PHYSICS_BUILTIN(F_PhysicsParticleCreate) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsWorld* w = ParticleWorld("physics_particle_create");
    if (!w) return;
    const PhysicsVec p = Pixels(args, 1, w->scale), v = Pixels(args, 3, w->scale);
    // The position has to pass the length test, while the velocity just has to be finite. A
    // refused particle leaves the result at -1.
    if (!Physics_ValidLength(p.x) || !Physics_ValidLength(p.y) || !FinitePair(v.x, v.y)) return;
    // The flags come first in the script's list, then position, velocity, colour, alpha and
    // category.
    Value_SetReal(result, w->particles->CreateParticle(Arg_UInt32(args, 0), p, v, ScriptColour(args, 5, 6), Arg_Int32(args, 7)));
}

PHYSICS_BUILTIN(F_PhysicsParticleDelete) {
    UNUSED_ARGS;
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_delete")) w->particles->DestroyParticle(Arg_Int32(args, 0));
}

PHYSICS_BUILTIN(F_PhysicsParticleDeleteRegionCircle) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_delete_region_circle");
    if (!w) return;
    const PhysicsVec centre = Pixels(args, 0, w->scale);
    const float radius = Arg_Float(args, 2) * w->scale;
    // Values that are not finite make the call do nothing, without a report.
    if (FinitePair(centre.x, centre.y) && std::isfinite(radius))
        w->particles->DestroyInCircle(centre.x, centre.y, radius);
}

PHYSICS_BUILTIN(F_PhysicsParticleDeleteRegionBox) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_delete_region_box");
    if (!w) return;
    const PhysicsVec centre = Pixels(args, 0, w->scale), half = Pixels(args, 2, w->scale);
    // Arguments 2 and 3 are half extents around the centre. The comparison is negated so that NaN
    // fails it, zero and negative sizes fail too, and infinity is caught by the last test.
    if (!FinitePair(centre.x, centre.y) || !(half.x > 0.0f && half.y > 0.0f) || !FinitePair(half.x, half.y)) return;
    w->particles->DestroyInBox(centre.x, centre.y, half.x, half.y);
}

PHYSICS_BUILTIN(F_PhysicsParticleDeleteRegionPoly) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_delete_region_poly");
    if (!w) return;
    // The points are copied out while the list is locked, and the lock is gone again before
    // particles are destroyed.
    std::vector<PhysicsVec> points;
    {
        DsLock lock;
        CDS_List* list = DsList_Table().Get(Arg_Int32(args, 0));
        if (!list) {
            Report("Data structure with index does not exist.");
            return;
        }
        // The list holds x and y in turn. A leftover last value is ignored, so five entries give
        // two points, and points beyond kPolygonPointLimit are dropped.
        for (int32_t k = 0; k + 1 < list->Size() && points.size() < size_t(kPolygonPointLimit); k += 2)
            points.push_back(PhysicsVec{float(Value_ToReal(list->Item(k))) * w->scale,
                                        float(Value_ToReal(list->Item(k + 1))) * w->scale});
    }
    if (points.empty()) return;
    w->particles->DestroyInPolygon(points);
}

PHYSICS_BUILTIN(F_PhysicsParticleSetFlags) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_set_flags");
    if (!w) return;
    const int32_t index = Arg_Int32(args, 0);
    // Valid indices run from 0 to Count() - 1; others are ignored without a report, because the
    // vector's own indexing does not check.
    if (index >= 0 && index < w->particles->Count()) w->particles->particles[size_t(index)].flags = Arg_UInt32(args, 1);
}

PHYSICS_BUILTIN(F_PhysicsParticleSetCategoryFlags) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_set_category_flags");
    if (!w) return;
    const int32_t category = Arg_Int32(args, 0);
    const uint32_t flags = Arg_UInt32(args, 1);
    // Category 0 matches all particles, so a script cannot address just those whose category is 0.
    // The flags are replaced, not combined with the old ones.
    for (PhysicsParticle& p : w->particles->particles)
        if (category == 0 || p.category == category) p.flags = flags;
}

PHYSICS_BUILTIN(F_PhysicsParticleDraw) {
    UNUSED_ARGS;
    if (CPhysicsWorld* w = ParticleWorld("physics_particles_draw"))
        w->DrawParticles(Arg_UInt32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3));
}

PHYSICS_BUILTIN(F_PhysicsParticleDrawExt) {
    UNUSED_ARGS;
    if (CPhysicsWorld* w = ParticleWorld("physics_particles_draw"))
        w->DrawParticlesExt(Arg_UInt32(args, 0), Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3),
                            Arg_Float(args, 4), Arg_Float(args, 5), Arg_Float(args, 6), Arg_UInt32(args, 7),
                            Arg_Float(args, 8));
}

PHYSICS_BUILTIN(F_PhysicsParticleCount) {
    UNUSED_ARGS;
    // Tells a missing world (-1) from a world without particles (0).
    Value_SetReal(result, -1);
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_count")) Value_SetReal(result, w->particles->Count());
}

// Shared by the three data built-ins, which all look for the world first and for the buffer
// afterwards.
IBuffer* BufferOrReport(int32_t id) {
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) Report("Illegal Buffer Index");
    return buffer;
}

PHYSICS_BUILTIN(F_PhysicsParticleGetData) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsWorld* w = ParticleWorld("physics_particle_data");
    if (!w) return;
    // Covers the whole range from 0 up to, but not including, the count. The data goes into the
    // buffer, and the result stays -1.
    if (IBuffer* buffer = BufferOrReport(Arg_Int32(args, 0)))
        w->WriteParticleData(buffer, Arg_UInt32(args, 1), 0, w->particles->Count());
}

PHYSICS_BUILTIN(F_PhysicsParticleGetDataParticle) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsWorld* w = ParticleWorld("physics_particle_get_data_particle");
    if (!w) return;
    const int32_t index = Arg_Int32(args, 0);
    // Registered for two arguments: the flags are read only when a third was passed.
    const uint32_t flags = argc > 2 ? Arg_UInt32(args, 2) : 0;
    // Particle 7 is written as the range from 7 up to but not including 8. The largest integer is
    // kept out because index + 1 would overflow.
    if (IBuffer* buffer = BufferOrReport(Arg_Int32(args, 1)))
        if (index < INT32_MAX) w->WriteParticleData(buffer, flags, index, index + 1);
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupBegin) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_group_begin");
    if (!w) return;
    // Position takes arguments 2 and 3 and velocity 5 and 6, with the angle between them at 4, so
    // the indices do not run on from one pair to the next.
    const PhysicsVec p = Pixels(args, 2, w->scale), v = Pixels(args, 5, w->scale);
    // The angle is negated and the spin is not: 90 for both gives about -1.5708 and 1.5708.
    const float angle = -Radians(Arg_Float(args, 4)), spin = Radians(Arg_Float(args, 7));
    const float strength = Arg_Float(args, 10);
    // Values the particles could not be placed or moved with leave the definition as it was.
    if (!Physics_ValidLength(p.x) || !Physics_ValidLength(p.y) || !FinitePair(v.x, v.y) || !FinitePair(angle, spin) ||
        !std::isfinite(strength))
        return;
    // Everything is written after the checks, so a refused call cannot leave half of a new
    // definition mixed with the old one. The shape is separate and is not touched here.
    PhysicsParticleGroupDef& def = w->pendingGroup;
    def.flags = Arg_UInt32(args, 0);
    def.groupFlags = Arg_UInt32(args, 1);
    def.position = p;
    def.angle = angle;
    def.linearVelocity = v;
    def.angularVelocity = spin;
    def.colour = ScriptColour(args, 8, 9);
    def.strength = strength;
    // Fixed rather than read from the script.
    def.destroyAutomatically = true;
    def.category = Arg_Int32(args, 11);
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupCircle) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_group_circle");
    if (!w) return;
    // Starts from a fresh shape, so points or extents of an earlier one do not carry over. The
    // last shape call before end is the one that counts.
    w->pendingShape = CPhysicsWorld::PendingParticleShape{};
    w->pendingShape.kind = CPhysicsWorld::PendingParticleShape::Circle;
    // A negative radius works like a positive one: -8 at a scale of 0.1 gives 0.8 metres.
    w->pendingShape.radius = std::fabs(Arg_Float(args, 0)) * w->scale;
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupBox) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_group_box");
    if (!w) return;
    // An extent of 0 is taken as one pixel, so 0 at a scale of 0.1 gives 0.1 metres. Other values,
    // negative ones included, pass through as they are.
    const auto extent = [](float v) { return v == 0.0f ? 1.0f : v; };
    w->pendingShape = CPhysicsWorld::PendingParticleShape{};
    w->pendingShape.kind = CPhysicsWorld::PendingParticleShape::Box;
    w->pendingShape.halfWidth = extent(Arg_Float(args, 0)) * w->scale;
    w->pendingShape.halfHeight = extent(Arg_Float(args, 1)) * w->scale;
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupPolygon) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_group_polygon");
    if (!w) return;
    // Empties the list of points, so this has to come before the first
    // physics_particle_group_add_point; calling it again starts the outline over.
    w->pendingShape = CPhysicsWorld::PendingParticleShape{};
    w->pendingShape.kind = CPhysicsWorld::PendingParticleShape::Polygon;
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupAddPoint) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_group_add_point");
    if (!w) return;
    auto& shape = w->pendingShape;
    // Points are dropped silently when the pending shape is not a polygon or the limit is reached.
    // That is why the polygon call must come first.
    if (shape.kind != CPhysicsWorld::PendingParticleShape::Polygon || shape.points.size() >= size_t(kPolygonPointLimit))
        return;
    shape.points.push_back(Pixels(args, 0, w->scale));
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupEnd) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    // Finishes the sequence by letting the world build the group from pendingGroup and
    // pendingShape; without a world the script gets -1.
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_group_end")) Value_SetReal(result, w->EndParticleGroup());
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupJoin) {
    UNUSED_ARGS;
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_group_join"))
        w->JoinParticleGroups(Arg_Int32(args, 0), Arg_Int32(args, 1));
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupDelete) {
    UNUSED_ARGS;
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_group_delete")) w->DeleteParticleGroup(Arg_Int32(args, 0));
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupCount) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsWorld* w = ParticleWorld("physics_particle_group_count");
    if (!w) return;
    const PhysicsParticleGroup* g = w->ParticleGroup(Arg_Int32(args, 0));
    // Keeps two cases apart: -1 means no world, and 0 stands for a slot without a group.
    Value_SetReal(result, g ? g->count : 0);
}

PHYSICS_BUILTIN(F_PhysicsParticleGroupGetData) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsWorld* w = ParticleWorld("physics_particle_group_get_data");
    if (!w) return;
    const PhysicsParticleGroup* g = w->ParticleGroup(Arg_Int32(args, 0));
    if (!g) return;
    // A group's particles lie next to each other in the system: first = 10 and count = 5 write
    // particles 10 to 14. Code that reorders particles has to keep that true.
    if (IBuffer* buffer = BufferOrReport(Arg_Int32(args, 1)))
        w->WriteParticleData(buffer, Arg_UInt32(args, 2), g->first, g->first + g->count);
}

// One property of a group, 0 for a slot that holds none.
using GroupMeasure = double (*)(const CPhysicsWorld& w, const PhysicsParticleGroup& g);

// The measure is called only for an existing group, so it can take its arguments by reference
// without testing them. The script gets -1 without a world and 0 without a group.
void GroupGetter(ScriptValue* result, ScriptValue* args, const char* name, GroupMeasure measure) {
    Value_SetReal(result, -1);
    CPhysicsWorld* w = ParticleWorld(name);
    if (!w) return;
    const PhysicsParticleGroup* g = w->ParticleGroup(Arg_Int32(args, 0));
    Value_SetReal(result, g ? measure(*w, *g) : 0.0);
}

// The expression is pasted into a lambda and may use w and g by name. The lambda captures nothing,
// which lets it convert to the plain GroupMeasure pointer. The cast of w to void covers
// expressions that do not use it, and a comma in an expression has to stand inside parentheses or
// the macro would split there.
#define GROUP_GETTER(fn, name, expression)                                                          \
    PHYSICS_BUILTIN(fn) {                                                                           \
        UNUSED_ARGS;                                                                                \
        GroupGetter(result, args, name, [](const CPhysicsWorld& w, const PhysicsParticleGroup& g) { \
            (void)w;                                                                                \
            return double(expression);                                                              \
        });                                                                                         \
    }

// Lengths and speeds below are divided by the scale to give pixels back: 5 metres at 0.1 are 50
// pixels. Angles return to degrees, and the group's angle is folded through sine and cosine first,
// so 270 degrees read as -90. The getters built on Stats ask for it anew on each call, for one
// figure at a time.
GROUP_GETTER(F_PhysicsParticleGroupGetMass, "physics_particle_group_get_mass", w.particles->Stats(&g).mass)
GROUP_GETTER(F_PhysicsParticleGroupGetInertia, "physics_particle_group_get_inertia", w.particles->Stats(&g).inertia)
GROUP_GETTER(F_PhysicsParticleGroupGetCentreX, "physics_particle_group_get_centre_x",
             w.particles->Stats(&g).centre.x / w.scale)
GROUP_GETTER(F_PhysicsParticleGroupGetCentreY, "physics_particle_group_get_centre_y",
             w.particles->Stats(&g).centre.y / w.scale)
GROUP_GETTER(F_PhysicsParticleGroupGetVelX, "physics_particle_group_get_vel_x",
             w.particles->Stats(&g).linearVelocity.x / w.scale)
GROUP_GETTER(F_PhysicsParticleGroupGetVelY, "physics_particle_group_get_vel_y",
             w.particles->Stats(&g).linearVelocity.y / w.scale)
GROUP_GETTER(F_PhysicsParticleGroupGetAngVel, "physics_particle_group_get_ang_vel",
             w.particles->Stats(&g).angularVelocity * 180.0f / kPi)
GROUP_GETTER(F_PhysicsParticleGroupGetX, "physics_particle_group_get_x", g.position.x / w.scale)
GROUP_GETTER(F_PhysicsParticleGroupGetY, "physics_particle_group_get_y", g.position.y / w.scale)
GROUP_GETTER(F_PhysicsParticleGroupGetAngle, "physics_particle_group_get_angle",
             std::atan2(std::sin(g.angle), std::cos(g.angle)) * 180.0f / kPi)

PHYSICS_BUILTIN(F_PhysicsParticleSetGroupFlags) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_set_group_flags");
    if (!w) return;
    // Replaces all of the group's flags; a slot without a group is passed over in silence.
    if (PhysicsParticleGroup* g = w->ParticleGroup(Arg_Int32(args, 0))) g->groupFlags = Arg_UInt32(args, 1);
}

PHYSICS_BUILTIN(F_PhysicsParticleGetGroupFlags) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    CPhysicsWorld* w = ParticleWorld("physics_particle_get_group_flags");
    if (!w) return;
    const PhysicsParticleGroup* g = w->ParticleGroup(Arg_Int32(args, 0));
    // Converted to double before storing, so a set top bit reads as a large positive number and
    // not as a negative one.
    Value_SetReal(result, g ? double(g->groupFlags) : 0.0);
}

// The system's settings.
PHYSICS_BUILTIN(F_PhysicsParticleGetMaxCount) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_max_count")) Value_SetReal(result, w->particles->maxCount);
}
PHYSICS_BUILTIN(F_PhysicsParticleGetRadius) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    // The system keeps the radius in metres, so it is divided by the scale here and multiplied by
    // it in the setter; a script reads back about what it set.
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_radius")) Value_SetReal(result, w->particles->radius / w->scale);
}
PHYSICS_BUILTIN(F_PhysicsParticleGetDensity) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_density")) Value_SetReal(result, w->particles->density);
}
PHYSICS_BUILTIN(F_PhysicsParticleGetDamping) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_damping")) Value_SetReal(result, w->particles->damping);
}
PHYSICS_BUILTIN(F_PhysicsParticleGetGravityScale) {
    UNUSED_ARGS;
    Value_SetReal(result, -1);
    if (CPhysicsWorld* w = ParticleWorld("physics_particle_gravity_scale")) Value_SetReal(result, w->particles->gravityScale);
}
PHYSICS_BUILTIN(F_PhysicsParticleSetMaxCount) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_set_max_count");
    if (!w) return;
    const int32_t count = Arg_Int32(args, 0);
    if (count < 0) return;
    // A maximum below the particles alive would leave the system holding more than it may.
    if (count > 0 && count < w->particles->Count()) {
        Physics_ReportEngineCheck("m_count <= count");
        return;
    }
    w->particles->maxCount = count;
}
PHYSICS_BUILTIN(F_PhysicsParticleSetRadius) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_set_radius");
    // The scale of 0 stands in when there is no world, so that the null pointer is not followed; w
    // is tested again before anything is stored.
    const float r = Arg_Float(args, 0) * (w ? w->scale : 0.0f);
    // Particles without size could never be spaced out in a group.
    if (w && Physics_ValidLength(r) && r > 0.0f) w->particles->radius = r;
}
PHYSICS_BUILTIN(F_PhysicsParticleSetDensity) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_set_density");
    // Read before the world is tested, so the argument reader sees the value even without a world.
    // NaN and infinity leave the old density in place.
    const float v = Arg_Float(args, 0);
    if (w && std::isfinite(v)) w->particles->density = v;
}
PHYSICS_BUILTIN(F_PhysicsParticleSetDamping) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_set_damping");
    // Zero and negative values count as finite and are stored; only NaN and infinity are turned
    // away.
    const float v = Arg_Float(args, 0);
    if (w && std::isfinite(v)) w->particles->damping = v;
}
PHYSICS_BUILTIN(F_PhysicsParticleSetGravityScale) {
    UNUSED_ARGS;
    CPhysicsWorld* w = ParticleWorld("physics_particle_set_gravity_scale");
    // Same rule as for the damping: a value that is not finite changes nothing, so the steps that
    // use it do not spread NaN.
    const float v = Arg_Float(args, 0);
    if (w && std::isfinite(v)) w->particles->gravityScale = v;
}

// ---- registration ----------------------------------------------------------------------------

struct PhysicsRow {
    const char* name;
    BuiltinFunctionPtr function;
    int32_t argc;
    uint8_t flag;
};

// Apart from F_PhysicsParticleGetDataParticle, the handlers read args without looking at argc. A
// row's count must therefore be at least the highest index its handler reads plus one:
// physics_fixture_bind_ext reads args[3] and declares 4. Some rows declare more than is read, such
// as physics_particle_group_circle with 2 for one value used.
constexpr PhysicsRow kPhysicsRows[] = {
    {"physics_world_create", F_PhysicsWorldCreate, 1, 1},
    {"physics_world_gravity", F_PhysicsWorldGravity, 2, 1},
    {"physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1, 1},
    {"physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1, 1},
    {"physics_pause_enable", F_PhysicsPauseEnable, 1, 1},
    {"physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1, 1},
    {"physics_draw_debug", F_PhysicsDrawDebug, 0, 1},
    {"physics_fixture_create", F_PhysicsFixtureCreate, 0, 1},
    {"physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1, 1},
    {"physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2, 1},
    {"physics_fixture_set_density", F_PhysicsFixtureSetDensity, 2, 1},
    {"physics_fixture_set_restitution", F_PhysicsFixtureSetRestitution, 2, 1},
    {"physics_fixture_set_friction", F_PhysicsFixtureSetFriction, 2, 1},
    {"physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2, 1},
    {"physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2, 1},
    {"physics_fixture_set_linear_damping", F_PhysicsFixtureSetLinearDamping, 2, 1},
    {"physics_fixture_set_angular_damping", F_PhysicsFixtureSetAngularDamping, 2, 1},
    {"physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2, 1},
    {"physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3, 1},
    {"physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5, 1},
    {"physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1, 1},
    {"physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2, 1},
    {"physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3, 1},
    {"physics_fixture_delete", F_PhysicsFixtureDelete, 1, 1},
    {"physics_fixture_bind", F_PhysicsFixtureBind, 2, 1},
    {"physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4, 1},
    {"physics_apply_force", F_PhysicsApplyForce, 4, 1},
    {"physics_apply_impulse", F_PhysicsApplyImpulse, 4, 1},
    {"physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1, 1},
    {"physics_apply_local_force", F_PhysicsApplyLocalForce, 4, 1},
    {"physics_apply_local_impulse", F_PhysicsApplyLocalImpulse, 4, 1},
    {"physics_apply_torque", F_PhysicsApplyTorque, 1, 1},
    {"physics_mass_properties", F_PhysicsMassProperties, 4, 1},
    {"physics_test_overlap", F_PhysicsTestOverlap, 4, 1},
    {"physics_remove_fixture", F_PhysicsRemoveFixture, 2, 1},
    {"physics_get_friction", F_PhysicsGetFriction, 1, 1},
    {"physics_get_density", F_PhysicsGetDensity, 1, 1},
    {"physics_get_restitution", F_PhysicsGetRestitution, 1, 1},
    {"physics_set_friction", F_PhysicsSetFriction, 2, 1},
    {"physics_set_density", F_PhysicsSetDensity, 2, 1},
    {"physics_set_restitution", F_PhysicsSetRestitution, 2, 1},
    {"physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7, 1},
    {"physics_joint_rope_create", F_PhysicsJointRopeCreate, 8, 1},
    {"physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11, 1},
    {"physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13, 1},
    {"physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12, 1},
    {"physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12, 1},
    {"physics_joint_gear_create", F_PhysicsJointGearCreate, 5, 1},
    {"physics_joint_weld_create", F_PhysicsJointWeldCreate, 8, 1},
    {"physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7, 0},
    {"physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2, 1},
    {"physics_joint_get_value", F_PhysicsJointGetValue, 2, 1},
    {"physics_joint_set_value", F_PhysicsJointSetValue, 3, 1},
    {"physics_joint_delete", F_PhysicsJointDelete, 1, 1},
    {"physics_particle_create", F_PhysicsParticleCreate, 8, 1},
    {"physics_particle_delete", F_PhysicsParticleDelete, 1, 1},
    {"physics_particle_delete_region_circle", F_PhysicsParticleDeleteRegionCircle, 3, 0},
    {"physics_particle_delete_region_box", F_PhysicsParticleDeleteRegionBox, 4, 0},
    {"physics_particle_delete_region_poly", F_PhysicsParticleDeleteRegionPoly, 1, 0},
    {"physics_particle_set_flags", F_PhysicsParticleSetFlags, 2, 0},
    {"physics_particle_set_category_flags", F_PhysicsParticleSetCategoryFlags, 2, 0},
    {"physics_particle_draw", F_PhysicsParticleDraw, 4, 1},
    {"physics_particle_draw_ext", F_PhysicsParticleDrawExt, 9, 1},
    {"physics_particle_count", F_PhysicsParticleCount, 0, 1},
    {"physics_particle_get_data", F_PhysicsParticleGetData, 2, 1},
    {"physics_particle_get_data_particle", F_PhysicsParticleGetDataParticle, 2, 1},
    {"physics_particle_group_begin", F_PhysicsParticleGroupBegin, 12, 1},
    {"physics_particle_group_circle", F_PhysicsParticleGroupCircle, 2, 1},
    {"physics_particle_group_box", F_PhysicsParticleGroupBox, 3, 1},
    {"physics_particle_group_polygon", F_PhysicsParticleGroupPolygon, 1, 1},
    {"physics_particle_group_add_point", F_PhysicsParticleGroupAddPoint, 3, 1},
    {"physics_particle_group_end", F_PhysicsParticleGroupEnd, 0, 1},
    {"physics_particle_group_join", F_PhysicsParticleGroupJoin, 2, 1},
    {"physics_particle_group_delete", F_PhysicsParticleGroupDelete, 1, 1},
    {"physics_particle_group_count", F_PhysicsParticleGroupCount, 1, 1},
    {"physics_particle_group_get_data", F_PhysicsParticleGroupGetData, 3, 1},
    {"physics_particle_group_get_mass", F_PhysicsParticleGroupGetMass, 1, 0},
    {"physics_particle_group_get_inertia", F_PhysicsParticleGroupGetInertia, 1, 0},
    {"physics_particle_group_get_centre_x", F_PhysicsParticleGroupGetCentreX, 1, 0},
    {"physics_particle_group_get_centre_y", F_PhysicsParticleGroupGetCentreY, 1, 0},
    {"physics_particle_group_get_vel_x", F_PhysicsParticleGroupGetVelX, 1, 0},
    {"physics_particle_group_get_vel_y", F_PhysicsParticleGroupGetVelY, 1, 0},
    {"physics_particle_group_get_ang_vel", F_PhysicsParticleGroupGetAngVel, 1, 0},
    {"physics_particle_group_get_x", F_PhysicsParticleGroupGetX, 1, 0},
    {"physics_particle_group_get_y", F_PhysicsParticleGroupGetY, 1, 0},
    {"physics_particle_group_get_angle", F_PhysicsParticleGroupGetAngle, 1, 0},
    {"physics_particle_set_group_flags", F_PhysicsParticleSetGroupFlags, 2, 0},
    {"physics_particle_get_group_flags", F_PhysicsParticleGetGroupFlags, 1, 0},
    {"physics_particle_get_max_count", F_PhysicsParticleGetMaxCount, 0, 0},
    {"physics_particle_get_radius", F_PhysicsParticleGetRadius, 0, 0},
    {"physics_particle_get_density", F_PhysicsParticleGetDensity, 0, 0},
    {"physics_particle_get_damping", F_PhysicsParticleGetDamping, 0, 0},
    {"physics_particle_get_gravity_scale", F_PhysicsParticleGetGravityScale, 0, 0},
    {"physics_particle_set_max_count", F_PhysicsParticleSetMaxCount, 1, 0},
    {"physics_particle_set_radius", F_PhysicsParticleSetRadius, 1, 0},
    {"physics_particle_set_density", F_PhysicsParticleSetDensity, 1, 0},
    {"physics_particle_set_damping", F_PhysicsParticleSetDamping, 1, 0},
    {"physics_particle_set_gravity_scale", F_PhysicsParticleSetGravityScale, 1, 0},
};

// A row added or removed stops the build until this number is changed as well; a wrong argument
// count or flag in a row goes unnoticed here.
static_assert(sizeof kPhysicsRows / sizeof kPhysicsRows[0] == 98, "the physics group has 98 built-ins");

}  // namespace

// Registers the rows in table order, each with its own flag, which is why this group loops where
// the particle group hands its table over in one call.
void Physics_RegisterFunctions() {
    for (const PhysicsRow& row : kPhysicsRows) Code_Function_Register(row.name, row.function, row.argc, row.flag);
}
