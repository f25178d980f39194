#include "Files/Run/Run_StandIns.h"

// game_load cannot queue anything yet.
bool Game_ProcessQueuedLoad() { return false; }

namespace {
void (*g_platformFrameHook)() = nullptr;
}  // namespace

void Run_SetPlatformFrameHook(void (*hook)()) { g_platformFrameHook = hook; }
void Platform_ProcessCallbacks() {
    if (g_platformFrameHook) g_platformFrameHook();
}

// No socket is ever open.
void Network_ResendTick() {}

// The storefront client is never connected.
void Steam_Update() {}

// Nothing produces asynchronous results yet.
void ProcessAsyncEvents() {}
AsyncMapIds Async_MapIds() { return AsyncMapIds{-1, -1, -1}; }

// No particle system exists.
void ParticleSystem_UpdateAll() {}
void Effect_ClearParticles() {}
void Particle_RoomEnd(CRoom*) {}

// Rooms make no physics world yet, so nothing calls this with one.
void PhysicsWorld_Step(void*, int32_t, bool) {}
