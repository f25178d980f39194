// A point or vector in metres as the areas outside physics hand it in; the engine's own vector
// type stays inside this area.
#pragma once

#include <box2d/box2d.h>

struct PhysicsVec {
    float x = 0.0f, y = 0.0f;
    operator b2Vec2() const { return b2Vec2(x, y); }
};
