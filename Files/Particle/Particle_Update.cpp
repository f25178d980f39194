// The update of a particle system, once a frame or on request: particles age, die and spawn,
// move, and change size, colour and alpha; then the emitters stream.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Files/Base/Common.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Particle/Particle_Internal.h"
#include "Files/Particle/Particle_Main.h"
#include "Platform/Double.h"

namespace {

// A draw between two integers, truncated.
int32_t WholeInRange(int32_t lo, int32_t hi) {
    return Double_ToInt32(double(Particle_RandomInRange(float(lo), float(hi), kDistributionLinear)));
}

// n particles of a type at (x, y) for a positive n; one with chance 1 in |n| for a negative n.
void SpawnSome(int32_t system, float x, float y, int32_t type, int32_t n) {
    if (n > 0) {
        ParticleSystem_CreateParticles(system, x, y, type, n);
    } else if (n < 0) {
        const double range = -double(n);
        if (Double_ToInt64(Random_Real(1) * range) == 0) ParticleSystem_CreateParticles(system, x, y, type, 1);
    }
}

// The wiggle phase (a + k x seed) mod m, divided by m / 4; in 64 bits so that no age overflows.
float Phase(int32_t age, int32_t seed, int32_t k, int32_t m) {
    const int64_t a = (int64_t(age) + int64_t(k) * seed) % m;
    return float(a) / (float(m) / 4.0f);
}

// Visits every particle of a system whose type exists, with that type.
template <typename Visit>
void ForEachTyped(int32_t index, Visit&& visit) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (!s) return;
    for (int32_t i = 0; i < s->count; ++i) {
        Particle& p = s->particles[size_t(i)];
        if (const ParticleType* t = ParticleType_Get(p.type)) visit(p, *t);
    }
}

}  // namespace

void ParticleSystem_UpdateAll() {
    // A system made or destroyed by nothing here: the table's length is read once per system.
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const ParticleSystem* s = ParticleSystem_Get(i);
        if (s && s->automaticUpdate) ParticleSystem_Update(i);
    }
}

void ParticleSystem_Update(int32_t index) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (!s) return;
    ParticleSystem_AgeParticles(index);
    ParticleSystem_MoveParticles(index);
    ParticleSystem_UpdateLooks(index);
    // Bursts never add or remove emitters, so the walk by index is safe.
    for (size_t e = 0; e < s->emitters.size(); ++e) {
        const ParticleEmitter& emitter = s->emitters[e];
        if (emitter.inUse && emitter.streamNumber != 0)
            ParticleEmitter_Burst(index, int32_t(e), emitter.streamType, emitter.streamNumber);
    }
}

void ParticleSystem_AgeParticles(int32_t index) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (!s) return;
    // Particles spawned here age in this same walk, but only those spawned by the particles the
    // update began with: types whose short-lived particles spawn each other (or themselves) at
    // death would otherwise keep the walk going for ever. Spawning may move the array, so the
    // particle is found again by index after each spawn.
    const int32_t firstGeneration = s->count;
    int32_t end = firstGeneration;
    for (int32_t i = 0; i < end; ++i) {
        Particle* p = &s->particles[size_t(i)];
        p->age += 1;
        const int32_t typeIndex = p->type;
        const ParticleType* type = ParticleType_Get(typeIndex);
        const float x = p->x, y = p->y;
        if (p->age >= p->life) {
            p->alive = 0;
            if (type) SpawnSome(index, x, y, type->deathType, type->deathNumber);
        }
        p = &s->particles[size_t(i)];
        type = ParticleType_Get(typeIndex);
        if (p->alive && type && type->stepNumber != 0) {
            if (type->stepType == typeIndex)
                Error_ShowAction("Error: a particle cannot spawn another of the same type", false);
            else
                SpawnSome(index, x, y, type->stepType, type->stepNumber);
        }
        if (i + 1 == firstGeneration) end = s->count;
    }
    int32_t live = 0;
    for (int32_t i = 0; i < s->count; ++i) {
        if (!s->particles[size_t(i)].alive) continue;
        if (live != i) s->particles[size_t(live)] = s->particles[size_t(i)];
        ++live;
    }
    s->count = live;
}

void Particle_Spawn(float x, float y, int32_t typeIndex, Particle* p) {
    const ParticleType* type = ParticleType_Get(typeIndex);
    p->alive = 1;
    p->type = typeIndex;
    p->x = p->xPrevious = x;
    p->y = p->yPrevious = y;
    if (!type) return;
    p->speed = Particle_RandomInRange(type->speedMin, type->speedMax, kDistributionLinear);
    p->direction = Particle_RandomInRange(type->directionMin, type->directionMax, kDistributionLinear);
    p->orientation = Particle_RandomInRange(type->orientationMin, type->orientationMax, kDistributionLinear);
    p->life = WholeInRange(type->lifeMin, type->lifeMax);
    p->age = 0;
    Particle_UpdateColour(p);
    p->alpha = type->alphaStart;
    p->size = Particle_RandomInRange(type->sizeMin, type->sizeMax, kDistributionLinear);
    p->frame = type->randomFrame ? int32_t(Random_Int(10000)) : 0;
    p->seed = int32_t(Random_Int(100000));
}

