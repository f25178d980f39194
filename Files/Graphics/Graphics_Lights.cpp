/*
 * Keeps a table of light definitions and, separately, programs the device's fixed-function lights.
 * Neither half updates the other: the Lights_ functions touch only the table and the Light_
 * functions only the device, so a caller that wants both in step has to call both. The device
 * functions start with LightDevice, which flushes the batch, and do nothing when there is no
 * device.
 */
#include "Files/Graphics/Graphics_Lights.h"
#include "Platform/ModuleState.h"

#include <cstring>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics_API/Graphics_Device.h"

namespace {

struct LightState {
    LightEntry entries[kLightCount] = {};
    int32_t ambient = 0;
    bool lighting = false;
};
LightState g_lights;

// The device's light colour from a script colour: each byte / 255, red in the low byte.
GrColourValue DiffuseOf(uint32_t colour) {
    // 0x0000FF80 gives red 128 / 255 = 0.502, green 1 and blue 0; alpha is left at 0.
    return GrColourValue{float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                         float((colour >> 16) & 0xFF) / 255.0f, 0.0f};
}

IGrDevice* LightDevice() {
    IGrDevice* device = Graphics_GetDevice();
    // What is waiting in the batch was made under the lights as they were.
    if (device) batch_flush();
    return device;
}

}  // namespace

// The mask keeps an index inside the table: 8 wraps to entry 0 and -1 to entry 7. The reference is
// to the stored entry, so writing through it changes the table.
LightEntry& Lights_Entry(int32_t index) { return g_lights.entries[uint32_t(index) & 7u]; }
int32_t Lights_GetAmbient() { return g_lights.ambient; }
void Lights_SetAmbient(int32_t colour) { g_lights.ambient = colour; }
bool Lights_GetLightingFlag() { return g_lights.lighting; }
void Lights_SetLightingFlag(bool on) { g_lights.lighting = on; }
void Lights_Reset() { g_lights = LightState{}; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, Lights_Reset);
}  // namespace

void Light_DefineAmbient(int32_t colour) {
    IGrDevice* device = LightDevice();
    if (!device) return;
    GrMaterial material{};
    // A white material leaves the lights' colours unscaled, and no emissive part means a surface
    // adds no light of its own.
    material.diffuse = material.ambient = material.specular = GrColourValue{1, 1, 1, 1};
    material.emissive = GrColourValue{0, 0, 0, 0};
    material.power = 1.0f;
    device->SetMaterial(material);
    const uint32_t c = uint32_t(colour);
    device->SetRenderState(GRRS_AMBIENT, (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu));
}

namespace {

// A light of the kind in the colour, everything else 0.
GrLight LightOf(uint32_t type, uint32_t colour) {
    GrLight light;
    memset(&light, 0, sizeof light);
    light.type = type;
    light.diffuse = DiffuseOf(colour);
    return light;
}

}  // namespace

void Light_DefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour) {
    IGrDevice* device = LightDevice();
    if (!device) return;
    GrLight light = LightOf(GRLIGHT_DIRECTIONAL, colour);
    light.direction[0] = dx;
    light.direction[1] = dy;
    light.direction[2] = dz;
    device->SetLight(uint32_t(index) & 7u, light);
}

void Light_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour) {
    IGrDevice* device = LightDevice();
    if (!device) return;
    GrLight light = LightOf(GRLIGHT_POINT, colour);
    light.position[0] = x;
    light.position[1] = y;
    light.position[2] = z;
    light.range = range;
    light.attenuation0 = 1.0f;
    // With the usual falloff 1 / (a0 + a1 * distance), a range of 200 gives a1 = 0.005, so the
    // light is at half strength at its range. A range of 0 or less would divide badly, so it gets
    // no falloff.
    light.attenuation1 = range > 0.0f ? 1.0f / range : 0.0f;
    device->SetLight(uint32_t(index) & 7u, light);
}

void Light_Enable(int32_t index, bool enable) {
    IGrDevice* device = LightDevice();
    if (device) device->LightEnable(uint32_t(index) & 7u, enable);
}
