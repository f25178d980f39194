/*
 * Keeps a wanted and an applied copy of the render and sampler states in g_cache, and sends the
 * device just the differences when gpu_state_apply runs. The Graphics_ and Texture_ setters
 * translate their arguments into states and pass them to render_state_set or sampler_state_set,
 * which update the dirty marks. gpu_state_push saves the wanted values and gpu_state_pop brings
 * them back under the same dirty rule. gpu_state_init_defaults must run first, because the cache
 * starts out filled with zeros. Fog settings are stored apart, since the states made from them
 * depend on the fog mode and the projection.
 */
#include "Files/Graphics/Graphics_StateCache.h"

#include <bit>
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics_API/Graphics_Device.h"

namespace {

// States travel as 32-bit integers, so a float is passed by its bit pattern: 1.0f becomes
// 0x3F800000, not 1.
constexpr uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

// A level holds wanted values alone. What the device has been given does not roll back with a pop,
// so the applied values stay out of it.
struct StackLevel {
    uint32_t render[kRenderStateCount];
    uint32_t sampler[kSamplerSlotCount];
};

struct FogSettings {
    bool enabled = false;
    uint32_t colour = 0;  // opaque ARGB
    float start = 0.0f;
    float end = 1.0f;
};

// Two rules hold between calls: samplerDirtyCount equals the number of set flags in samplerDirty,
// and anyDirty is true exactly when a render bit or a sampler flag is set. The render marks share
// one 64-bit word, so there can be no more than 64 render states.
struct GpuStateCache {
    uint64_t renderDirty = 0;
    bool samplerDirty[kSamplerSlotCount] = {};
    int32_t samplerDirtyCount = 0;
    uint32_t renderApplied[kRenderStateCount] = {};
    uint32_t samplerApplied[kSamplerSlotCount] = {};
    uint32_t renderWanted[kRenderStateCount] = {};
    uint32_t samplerWanted[kSamplerSlotCount] = {};
    bool anyDirty = false;
    StackLevel stack[kGpuStateStackDepth] = {};
    int32_t depth = 0;
    bool bottomSaved = false;  // level 0 has been written by a push