void Particle_DirectionSpeedFromVector(float h, float v, float* direction, float* speed) {
    double d;
    if (h != 0)
        d = -std::atan2(double(v), double(h)) / kParticleDegToRad;
    else if (v > 0)
        d = 270;
    else if (v < 0)
        d = 90;
    else
        d = *direction;  // no velocity at all: the particle keeps its heading
    d -= 360 * std::floor(d / 360);
    *direction = float(d);
    *speed = float(std::sqrt(double(h) * h + double(v) * v));
}

void ParticleSystem_MoveParticles(int32_t index) {
    ForEachTyped(index, [](Particle& p, const ParticleType& type) {
        const ParticleType* t = &type;
        p.xPrevious = p.x;
        p.yPrevious = p.y;
        p.speed = std::max(p.speed + t->speedIncrease, 0.0f);
        p.direction += t->directionIncrease;
        p.orientation += t->orientationIncrease;
        if (t->gravityAmount != 0) {
            const double g = t->gravityAmount, gd = t->gravityDirection * kParticleDegToRad;
            const double d = p.direction * kParticleDegToRad;
            const double h = g * std::cos(gd) + p.speed * std::cos(d);
            const double v = -g * std::sin(gd) - p.speed * std::sin(d);
            Particle_DirectionSpeedFromVector(float(h), float(v), &p.direction, &p.speed);
        }
        const double sp = p.speed + t->speedWiggle * Particle_Triangle(Phase(p.age, p.seed, 4, 20));
        const double dir = (p.direction + t->directionWiggle * Particle_Triangle(Phase(p.age, p.seed, 3, 24))) *
                           kParticleDegToRad;
        p.x = float(p.x + sp * std::cos(dir));
        p.y = float(p.y - sp * std::sin(dir));
    });
}

void Particle_UpdateColour(Particle* p) {
    const ParticleType* t = ParticleType_Get(p->type);
    if (!t) return;
    const auto c = [t](int k) { return uint32_t(t->colour[k]); };
    if (p->age > 0 && p->life > 0) {
        if (t->colourMode == kColourTwo) {
            p->colour = Colour_Merge(c(0), c(1), std::min(float(p->age) / float(p->life), 1.0f));
        } else if (t->colourMode == kColourThree) {
            const float f = 2.0f * float(p->age) / float(p->life);
            if (f > 2)
                p->colour = Colour_Merge(c(1), c(2), 1);
            else if (f >= 1)
                p->colour = Colour_Merge(c(1), c(2), f - 1);
            else
                p->colour = Colour_Merge(c(0), c(1), f);
        }
        return;
    }
    switch (t->colourMode) {
        case kColourOne:
        case kColourTwo:
        case kColourThree:
            p->colour = c(0);
            break;
        case kColourRGB: {
            const int32_t r = WholeInRange(t->colour[0], t->colour[1]);
            const int32_t g = WholeInRange(t->colour[2], t->colour[3]);
            const int32_t b = WholeInRange(t->colour[4], t->colour[5]);
            p->colour = uint32_t(r) + 256u * uint32_t(g) + 65536u * uint32_t(b);
            break;
        }
        case kColourHSV: {
            const int32_t h = WholeInRange(t->colour[0], t->colour[1]);
            const int32_t sat = WholeInRange(t->colour[2], t->colour[3]);
            const int32_t v = WholeInRange(t->colour[4], t->colour[5]);
            p->colour = Colour_FromHSV(uint8_t(h), uint8_t(sat), uint8_t(v));
            break;
        }
        case kColourMix:
            p->colour = Colour_Merge(c(0), c(1), float(Random_Real(1)));
            break;
        default:
            break;
    }
}

void ParticleSystem_UpdateLooks(int32_t index) {
    ForEachTyped(index, [](Particle& p, const ParticleType& type) {
        const ParticleType* t = &type;
        p.size = std::max(p.size + t->sizeIncrease, 0.0f);
        Particle_UpdateColour(&p);
        const float c = p.life < 1 ? 1.0f : 2.0f * float(p.age) / float(p.life);
        if (c < 1)
            p.alpha = (1 - c) * t->alphaStart + c * t->alphaMiddle;
        else
            p.alpha = (2 - c) * t->alphaMiddle + (c - 1) * t->alphaEnd;
    });
}
