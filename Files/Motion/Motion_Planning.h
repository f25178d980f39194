// Motion planning: one step towards a goal that stops at obstacles (linear) or turns around them
// within limits (potential), and paths filled with the places such steps would visit. The
// obstacle target is an object index or -3 for every instance; with -3 the flag chooses between
// meeting no instance at all (true) and meeting no solid instance (false).
#pragma once

#include <cstdint>

class CInstance;
class CPath;

struct MPPotentialSettings {
    float maxRotation = 30.0f;  // degrees one step may turn from the current direction
    float rotationStep = 10.0f; // spread of the tried directions
    float lookAhead = 3.0f;     // steps ahead a tried direction must be free
    bool rotateOnSpot = true;   // turn by the maximum rotation when no direction works
};

// True when the goal was reached (or lay within one step, free or not).
bool Command_MPLinearStep(CInstance* self, float x, float y, float stepSize, int32_t target, bool all);
bool Command_MPPotentialStep(CInstance* self, float x, float y, float stepSize, int32_t target, bool all);
// True when a path to the goal was found; the instance ends where it started either way.
bool Command_MPLinearPath(CInstance* self, CPath* path, float x, float y, float stepSize, int32_t target, bool all);
bool Command_MPPotentialPath(CInstance* self, CPath* path, float x, float y, float stepSize, float factor,
                             int32_t target, bool all);
// Each number below 1 becomes 1.
void Command_MPPotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool rotateOnSpot);
const MPPotentialSettings& MP_GetPotentialSettings();

// The direction from one point to another, degrees counter-clockwise with y pointing down.
float MP_Direction(float x1, float y1, float x2, float y2);
bool MP_IsFree(CInstance* self, float x, float y, int32_t target, bool all);