    bool interpolate[kSamplerStageCount] = {true, true, true, true, true, true, true, true};
    bool repeat[kSamplerStageCount] = {};
    FogSettings fog;
    bool perspective = true;
    bool hidden = true;
};

GpuStateCache g_cache;

// Indexed by render state number, so the rows must stay in the order of the kRenderState
// constants. The values are in the cache's own terms; SendRenderState turns them into the
// device's.
constexpr uint32_t kRenderDefaults[kRenderStateCount] = {
    0,                  // 0 reserved
    0,                  // 1 depth test
    3,                  // 2 fill mode
    2,                  // 3 shade mode
    1,                  // 4 depth write
    0,                  // 5 alpha test
    5,                  // 6 source blend
    6,                  // 7 destination blend
    0,                  // 8 cull mode
    4,                  // 9 depth comparison
    0,                  // 10 alpha reference
    5,                  // 11 alpha comparison
    1,                  // 12 blend enable
    0,                  // 13 fog enable
    0,                  // 14 reserved
    0,                  // 15 fog colour
    1,                  // 16 table fog mode
    FloatBits(0.0f),    // 17 fog start
    FloatBits(1.0f),    // 18 fog end
    0,                  // 19 reserved
    0,                  // 20 range fog
    0,                  // 21 lighting
    0,                  // 22 reserved
    3,                  // 23 vertex fog mode
    15,                 // 24 colour write mask
    0,                  // 25 stencil enable
    1,                  // 26 stencil fail
    1,                  // 27 stencil depth fail
    1,                  // 28 stencil pass
    8,                  // 29 stencil comparison
    0,                  // 30 stencil reference
    0xFFFFFFFFu,        // 31 stencil read mask
    0xFFFFFFFFu,        // 32 stencil write mask
    0,                  // 33 separate alpha blend
    5,                  // 34 source blend for alpha
    6,                  // 35 destination blend for alpha
};

// The defaults of one stage. gpu_state_init_defaults repeats them for all stages by taking the
// slot number modulo the states per stage.
constexpr uint32_t kSamplerDefaults[kSamplerStatesPerStage] = {
    1, 1, 0, 0, 1, FloatBits(0.0f), FloatBits(16.0f), FloatBits(0.0f), 16, 2,
};

// These helpers replace a value outside the accepted range by a fixed one: blend factor 18 becomes
// 1, comparison 0 becomes 8, stencil operation 9 becomes 1 and fog mode 7 becomes 3. The
// replacement affects what is sent; the cache keeps the caller's number, and the getters return
// that.
uint32_t BlendFactorValue(uint32_t v) { return (v >= 2 && v <= 17) ? v : 1; }
uint32_t CompareValue(uint32_t v) { return (v >= 1 && v <= 7) ? v : 8; }
uint32_t StencilOpValue(uint32_t v) { return (v >= 2 && v <= 8) ? v : 1; }
uint32_t FogModeValue(uint32_t v) { return v <= 2 ? v : 3; }

// Sends one render state to the device in the device's terms; states the device does not
// take only record their value.
void SendRenderState(IGrDevice* device, int32_t index, uint32_t v) {
    uint32_t state = 0, value = v;
    switch (index) {
        case kRenderStateZEnable: state = GRRS_ZENABLE; break;
        case kRenderStateFillMode: state = GRRS_FILLMODE; value = v == 1 ? 1 : (v == 2 ? 2 : 3); break;
        case kRenderStateShadeMode: state = GRRS_SHADEMODE; value = v == 1 ? 1 : 2; break;
        case kRenderStateZWriteEnable: state = GRRS_ZWRITEENABLE; break;
        case kRenderStateAlphaTestEnable: state = GRRS_ALPHATESTENABLE; break;
        case kRenderStateSrcBlend: state = GRRS_SRCBLEND; value = BlendFactorValue(v); break;
        case kRenderStateDestBlend: state = GRRS_DESTBLEND; value = BlendFactorValue(v); break;
        case kRenderStateCullMode: state = GRRS_CULLMODE; value = v == 1 ? GRCULL_CW : (v == 2 ? GRCULL_CCW : GRCULL_NONE); break;
        case kRenderStateZFunc: state = GRRS_ZFUNC; value = CompareValue(v); break;
        case kRenderStateAlphaRef: state = GRRS_ALPHAREF; break;
        case kRenderStateAlphaFunc: state = GRRS_ALPHAFUNC; value = CompareValue(v); break;
        case kRenderStateBlendEnable: state = GRRS_ALPHABLENDENABLE; break;
        case kRenderStateFogEnable: state = GRRS_FOGENABLE; break;
        case kRenderStateFogColour: state = GRRS_FOGCOLOR; break;
        case kRenderStateFogTableMode: state = GRRS_FOGTABLEMODE; value = FogModeValue(v); break;
        case kRenderStateFogStart: state = GRRS_FOGSTART; break;
        case kRenderStateFogEnd: state = GRRS_FOGEND; break;
        case kRenderStateRangeFogEnable: state = GRRS_RANGEFOGENABLE; break;
        case kRenderStateLighting: state = GRRS_LIGHTING; break;
        case kRenderStateFogVertexMode: state = GRRS_FOGVERTEXMODE; value = FogModeValue(v); break;
        case kRenderStateColourWriteEnable: state = GRRS_COLORWRITEENABLE; value = v & 0xF; break;
        case kRenderStateStencilEnable: state = GRRS_STENCILENABLE; break;
        case kRenderStateStencilFail: state = GRRS_STENCILFAIL; value = StencilOpValue(v); break;
        case kRenderStateStencilZFail: state = GRRS_STENCILZFAIL; value = StencilOpValue(v); break;
        case kRenderStateStencilPass: state = GRRS_STENCILPASS; value = StencilOpValue(v); break;
        case kRenderStateStencilFunc: state = GRRS_STENCILFUNC; value = CompareValue(v); break;
        case kRenderStateStencilRef: state = GRRS_STENCILREF; break;
        case kRenderStateStencilReadMask: state = GRRS_STENCILMASK; break;
        case kRenderStateStencilWriteMask: state = GRRS_STENCILWRITEMASK; break;
        default: return;  // reserved, and the separate alpha blend this back-end does not use
    }
    // A missing device is tolerated here, and the caller records the value as applied all the
    // same.
    if (device) device->SetRenderState(state, value);
}

void SendSamplerState(IGrDevice* device, int32_t stage, int32_t state, uint32_t v) {
    if (!device) return;
    switch (state) {
        case kSamplerMagFilter: device->SetSamplerState(uint32_t(stage), GRSAMP_MAGFILTER, v == 1 ? GRTEXF_LINEAR : GRTEXF_POINT); break;
        case kSamplerMinFilter: device->SetSamplerState(uint32_t(stage), GRSAMP_MINFILTER, v == 1 ? GRTEXF_LINEAR : GRTEXF_POINT); break;
        case kSamplerClampU: device->SetSamplerState(uint32_t(stage), GRSAMP_ADDRESSU, v ? GRTADDRESS_CLAMP : GRTADDRESS_WRAP); break;
        case kSamplerClampV: device->SetSamplerState(uint32_t(stage), GRSAMP_ADDRESSV, v ? GRTADDRESS_CLAMP : GRTADDRESS_WRAP); break;
        default: break;  // mip states are kept but not used by this back-end
    }
}

// WantRender and WantSampler leave anyDirty alone, so this must follow them. One call can cover a
// whole run of changes, as in RestoreLevel.
void UpdateSummary() { g_cache.anyDirty = g_cache.renderDirty != 0 || g_cache.samplerDirtyCount != 0; }

// The setters' rule: dirty when the wanted value differs from the applied one, clean when
// it equals it.
void WantRender(int32_t index, uint32_t value) {
    // The 64-bit cast matters because state numbers go past 31. If 5 is applied, wanting 2 sets
    // the bit and wanting 5 again before an apply clears it, so the device gets no call for that
    // state.
    uint64_t bit = uint64_t(1) << index;
    if (value != g_cache.renderApplied[index]) g_cache.renderDirty |= bit;
    else g_cache.renderDirty &= ~bit;
    g_cache.renderWanted[index] = value;
}

void WantSampler(int32_t slot, uint32_t value) {
    bool dirty = value != g_cache.samplerApplied[slot];
    // The count moves only when the flag flips. Two different unapplied values in a row for one
    // slot therefore count once.
    if (dirty != g_cache.samplerDirty[slot]) {
        g_cache.samplerDirty[slot] = dirty;
        g_cache.samplerDirtyCount += dirty ? 1 : -1;
    }
    g_cache.samplerWanted[slot] = value;
}

// Changes wanted values and marks without touching the device; the next gpu_state_apply sends the
// result. A state whose restored value is already applied becomes clean.
void RestoreLevel(const StackLevel& level) {
    for (int32_t i = 0; i < kRenderStateCount; ++i)
        if (level.render[i] != g_cache.renderWanted[i]) WantRender(i, level.render[i]);
    for (int32_t s = 0; s < kSamplerSlotCount; ++s)
        if (level.sampler[s] != g_cache.samplerWanted[s]) WantSampler(s, level.sampler[s]);
    UpdateSummary();
}

void SetFogStates() {
    const FogSettings& fog = g_cache.fog;
    if (!fog.enabled) {
        render_state_set(kRenderStateFogEnable, 0);
        return;
    }
    int32_t kind = Graphics_FogMode();
    if (kind == 0) {
        // Clears the stored request too, so that Graphics_ApplyFogRange returns early until fog is
        // enabled again through Graphics_SetFog.
        g_cache.fog.enabled = false;
        render_state_set(kRenderStateFogEnable, 0);
        return;
    }
    render_state_set(kRenderStateFogEnable, 1);
    if (kind == 1) {
        render_state_set(kRenderStateFogTableMode, 3);
    } else {
        render_state_set(kRenderStateFogVertexMode, 3);
        render_state_set(kRenderStateRangeFogEnable, 1);
    }
    render_state_set(kRenderStateFogColour, fog.colour);
    // Runs last because start and end depend on the current projection as well as on the stored
    // settings.
    Graphics_ApplyFogRange();
}

}  // namespace

