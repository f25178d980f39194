// Ready-made effects: twelve kinds in three sizes, made in two systems of the engine's own (one
// drawn below everything, one above) from a pool of the engine's own particle types, which each
// effect sets up again before it emits.
#pragma once

#include <cstdint>

enum : int32_t {
    kEffectExplosion = 0,
    kEffectRing = 1,
    kEffectEllipse = 2,
    kEffectFirework = 3,
    kEffectSmoke = 4,
    kEffectSmokeUp = 5,
    kEffectStar = 6,
    kEffectSpark = 7,
    kEffectFlare = 8,
    kEffectCloud = 9,
    kEffectRain = 10,
    kEffectSnow = 11,
};

// size: 0 small, 1 medium, 2 large (anything else medium); colour 0xBBGGRR.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour);
// The two systems made when missing, and the type pool on first use.
void Effect_Init();
// The factor by which speeds and growth shrink, and lives grow, when the room runs faster than
// 30 steps a second.
float Effect_SpeedFactor();
// Where the measured frames per second come from (installed at start-up); without it they
// count as 0.
void Effect_SetFpsSource(int32_t (*fps)());
// The systems' indices (-1 before the first effect).
int32_t Effect_BelowSystem();
int32_t Effect_AboveSystem();
