/*
 * Holds the view, projection and world matrices with their two products, and passes changes on to
 * the device, the fog range and the current shader. Changes go through set_transform, which
 * flushes the batch, stores the matrix, shifts a projection by half a pixel and recomputes the
 * products. Clearing uses either the device's own clear or a quad drawn over the target, which
 * borrows the same matrices and puts them back. The half-pixel switch is shared state that decides
 * whether a projection given to set_transform is shifted.
 */
#include "Files/Graphics/Graphics_Matrices.h"

#include <cstring>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Math/Math_Matrix.h"

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Indexed by the kMatrix values: 0 to 2 are set by callers, 3 and 4 are derived from them.
struct MatrixState {
    float m[5][16];
    bool halfPixel = true;
    MatrixState() {
        for (auto& matrix : m) memcpy(matrix, kIdentity, sizeof kIdentity);
    }
};

MatrixState g_matrices;

void ManualClear(uint32_t argb, float depth, uint32_t flags) {
    // The device has one target until render targets exist; it is cleared by drawing.
    float saved[3][16];
    // Copies are needed because set_transform below overwrites the stored matrices.
    memcpy(saved[0], g_matrices.m[kMatrixWorld], sizeof saved[0]);
    memcpy(saved[1], g_matrices.m[kMatrixView], sizeof saved[1]);
    memcpy(saved[2], g_matrices.m[kMatrixProjection], sizeof saved[2]);
    gpu_state_push();
    int32_t shader = Shader_GetRequested();
    Shader_Request(-1);
    Shader_Apply();

    render_state_set(kRenderStateZEnable, 1);
    render_state_set(kRenderStateZFunc, 8);
    render_state_set(kRenderStateBlendEnable, 0);
    render_state_set(kRenderStateAlphaTestEnable, 0);
    render_state_set(kRenderStateLighting, 0);
    render_state_set(kRenderStateCullMode, 0);
    render_state_set(kRenderStateColourWriteEnable, (flags & 1) ? 15 : 0);
    render_state_set(kRenderStateZWriteEnable, (flags & 2) ? 1 : 0);

    // Off until the saved matrices are back: the quad is given directly in clip space, and the
    // saved projection already holds its shift, which would otherwise be added twice.
    g_matrices.halfPixel = false;
    set_transform(kMatrixWorld, kIdentity);
    set_transform(kMatrixView, kIdentity);
    set_transform(kMatrixProjection, kIdentity);

    // Four corners from -1 to 1 cover the whole viewport under identity matrices, each with the
    // clear's depth and colour.
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(5, nullptr, 16, 4));
    if (v) {
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (int i = 0; i < 4; ++i) v[i] = BatchVertexColoured{corners[i][0], corners[i][1], depth, argb};
    }
    // The quad has to go out before the states and matrices below are restored, or it would be
    // drawn with those.
    batch_flush();

    gpu_state_pop();
    set_transform(kMatrixWorld, saved[0]);
    set_transform(kMatrixView, saved[1]);
    set_transform(kMatrixProjection, saved[2]);
    Shader_Request(shader);
    Shader_Apply();
    g_matrices.halfPixel = true;
}

}  // namespace

void Graphics_MultiplyMatrices(float out[16], const float a[16], const float b[16]) {
    // Working on copies lets out be the same array as a or b.
    Matrix ma, mb, product;
    memcpy(ma.m, a, sizeof ma.m);
    memcpy(mb.m, b, sizeof mb.m);
    Matrix_Multiply(&product, &ma, &mb);
    memcpy(out, product.m, sizeof product.m);
}

void get_transform(int32_t index, float out[16]) {
    // Any other index leaves out untouched.
    if (index < 0 || index > 4) return;
    memcpy(out, g_matrices.m[index], sizeof(float) * 16);
}

void set_transform(int32_t index, const float matrix[16]) {
    // The products cannot be set directly. Without a device nothing is stored either.
    if (index < 0 || index > 2) return;
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return;
    // Vertices still waiting were made for the old matrices.
    batch_flush();
    float* m = g_matrices.m[index];
    memcpy(m, matrix, sizeof(float) * 16);
    if (index == kMatrixProjection && g_matrices.halfPixel) {
        GrViewport vp{0, 0, 1, 1, 0.0f, 1.0f};
        device->GetViewport(&vp);
        // Clip space is 2 wide, so half a pixel is 1 / width: at 640 wide, x moves by -0.0015625.
        // Clip y points up, hence the opposite sign. get_transform returns the shifted matrix.
        if (vp.width > 0) m[12] += -1.0f / float(vp.width);
        if (vp.height > 0) m[13] += 1.0f / float(vp.height);
    }
    // The second product builds on the first, so this order matters.
    Graphics_MultiplyMatrices(g_matrices.m[kMatrixWorldView], g_matrices.m[kMatrixWorld], g_matrices.m[kMatrixView]);
    Graphics_MultiplyMatrices(g_matrices.m[kMatrixWorldViewProjection], g_matrices.m[kMatrixWorldView],
                              g_matrices.m[kMatrixProjection]);
    // In the order of kMatrixView, kMatrixProjection and kMatrixWorld.
    static const uint32_t kDeviceTransform[3] = {GRTS_VIEW, GRTS_PROJECTION, GRTS_WORLD};
    device->SetTransform(kDeviceTransform[index], m);
    if (index == kMatrixProjection) Graphics_ApplyFogRange();
    if (Shader_IsCurrent()) Shader_SendMatrices(g_matrices.m);
}

void Graphics_Clear(uint32_t colour, float depth, uint32_t spare, uint32_t flags) {
    IGrDevice* device = Graphics_GetDevice();
    // A clear is ignored unless exactly one scene is open.
    if (!device || flags == 0 || Graphics_GetSceneNesting() != 1) return;
    // 0xAABBGGRR to ARGB: red and blue change places.
    uint32_t argb = (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
    batch_flush();
    if (Graphics_GetManualClear()) {
        ManualClear(argb, depth, flags);
        return;
    }
    device->Clear(flags, argb, 1.0f, 0);
}

int32_t Graphics_FogMode() {
    IGrDevice* device = Graphics_GetDevice();
    if (!device) return 0;
    GrDeviceCaps caps;
    device->GetDeviceCaps(&caps);
    // Table fog is preferred when the device offers both kinds; 0 means no fog.
    if (caps.rasterCaps & GRPRASTERCAPS_FOGTABLE) return 1;
    if (caps.rasterCaps & GRPRASTERCAPS_FOGVERTEX) return 2;
    return 0;
}

void Graphics_BackendStart() { Graphics_SetSceneNesting(0); }

void Graphics_BackendEnd() {
    // Render targets are unwound while the device still exists.
    RenderTarget_PopAll();
    Graphics_ReleaseDevice();
    Window_SetSavedFullscreenSize(-1, -1);
}

void Graphics_SetHalfPixelOption(bool on) { g_matrices.halfPixel = on; }
bool Graphics_GetHalfPixelOption() { return g_matrices.halfPixel; }
