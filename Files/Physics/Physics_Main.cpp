#include "Files/Physics/Physics_Main.h"
#include "Platform/ModuleState.h"

#include "Files/Base/Common.h"
#include "Files/Code/Code_Header.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Physics/PhysicsJoint.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Room_Class.h"

namespace {

// A running room gets a world when its record asks for one, or a copy of its source's world.
void CreateWorld(CRoom* room, const CRoom* source) {
    if (room->physicsWorld) return;
    if (source && source->physicsWorld) {
        room->physicsWorld = new CPhysicsWorld(*static_cast<const CPhysicsWorld*>(source->physicsWorld));
        return;
    }
    if (!room->physicsEnabled) return;
    const int32_t speed = Game_IsNewFormat() ? int32_t(Header_GameSpeed()) : room->speed;
    auto* world = new CPhysicsWorld(room->metresPerPixel, speed);
    world->SetGravity(float(room->gravityX), float(room->gravityY));
    room->physicsWorld = world;
}

void DestroyWorld(CRoom* room) {
    delete static_cast<CPhysicsWorld*>(room->physicsWorld);
    room->physicsWorld = nullptr;
}

void ReleaseBody(CInstance* instance) {
    if (CPhysicsObject* object = Physics_ObjectOf(instance)) object->world->DestroyInstanceBody(instance);
}

}  // namespace

// The engine's own checks cannot be routed to a hook; arguments are checked before they reach it.
void Physics_SetAssertHook(bool) {}

RoomPhysicsHooks Physics_RoomHooks() { return {CreateWorld, Physics_CreateInstanceBody, DestroyWorld}; }

void Physics_ReleaseInstanceBody(CInstance* instance) { ReleaseBody(instance); }

void Physics_Reset() {
    PhysicsFixture_DeleteAll();
    PhysicsJoint_Reset();
}

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelPhysics, Physics_Reset);
}  // namespace

void PhysicsWorld_Step(void* world, int32_t speed, bool anyInstanceOnPath) {
    if (world) static_cast<CPhysicsWorld*>(world)->Update(speed, anyInstanceOnPath);
}

void Physics_RenewInstanceBody(CInstance* instance) {
    ReleaseBody(instance);
    Physics_CreateInstanceBody(Room_GetCurrent(), instance);
}
