// Three-dimensional primitives built vertex by vertex out of 36-byte vertices with normals,
// drawn through the batch.
#pragma once

#include <cstdint>

struct BatchVertexNormal;

void Primitive3D_Begin(int32_t kind, intptr_t texture);
void Primitive3D_Vertex(float x, float y, float z);
void Primitive3D_VertexColour(float x, float y, float z, uint32_t colour, float alpha);
void Primitive3D_VertexTexture(float x, float y, float z, float u, float v);
void Primitive3D_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, float alpha);
void Primitive3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz);
void Primitive3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour,
                                    float alpha);
void Primitive3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void Primitive3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                           uint32_t colour, float alpha);
void Primitive3D_End();
// Draws the vertices so far and keeps those that continue the primitive.
void Primitive3D_Flush();

// What tests read: the vertices of the primitive under construction.
int32_t Primitive3D_Count();
const BatchVertexNormal* Primitive3D_Vertices();
void Primitive3D_Reset();

// The solid shapes, in the draw colour, textured with the given repeats; texture repetition is
// on while they draw and as it was afterwards.
void Shape3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                       float vrepeat);
void Shape3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                          float vrepeat, bool closed, int32_t steps);
void Shape3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                      float vrepeat, bool closed, int32_t steps);
void Shape3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                           float vrepeat, int32_t steps);
void Shape3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                      float vrepeat);
void Shape3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                       float vrepeat);
