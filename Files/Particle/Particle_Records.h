// The records behind particle types, systems, particles and emitters. Scripts address types and
// systems by their index in two tables; emitters by their index inside their system.
#pragma once

#include <cstdint>
#include <vector>

struct ParticleType {
    int32_t sprite = -1;
    uint8_t animate = 1;
    uint8_t stretch = 0;
    uint8_t randomFrame = 0;
    int32_t shape = 0;  // pixel
    float sizeMin = 1, sizeMax = 1, sizeIncrease = 0, sizeWiggle = 0;
    float xScale = 1, yScale = 1;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathNumber = 0;
    int32_t stepType = 0, stepNumber = 0;
    float speedMin = 0, speedMax = 0, speedIncrease = 0, speedWiggle = 0;
    float directionMin = 0, directionMax = 0, directionIncrease = 0, directionWiggle = 0;
    float gravityAmount = 0, gravityDirection = 270;
    float orientationMin = 0, orientationMax = 0, orientationIncrease = 0, orientationWiggle = 0;
    uint8_t orientationRelative = 0;
    int32_t colourMode = 0;
    int32_t colour[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alphaStart = 1, alphaMiddle = 1, alphaEnd = 1;
    int32_t additive = 0;
};

// Colour modes of a type.
enum : int32_t {
    kColourOne = 0,
    kColourTwo = 1,
    kColourThree = 2,
    kColourRGB = 3,
    kColourHSV = 4,
    kColourMix = 5,
};

struct Particle {
    uint8_t alive;
    int32_t type;
    int32_t age;   // steps
    int32_t life;  // steps
    float x, y, xPrevious, yPrevious;
    float speed, direction, orientation;
    uint32_t colour;  // 0xBBGGRR
    float alpha;
    float size;
    int32_t frame;
    int32_t seed;  // 0 to 99,999: the phase of the wiggles
};

// Emitter region shapes and distributions.
enum : int32_t { kRegionRectangle = 0, kRegionEllipse = 1, kRegionDiamond = 2, kRegionLine = 3 };
enum : int32_t { kDistributionLinear = 0, kDistributionGaussian = 1, kDistributionInverseGaussian = 2 };

struct ParticleEmitter {
    uint8_t inUse;
    int32_t streamNumber;  // per step; negative: one particle with chance 1 in |n|
    float xMin, xMax, yMin, yMax;
    int32_t distribution;
    int32_t shape;
    int32_t streamType;
};

struct ParticleSystem {
    // The slots from count up to the capacity (the vector's size) keep the records of dead
    // particles; a new particle takes the slot at count.
    std::vector<Particle> particles;
    int32_t count = 0;
    std::vector<ParticleEmitter> emitters;
    uint8_t oldestFirst = 1;
    float depth = 0, x = 0, y = 0;
    uint8_t automaticUpdate = 1, automaticDraw = 1;
    int32_t layerElement = -1, layer = -1;
    uint8_t destroyAtRoomEnd = 0;

    int32_t Capacity() const { return int32_t(particles.size()); }
};
