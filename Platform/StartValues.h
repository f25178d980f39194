// The shapes and first values of the runner's process-wide tables. Each table is built by
// its own module; this is where their starting sizes and default texts are kept together.
#pragma once

#include <cstdint>

namespace StartValues {

// Id-keyed hash tables (Platform/Hash.h): bucket counts, powers of two.
constexpr int32_t kInstanceIdBuckets = 512;        // instance id -> instance
constexpr int32_t kObjectIndexBuckets = 512;       // object index -> object, made when the game data is read
constexpr int32_t kSurfaceBuckets = 128;           // surface id -> surface
constexpr int32_t kVertexFormatBuckets = 128;      // vertex format id -> format
constexpr int32_t kPhysicsFixtureBuckets = 1024;   // physics fixture id -> fixture
constexpr int32_t kPhysicsObjectBuckets = 512;     // physics object -> physics record
constexpr int32_t kSpriteNameBuckets = 128;        // sprite name map

// Growable lists: starting capacities.
constexpr int32_t kDeferredListCapacity = 32;      // object-change, depth-change and activation-change lists
constexpr int32_t kCarriedInstancesCapacity = 10;  // persistent instances, from the first room end
constexpr int32_t kVariableNameTableCapacity = 8;  // global and instance variable name tables
constexpr int32_t kFreeScriptObjectPool = 128;     // pool of free script objects
constexpr int32_t kCameraTableSlots = 1;
constexpr int32_t kRenderTargetStackDepth = 8;

// Default values.
constexpr const char* kHighscoreFont = "Times New Roman";
constexpr const char* kHighscoreCaption = "Top Ten Players";
constexpr const char* kHighscoreNobody = "<nobody>";
constexpr const char* kHighscoreCloseHint = "press <Escape> to close";
constexpr int32_t kRandomSeed = 0;
constexpr double kFrustumPlaneCoordinate = -99999.0;  // each coordinate of the five cached view-frustum planes
constexpr double kMotionPlanningDefaults[3] = {30, 10, 3};  // with a fourth setting: true
constexpr bool kMotionPlanningFlag = true;
constexpr bool kShowErrors = true;
constexpr int32_t kCodeExecutionSelector = 1;
constexpr bool kFrameWait = true;
constexpr int32_t kSleepMarginMs = 10;
constexpr bool kFirstCycle = true;

}  // namespace StartValues