// Wanted and applied are made equal, yet everything is marked dirty, so the next gpu_state_apply
// sends the full set whatever the device held before. Saved stack levels are dropped.
void gpu_state_init_defaults() {
    for (int32_t i = 0; i < kRenderStateCount; ++i)
        g_cache.renderApplied[i] = g_cache.renderWanted[i] = kRenderDefaults[i];
    for (int32_t s = 0; s < kSamplerSlotCount; ++s) {
        g_cache.samplerApplied[s] = g_cache.samplerWanted[s] = kSamplerDefaults[s % kSamplerStatesPerStage];
        g_cache.samplerDirty[s] = true;
    }
    // Sets one bit per state: 36 states give bits 0 to 35. The shift needs a count below 64.
    g_cache.renderDirty = (uint64_t(1) << kRenderStateCount) - 1;
    g_cache.samplerDirtyCount = kSamplerSlotCount;
    g_cache.anyDirty = true;
    g_cache.depth = 0;
    g_cache.bottomSaved = false;
    g_cache.fog = FogSettings{};
    g_cache.perspective = true;
    g_cache.hidden = true;
    for (int32_t s = 0; s < kSamplerStageCount; ++s) {
        g_cache.interpolate[s] = true;
        g_cache.repeat[s] = false;
    }
}

