// The device matrices (view, projection, world and their products), clearing, and the start
// and end of the back-end's resources.
#pragma once

#include <cstdint>

enum : int32_t {
    kMatrixView = 0,
    kMatrixProjection = 1,
    kMatrixWorld = 2,
    kMatrixWorldView = 3,
    kMatrixWorldViewProjection = 4,
};

// out = a x b for row vectors.
void Graphics_MultiplyMatrices(float out[16], const float a[16], const float b[16]);
void get_transform(int32_t index, float out[16]);
void set_transform(int32_t index, const float matrix[16]);
// colour 0xAABBGGRR; flags 1 colour, 2 depth, 4 stencil.
void Graphics_Clear(uint32_t colour, float depth, uint32_t spare, uint32_t flags);
int32_t Graphics_FogMode();
void Graphics_BackendStart();
void Graphics_BackendEnd();
// Projections are moved by half a pixel while this is on (it always is, but around the
// manual clear and while saved matrices are put back).
void Graphics_SetHalfPixelOption(bool on);
bool Graphics_GetHalfPixelOption();
