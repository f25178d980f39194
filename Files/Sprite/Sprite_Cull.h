// Whether a sprite drawn at a point with a bounding radius lies wholly outside the culling
// rectangle of the view being drawn (kept by the view code), and so need not be drawn.
#pragma once

// consult3D: 3-D mode switches culling off too (transformed draws); otherwise only the
// orthographic projection of scripts does.
bool Sprite_CullRejects(double x, double y, double radius, bool consult3D);