// The index must be in range, as it goes straight into the arrays. Returning early on an unchanged
// wanted value is sound because the dirty bit already reflects that value.
void render_state_set(int32_t index, uint32_t value) {
    if (value == g_cache.renderWanted[index]) return;
    WantRender(index, value);
    UpdateSummary();
}

void sampler_state_set(int32_t stage, int32_t state, uint32_t value) {
    // Slots run stage by stage. At ten states per stage, state 3 of stage 2 is slot 23, and
    // gpu_state_apply gets both numbers back by division and remainder.
    int32_t slot = stage * kSamplerStatesPerStage + state;
    if (value == g_cache.samplerWanted[slot]) return;
    WantSampler(slot, value);
    UpdateSummary();
}

// Returns the wanted value, which may not have reached the device yet. An index out of range gives
// 0, which a caller cannot tell from a state that is 0.
uint32_t render_state_get(int32_t index) {
    if (index < 0 || index >= kRenderStateCount) return 0;
    return g_cache.renderWanted[index];
}

uint32_t sampler_state_get(int32_t stage, int32_t state) {
    if (stage < 0 || stage >= kSamplerStageCount || state < 0 || state >= kSamplerStatesPerStage) return 0;
    return g_cache.samplerWanted[stage * kSamplerStatesPerStage + state];
}

void gpu_state_apply() {
    // Without a device the loops still run and record the values as applied. A device that appears
    // later therefore needs gpu_state_mark_all_dirty to receive them.
    IGrDevice* device = Graphics_GetDevice();
    if (g_cache.renderDirty) {
        for (int32_t i = 0; i < kRenderStateCount; ++i) {
            if (!(g_cache.renderDirty & (uint64_t(1) << i))) continue;
            SendRenderState(device, i, g_cache.renderWanted[i]);
            g_cache.renderApplied[i] = g_cache.renderWanted[i];
        }
    }
    if (g_cache.samplerDirtyCount) {
        for (int32_t s = 0; s < kSamplerSlotCount; ++s) {
            if (!g_cache.samplerDirty[s]) continue;
            SendSamplerState(device, s / kSamplerStatesPerStage, s % kSamplerStatesPerStage, g_cache.samplerWanted[s]);
            g_cache.samplerApplied[s] = g_cache.samplerWanted[s];
            g_cache.samplerDirty[s] = false;
        }
    }
    g_cache.renderDirty = 0;
    g_cache.samplerDirtyCount = 0;
    g_cache.anyDirty = false;
}

// For a device whose states may no longer match the applied copy: marks everything and sends the
// wanted values at once, including those that have not changed.
void gpu_state_mark_all_dirty() {
    g_cache.renderDirty = (uint64_t(1) << kRenderStateCount) - 1;
    for (bool& d : g_cache.samplerDirty) d = true;
    g_cache.samplerDirtyCount = kSamplerSlotCount;
    g_cache.anyDirty = true;
    gpu_state_apply();
}

// depth is both the number of saved levels and the index of the next free one. A push on a full
// stack prints a message, saves nothing and leaves depth as it was.
void gpu_state_push() {
    if (g_cache.depth >= kGpuStateStackDepth) {
        Console_Main().Output("GPU state stack has run out of space\n");
        return;
    }
    StackLevel& level = g_cache.stack[g_cache.depth];
    memcpy(level.render, g_cache.renderWanted, sizeof level.render);
    memcpy(level.sampler, g_cache.samplerWanted, sizeof level.sampler);
    if (g_cache.depth == 0) g_cache.bottomSaved = true;
    ++g_cache.depth;
}

