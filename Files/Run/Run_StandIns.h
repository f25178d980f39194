// Services the frame step and the room switch call whose modules are not part of the build yet
// (saved games, the platform layer's callbacks, networking, the storefront,
// asynchronous events, particles, physics worlds). Each does the least that keeps the frame's
// order whole and moves to its module when that module arrives.
#pragma once

#include <cstdint>

class CRoom;

// Restores a saved game queued by game_load; false when nothing was queued.
bool Game_ProcessQueuedLoad();
// The platform layer's per-frame callbacks: the hook the platform module installs at start-up
// (none by default).
void Platform_ProcessCallbacks();
void Run_SetPlatformFrameHook(void (*hook)());
// Reliable-UDP resends and socket polling.
void Network_ResendTick();
// The storefront client's callbacks and any pending statistics upload.
void Steam_Update();
// Drains the asynchronous results (purchases, HTTP, dialogs, saves) into asynchronous events.
void ProcessAsyncEvents();
// The maps of the asynchronous event being delivered, of the current event data and of the
// current purchase; -1 when there is none.
struct AsyncMapIds {
    int32_t load, eventData, purchase;
};
AsyncMapIds Async_MapIds();

// Particle systems: the frame's update, the effect systems' particles removed at game start, and
// the systems detached from the room's layers at room end.
void ParticleSystem_UpdateAll();
void Effect_ClearParticles();
void Particle_RoomEnd(CRoom* room);

// One frame of a room's physics world, at the room speed.
void PhysicsWorld_Step(void* world, int32_t speed, bool anyInstanceOnPath);
