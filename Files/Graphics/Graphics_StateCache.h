// The cache of render and sampler states, with a stack that saves and restores them.
//
// Drawing code sets wanted values; a state becomes dirty only when the wanted value differs
// from what the device last received, and the batch sends every dirty state just before it
// draws (gpu_state_apply). The cache has its own numbering: 36 render states and 10 sampler
// states for each of 8 stages (see kRenderState* and kSampler*).
#pragma once

#include <cstdint>

constexpr int kRenderStateCount = 36;
constexpr int kSamplerStageCount = 8;
constexpr int kSamplerStatesPerStage = 10;
constexpr int kSamplerSlotCount = kSamplerStageCount * kSamplerStatesPerStage;
constexpr int kGpuStateStackDepth = 32;

// Render state indices of the cache.
enum : int32_t {
    kRenderStateZEnable = 1,
    kRenderStateFillMode = 2,
    kRenderStateShadeMode = 3,
    kRenderStateZWriteEnable = 4,
    kRenderStateAlphaTestEnable = 5,
    kRenderStateSrcBlend = 6,
    kRenderStateDestBlend = 7,
    kRenderStateCullMode = 8,
    kRenderStateZFunc = 9,
    kRenderStateAlphaRef = 10,
    kRenderStateAlphaFunc = 11,
    kRenderStateBlendEnable = 12,
    kRenderStateFogEnable = 13,
    kRenderStateFogColour = 15,
    kRenderStateFogTableMode = 16,
    kRenderStateFogStart = 17,
    kRenderStateFogEnd = 18,
    kRenderStateRangeFogEnable = 20,
    kRenderStateLighting = 21,
    kRenderStateFogVertexMode = 23,
    kRenderStateColourWriteEnable = 24,
    kRenderStateStencilEnable = 25,
    kRenderStateStencilFail = 26,
    kRenderStateStencilZFail = 27,
    kRenderStateStencilPass = 28,
    kRenderStateStencilFunc = 29,
    kRenderStateStencilRef = 30,
    kRenderStateStencilReadMask = 31,
    kRenderStateStencilWriteMask = 32,
    kRenderStateSeparateAlphaBlend = 33,
    kRenderStateSrcBlendAlpha = 34,
    kRenderStateDestBlendAlpha = 35,
};

// Sampler state indices of one stage.
enum : int32_t {
    kSamplerMagFilter = 0,
    kSamplerMinFilter = 1,
    kSamplerClampU = 2,
    kSamplerClampV = 3,
    kSamplerMipFilter = 4,
    kSamplerMinMip = 5,
    kSamplerMaxMip = 6,
    kSamplerMipBias = 7,
    kSamplerMaxAnisotropy = 8,
    kSamplerMipEnable = 9,
};

// Script blend modes.
enum : int32_t { kBlendModeNormal = 0, kBlendModeAdd = 1, kBlendModeMax = 2, kBlendModeSubtract = 3 };

void gpu_state_init_defaults();
void render_state_set(int32_t index, uint32_t value);
void sampler_state_set(int32_t stage, int32_t state, uint32_t value);
uint32_t render_state_get(int32_t index);
uint32_t sampler_state_get(int32_t stage, int32_t state);
void gpu_state_apply();
void gpu_state_mark_all_dirty();
void gpu_state_push();
void gpu_state_pop();
// Writes the wanted values of render states 1 to 35, in order, for the remote debugger's
// report; returns 35.
int32_t gpu_state_write_render_states(uint32_t out[35]);
// Non-zero while any state waits to be sent; the batch merges draws only while it is 0.
bool gpu_state_is_dirty();
int32_t gpu_state_depth();

void Graphics_ResetState();

// Setters over the cache.
void Graphics_SetBlendMode(int32_t mode);
void Graphics_SetBlendFactors(uint32_t source, uint32_t destination);
void Graphics_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha);
void Graphics_SetCulling(bool on);
void Graphics_SetHidden(bool on);
void Graphics_SetLighting(bool on);
void Graphics_SetShading(bool smooth);
void Graphics_SetZWriteEnable(bool on);
void Graphics_SetAlphaTestEnable(bool on);
bool Graphics_GetAlphaTestEnable();
void Graphics_SetAlphaTestRef(uint32_t value);
uint32_t Graphics_GetAlphaTestRef();
void Graphics_SetFog(bool enable, int32_t colour, int16_t start, int16_t end);
// Sends the fog range again for the current projection (after every projection change).
void Graphics_ApplyFogRange();
void Texture_SetInterpolation(bool on);
void Texture_SetInterpolationStage(int32_t stage, bool on);
void Texture_SetRepeat(bool on);
void Texture_SetRepeatStage(int32_t stage, bool on);
bool Texture_GetInterpolation();
bool Texture_GetRepeat();
void Texture_SetBlending(bool on);
// The perspective flag of 3-D views.
void Graphics_SetPerspectiveFlag(bool on);
bool Graphics_GetPerspectiveFlag();