void gpu_state_pop() {
    if (g_cache.depth == 0) {
        Console_Main().Output("Attempting to drop below bottom of GPU state stack\n");
        // The bottom level is restored again; a bottom level that was never saved holds no
        // states at all (restoring its zeros would hide everything drawn afterwards), so then
        // the wanted states stay as they are.
        if (g_cache.bottomSaved) RestoreLevel(g_cache.stack[0]);
        return;
    }
    // The decrement comes first because depth points one past the last saved level: after a single
    // push it is 1 and the level to restore is 0.
    --g_cache.depth;
    RestoreLevel(g_cache.stack[g_cache.depth]);
}

int32_t gpu_state_write_render_states(uint32_t out[35]) {
    // State 0 is reserved and left out, so state 1 lands in out[0] and the last state in out[34].
    // The caller provides room for 35 values.
    for (int32_t i = 1; i < kRenderStateCount; ++i) out[i - 1] = g_cache.renderWanted[i];
    return 35;
}

bool gpu_state_is_dirty() { return g_cache.anyDirty; }
int32_t gpu_state_depth() { return g_cache.depth; }

// Rebuilds the device's state from the stored settings. The setters before the end only prepare
// wanted values, and the closing gpu_state_mark_all_dirty sends the whole set, so it has to stay
// last.
void Graphics_ResetState() {
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return;
    Texture_Bind(0, nullptr);
    // Goes directly to the device because the cache has no entry for this state.
    device->SetRenderState(GRRS_NORMALIZENORMALS, 1);
    render_state_set(kRenderStateBlendEnable, 1);
    // The depth test needs both 3D mode and the hidden flag. It is worked out again here because
    // either may have changed since the state was last set.
    render_state_set(kRenderStateZEnable, (Graphics_Get3DMode() && g_cache.hidden) ? 1 : 0);
    SetFogStates();
    Texture_SetInterpolation(Graphics_GetInterpolateFlag());
    batch_flush();
    Texture_SetStageModulate(true);
    Texture_SetRepeat(g_cache.repeat[0]);
    gpu_state_mark_all_dirty();
}

// An unknown mode gets the pair 5 and 6, which is also the default in kRenderDefaults.
void Graphics_SetBlendMode(int32_t mode) {
    uint32_t src, dst;
    switch (mode) {
        case kBlendModeAdd: src = 5; dst = 2; break;
        case kBlendModeMax: src = 5; dst = 4; break;
        case kBlendModeSubtract: src = 1; dst = 4; break;
        default: src = 5; dst = 6; break;
    }
    Graphics_SetBlendFactors(src, dst);
}

// The alpha pair follows the colour pair so that saved and reported states agree, but
// SendRenderState does not pass it to the device.
void Graphics_SetBlendFactors(uint32_t source, uint32_t destination) {
    render_state_set(kRenderStateSrcBlend, source);
    render_state_set(kRenderStateDestBlend, destination);
    render_state_set(kRenderStateSrcBlendAlpha, source);
    render_state_set(kRenderStateDestBlendAlpha, destination);
}

void Graphics_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha) {
    // One bit per channel: red and blue alone give 1 + 4 = 5, and all four give 15, the default.
    render_state_set(kRenderStateColourWriteEnable, (red ? 1u : 0u) | (green ? 2u : 0u) | (blue ? 4u : 0u) | (alpha ? 8u : 0u));
}

// The value 2 is what SendRenderState translates to GRCULL_CCW; 0 turns culling off.
void Graphics_SetCulling(bool on) { render_state_set(kRenderStateCullMode, on ? 2 : 0); }

// Remembers the request even outside 3D mode, where the depth test stays off, so that
// Graphics_ResetState can take it into account later.
void Graphics_SetHidden(bool on) {
    g_cache.hidden = on;
    render_state_set(kRenderStateZEnable, (on && Graphics_Get3DMode()) ? 1 : 0);
}

