// Lights of 3-D drawing: one ambient colour and eight lights, each directional or point. A
// table keeps what scripts defined (shaders and scripts read it back); the same definitions
// program the device's fixed-function lights.
#pragma once

#include <cstdint>

constexpr int32_t kLightCount = 8;
enum : int32_t { kLightDirectional = 0, kLightPoint = 1 };

struct LightEntry {
    float enabled;        // 0 or 1
    int32_t type;         // kLightDirectional or kLightPoint
    float posRange[4];    // a point light's x, y, z and range; else 0
    float direction[4];   // a directional light's way towards the light and 1; else 0
    float colour[4];      // red, green, blue, alpha, each 0..1
};

// Entries 0 to 7; every entry starts zeroed (disabled, directional, black).
LightEntry& Lights_Entry(int32_t index);
// The script colour (0x00BBGGRR) the ambient light was last given.
int32_t Lights_GetAmbient();
void Lights_SetAmbient(int32_t colour);
// What d3d_set_lighting last asked for.
bool Lights_GetLightingFlag();
void Lights_SetLightingFlag(bool on);
// Back to a new run's lights (the device is not touched).
void Lights_Reset();

// The device side, after any pending drawing has gone out with the lights it was made under.
// Colours are script colours; index is taken modulo 8.
void Light_DefineAmbient(int32_t colour);
void Light_DefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour);
void Light_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
void Light_Enable(int32_t index, bool enable);