void Graphics_SetLighting(bool on) { render_state_set(kRenderStateLighting, on ? 1 : 0); }
void Graphics_SetShading(bool smooth) { render_state_set(kRenderStateShadeMode, smooth ? 2 : 1); }
void Graphics_SetZWriteEnable(bool on) { render_state_set(kRenderStateZWriteEnable, on ? 1 : 0); }

void Graphics_SetAlphaTestEnable(bool on) {
    // Without a device the request is dropped, and Graphics_GetAlphaTestEnable keeps returning the
    // earlier setting.
    if (Graphics_GetDevice()) render_state_set(kRenderStateAlphaTestEnable, on ? 1 : 0);
}

bool Graphics_GetAlphaTestEnable() { return (g_cache.renderWanted[kRenderStateAlphaTestEnable] & 0xFF) != 0; }
void Graphics_SetAlphaTestRef(uint32_t value) { render_state_set(kRenderStateAlphaRef, value); }
uint32_t Graphics_GetAlphaTestRef() { return g_cache.renderWanted[kRenderStateAlphaRef]; }

// The settings are stored before SetFogStates runs because it reads them from the cache, and it
// may switch enabled off again when the fog mode is 0.
void Graphics_SetFog(bool enable, int32_t colour, int16_t start, int16_t end) {
    g_cache.fog.enabled = enable;
    g_cache.fog.colour = Colour_ToARGB(uint32_t(colour), 1.0);
    g_cache.fog.start = float(start);
    g_cache.fog.end = float(end);
    SetFogStates();
}

// Has to run again when the projection's depth range changes, since an orthographic projection
// scales the fog distances by that range.
void Graphics_ApplyFogRange() {
    if (!g_cache.fog.enabled) return;
    float start = g_cache.fog.start, end = g_cache.fog.end;
    bool ortho = false;
    float zn = 0.0f, zf = 1.0f;
    Graphics_GetProjectionDepthRange(&ortho, &zn, &zf);
    if (ortho) {
        // Maps a distance to its fraction of the depth range. With zn = 100 and zf = 1100, a start
        // of 350 becomes 0.25 and an end of 850 becomes 0.75.
        start = (start - zn) / (zf - zn);
        end = (end - zn) / (zf - zn);
    }
    render_state_set(kRenderStateFogStart, FloatBits(start));
    render_state_set(kRenderStateFogEnd, FloatBits(end));
}

void Texture_SetInterpolation(bool on) {
    for (int32_t s = 0; s < kSamplerStageCount; ++s) Texture_SetInterpolationStage(s, on);
}

void Texture_SetInterpolationStage(int32_t stage, bool on) {
    // Stages out of range are ignored here, which keeps the unchecked slot index in
    // sampler_state_set valid.
    if (stage < 0 || stage >= kSamplerStageCount) return;
    g_cache.interpolate[stage] = on;
    sampler_state_set(stage, kSamplerMagFilter, on ? 1 : 0);
    sampler_state_set(stage, kSamplerMinFilter, on ? 1 : 0);
}

void Texture_SetRepeat(bool on) {
    for (int32_t s = 0; s < kSamplerStageCount; ++s) Texture_SetRepeatStage(s, on);
}

void Texture_SetRepeatStage(int32_t stage, bool on) {
    if (stage < 0 || stage >= kSamplerStageCount) return;
    g_cache.repeat[stage] = on;
    // The sampler states say clamp, the opposite of repeat, so the flag is inverted: repeat on
    // stores 0, which is sent as wrap addressing.
    sampler_state_set(stage, kSamplerClampU, on ? 0 : 1);
    sampler_state_set(stage, kSamplerClampV, on ? 0 : 1);
}

// Both getters report stage 0. That speaks for all stages after a call that set them together, but
// not after a per-stage call on another stage.
bool Texture_GetInterpolation() { return g_cache.interpolate[0]; }
bool Texture_GetRepeat() { return g_cache.repeat[0]; }

void Texture_SetBlending(bool on) {
    // Flushes first so that vertices already batched are drawn with the previous stage setting.
    batch_flush();
    Texture_SetStageModulate(on);
}

// Stores the flag and sets no state, so a change has no effect on the device by itself.
void Graphics_SetPerspectiveFlag(bool on) { g_cache.perspective = on; }
bool Graphics_GetPerspectiveFlag() { return g_cache.perspective; }
