// Particle types, systems and emitters as records: defaults, clearing, slots taken again, the
// particle array's growth, bursts by region shape and distribution, streams, and bad indices.
#include <cmath>
#include <cstdlib>

#include "tests/particle/Particle_TestSupport.h"

using particletest::At;
using particletest::ConsoleText;

namespace {

// Checks the tables of types, systems and emitters through the public functions, then reads the
// records behind the indices to see what was stored. Types stand alone, emitters live inside a
// system, and bursts and streams join the two by adding particles to the system's array. An index
// is a slot number: destroying frees the slot and a later create takes it again, so several tests
// rely on exact indices and on each test starting with empty tables. Counts of random results are
// compared within a margin, while everything else is exact.
class ParticleTypes : public particletest::ParticleFixture {};
class ParticleSystems : public particletest::ParticleFixture {};
class ParticleEmitters : public particletest::ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        system = ParticleSystem_Create(-1, true);
        type = ParticleType_Create();
        // With a life of 1000 no particle dies in the few updates run here, so each count depends
        // on bursts and streams alone.
        ParticleType_SetLife(type, 1000, 1000);
        emitter = ParticleEmitter_Create(system);
    }
    int32_t system = -1, type = -1, emitter = -1;
};

}  // namespace

TEST_F(ParticleTypes, ANewTypeHasTheDefaults) {
    const int32_t t = ParticleType_Create();
    const ParticleType* p = ParticleType_Get(t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sprite, -1);
    EXPECT_EQ(p->animate, 1);
    EXPECT_EQ(p->shape, 0);
    EXPECT_EQ(p->sizeMin, 1);
    EXPECT_EQ(p->sizeMax, 1);
    EXPECT_EQ(p->xScale, 1);
    EXPECT_EQ(p->lifeMin, 100);
    EXPECT_EQ(p->lifeMax, 100);
    EXPECT_EQ(p->gravityDirection, 270);
    EXPECT_EQ(p->colour[0], 0xFFFFFF);
    EXPECT_EQ(p->colour[2], 0xFFFFFF);
    EXPECT_EQ(p->colour[3], 0);
    EXPECT_EQ(p->alphaStart, 1);
    EXPECT_EQ(p->alphaEnd, 1);
    EXPECT_EQ(p->additive, 0);
}

TEST_F(ParticleTypes, ClearKeepsTheLastThreeColoursAndTheBlend) {
    const int32_t t = ParticleType_Create();
    // The six values land in colour[0] to colour[5] in order, which is why 4, 5 and 6 are looked
    // for at indices 3 to 5 after the clear.
    ParticleType_SetColourRGB(t, 1, 2, 3, 4, 5, 6);
    ParticleType_SetBlend(t, true);
    ParticleType_SetSpeed(t, 3, 4, 1, 1);
    ParticleType_SetSprite(t, 7, false, true, true);
    // Clearing is not the same as making a new type. The mode, the first three colours, the speed
    // and the sprite go back to their defaults, but colour[3] to colour[5] and the blend survive,
    // so code that reuses a cleared type has to set these itself.
    ParticleType_Clear(t);
    const ParticleType* p = ParticleType_Get(t);
    EXPECT_EQ(p->colourMode, kColourOne);
    EXPECT_EQ(p->colour[0], 0xFFFFFF);
    EXPECT_EQ(p->colour[1], 0xFFFFFF);
    EXPECT_EQ(p->colour[2], 0xFFFFFF);
    EXPECT_EQ(p->colour[3], 4);
    EXPECT_EQ(p->colour[4], 5);
    EXPECT_EQ(p->colour[5], 6);
    EXPECT_EQ(p->additive, 1);
    EXPECT_EQ(p->speedMax, 0);
    EXPECT_EQ(p->sprite, -1);
    EXPECT_EQ(p->animate, 1);
}

TEST_F(ParticleTypes, AlphaSettersFillStartMiddleAndEnd) {
    const int32_t t = ParticleType_Create();
    struct Case {
        void (*set)(int32_t);
        float start, middle, end;
    };
    // The cases run on the same type, so each setter must overwrite all three values left by the
    // one before. With two alphas the middle is their mean, (0 + 1) / 2 = 0.5, and with one alpha
    // all three are equal.
    const Case cases[] = {
        {[](int32_t k) { ParticleType_SetAlpha2(k, 0, 1); }, 0, 0.5f, 1},
        {[](int32_t k) { ParticleType_SetAlpha1(k, 0.25f); }, 0.25f, 0.25f, 0.25f},
        {[](int32_t k) { ParticleType_SetAlpha3(k, 1, 0.2f, 0.7f); }, 1, 0.2f, 0.7f},
    };
    for (const Case& c : cases) {
        c.set(t);
        const ParticleType* p = ParticleType_Get(t);
        EXPECT_EQ(p->alphaStart, c.start);
        EXPECT_EQ(p->alphaMiddle, c.middle);
        EXPECT_EQ(p->alphaEnd, c.end);
    }
}

TEST_F(ParticleTypes, ShapeAndSpriteReplaceEachOther) {
    const int32_t t = ParticleType_Create();
    ParticleType_SetSprite(t, 3, false, true, true);
    EXPECT_EQ(ParticleType_Get(t)->sprite, 3);
    // Choosing a shape puts the sprite back to -1, so a type shows one or the other. The stretch
    // flag set together with the sprite stays at 1.
    ParticleType_SetShape(t, 6);
    EXPECT_EQ(ParticleType_Get(t)->sprite, -1);
    EXPECT_EQ(ParticleType_Get(t)->shape, 6);
    EXPECT_EQ(ParticleType_Get(t)->stretch, 1);
}

TEST_F(ParticleTypes, ADestroyedSlotIsTakenByTheNextType) {
    const int32_t a = ParticleType_Create(), b = ParticleType_Create(), c = ParticleType_Create();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 2);
    ParticleType_SetSize(b, 5, 5, 0, 0);
    // Slot 1 is now the only gap between 0 and 2. The next create fills it with default values,
    // and the one after that finds no gap and extends the table to index 3.
    ParticleType_Destroy(b);
    EXPECT_FALSE(ParticleType_Exists(b));
    EXPECT_EQ(ParticleType_Create(), b);
    EXPECT_EQ(ParticleType_Get(b)->sizeMin, 1) << "a fresh record";
    EXPECT_EQ(ParticleType_Create(), 3);
}

TEST_F(ParticleSystems, ANewSystemHasTheDefaultsAndClearRestoresThem) {
    const int32_t s = ParticleSystem_Create(-1, true);
    // The record is fetched once and read again after the clear, so the clear has to reset it in
    // place and keep the system alive under the same index.
    ParticleSystem* p = ParticleSystem_Get(s);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->oldestFirst, 1);
    EXPECT_EQ(p->automaticUpdate, 1);
    EXPECT_EQ(p->automaticDraw, 1);
    EXPECT_EQ(p->depth, 0);
    EXPECT_EQ(p->layer, -1);
    ParticleSystem_SetDepth(s, 40);
    ParticleSystem_SetPosition(s, 3, 4);
    ParticleSystem_SetDrawOrder(s, false);
    ParticleSystem_SetAutomaticDraw(s, false);
    ParticleSystem_SetAutomaticUpdate(s, false);
    ParticleSystem_CreateParticles(s, 0, 0, ParticleType_Create(), 5);
    ParticleEmitter_Create(s);
    // Besides the settings, the clear drops the five particles, gives back their array (capacity
    // 0) and removes the emitter.
    ParticleSystem_Clear(s);
    EXPECT_EQ(p->depth, 0);
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->oldestFirst, 1);
    EXPECT_EQ(p->automaticDraw, 1);
    EXPECT_EQ(p->automaticUpdate, 1);
    EXPECT_EQ(p->count, 0);
    EXPECT_EQ(p->Capacity(), 0);
    EXPECT_TRUE(p->emitters.empty());
}

TEST_F(ParticleSystems, TheParticleArrayGrowsInStepsOfAHundred) {
    const int32_t s = ParticleSystem_Create(-1, true), t = ParticleType_Create();
    struct Case {
        int32_t add, count, capacity;
    };
    // The cases build on each other. One particle takes the first hundred places, 99 more fill
    // them exactly without growth, the 101st brings the capacity to 200, and 150 more make 251,
    // which needs 300.
    const Case cases[] = {{1, 1, 100}, {99, 100, 100}, {1, 101, 200}, {150, 251, 300}};
    for (const Case& c : cases) {
        ParticleSystem_CreateParticles(s, 0, 0, t, c.add);
        EXPECT_EQ(ParticleSystem_CountParticles(s), c.count);
        EXPECT_EQ(ParticleSystem_Get(s)->Capacity(), c.capacity);
    }
    // Clearing the particles also releases the array, so the capacity returns to 0 and does not
    // stay at 300.
    ParticleSystem_ClearParticles(s);
    EXPECT_EQ(ParticleSystem_CountParticles(s), 0);
    EXPECT_EQ(ParticleSystem_Get(s)->Capacity(), 0);
}

TEST_F(ParticleSystems, ColouredParticlesTakeTheGivenColour) {
    const int32_t s = ParticleSystem_Create(-1, true), t = ParticleType_Create();
    // The result points at the last particle made, here index 2 of 3, inside the system's own
    // array.
    const Particle* last = ParticleSystem_CreateParticlesColour(s, 7, 8, t, 0x123456, 3);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last, &At(s, 2));
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(At(s, k).colour, 0x123456u);
        EXPECT_EQ(At(s, k).x, 7);
        EXPECT_EQ(At(s, k).y, 8);
        EXPECT_EQ(At(s, k).life, 100);
    }
}

TEST_F(ParticleSystems, MissingSystemsAndTypesAreRefusedWithTheirMessages) {
    ConsoleText console;
    const int32_t s = ParticleSystem_Create(-1, true), t = ParticleType_Create();
    // The type is destroyed first so that the calls below can fail for two reasons at once. With a
    // missing system and a missing type only the system is reported, which shows that the system
    // is checked first.
    ParticleType_Destroy(t);
    ParticleSystem_CreateParticles(s, 0, 0, t, 3);
    EXPECT_EQ(console.Take(), "part_particles_create :: particle type does not exist!\n");
    ParticleSystem_CreateParticles(s + 1, 0, 0, t, 3);
    EXPECT_EQ(ParticleSystem_CreateParticlesColour(-1, 0, 0, t, 0, 3), nullptr);
    EXPECT_EQ(console.Take(),
              "part_particles_create :: particle system does not exist!\n"
              "part_particles_create :: particle system does not exist!\n");
    EXPECT_EQ(ParticleSystem_CountParticles(s), 0);

    ParticleEmitter_Stream(s + 1, 0, t, 1);
    // The system exists this time but has no emitter. The message names the emitter although the
    // type is gone as well.
    ParticleEmitter_Stream(s, 0, t, 1);
    EXPECT_EQ(console.Take(),
              "part_emitter_stream :: particle system does not exist!\n"
              "part_emitter_stream :: specified emitter does not exist\n");
}

TEST_F(ParticleSystems, BadAndDestroyedIndicesAreIgnored) {
    ConsoleText console;
    const int32_t s = ParticleSystem_Create(-1, true);
    ParticleSystem_Destroy(s);
    // The values cover a negative index, a slot that was used and freed, one just past the small
    // table and one far beyond it. No type is created in this test, so the same four values are
    // bad for types too.
    for (const int32_t bad : {-1, s, 5, 1 << 30}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParticleSystem_Exists(bad));
        EXPECT_FALSE(ParticleType_Exists(bad));
        ParticleSystem_Clear(bad);
        ParticleSystem_SetDepth(bad, 1);
        ParticleSystem_SetPosition(bad, 1, 1);
        ParticleSystem_SetDrawOrder(bad, false);
        ParticleSystem_SetAutomaticDraw(bad, false);
        ParticleSystem_SetAutomaticUpdate(bad, false);
        ParticleSystem_ClearParticles(bad);
        ParticleSystem_Update(bad);
        ParticleSystem_Draw(bad);
        ParticleSystem_Destroy(bad);
        EXPECT_EQ(ParticleSystem_CountParticles(bad), 0);
        EXPECT_EQ(ParticleSystem_GetLayer(bad), -1);
        EXPECT_EQ(ParticleEmitter_Create(bad), -1);
        EXPECT_FALSE(ParticleEmitter_Exists(bad, 0));
        ParticleEmitter_Burst(bad, 0, 0, 5);
        ParticleEmitter_DestroyAll(bad);
        ParticleType_Destroy(bad);
        ParticleType_Clear(bad);
        ParticleType_SetSize(bad, 1, 1, 1, 1);
        ParticleType_SetColourHSV(bad, 1, 1, 1, 1, 1, 1);
    }
    EXPECT_EQ(console.Take(), "") << "only particle creation and streams speak";
}

TEST_F(ParticleEmitters, SlotsAreReusedAndDestroyedEmittersRefused) {
    EXPECT_EQ(emitter, 0);
    EXPECT_EQ(ParticleEmitter_Create(system), 1);
    ParticleEmitter_Destroy(system, 0);
    EXPECT_FALSE(ParticleEmitter_Exists(system, 0));
    EXPECT_TRUE(ParticleEmitter_Exists(system, 1));
    ParticleEmitter_SetRegion(system, 0, 0, 10, 0, 10, kRegionRectangle, kDistributionLinear);
    ParticleEmitter_Burst(system, 0, type, 5);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 0) << "a destroyed emitter bursts nothing";
    // The freed slot 0 is taken before the list grows, so the emitter list still has two entries
    // and index 2 stays unknown.
    EXPECT_EQ(ParticleEmitter_Create(system), 0);
    EXPECT_EQ(ParticleSystem_Get(system)->emitters.size(), 2u);
    EXPECT_FALSE(ParticleEmitter_Exists(system, 2));
    EXPECT_FALSE(ParticleEmitter_Exists(system, -1));
    ParticleEmitter_DestroyAll(system);
    EXPECT_FALSE(ParticleEmitter_Exists(system, 1));
}

TEST_F(ParticleEmitters, ClearEmptiesRegionAndStream) {
    ParticleEmitter_SetRegion(system, emitter, 1, 2, 3, 4, kRegionEllipse, kDistributionGaussian);
    ParticleEmitter_Stream(system, emitter, type, 3);
    // Clearing an emitter empties its settings but keeps its slot: inUse stays 1, so the index
    // remains valid, unlike after a destroy.
    ParticleEmitter_Clear(system, emitter);
    const ParticleEmitter& e = ParticleSystem_Get(system)->emitters[0];
    EXPECT_EQ(e.inUse, 1);
    EXPECT_EQ(e.xMax, 0);
    EXPECT_EQ(e.yMax, 0);
    EXPECT_EQ(e.shape, 0);
    EXPECT_EQ(e.distribution, 0);
    EXPECT_EQ(e.streamNumber, 0);
    EXPECT_EQ(e.streamType, 0);
}

TEST_F(ParticleEmitters, ABurstIntoAnEmptySystemGrowsTheArrayToExactlyItsSize) {
    ParticleEmitter_SetRegion(system, emitter, 0, 10, 0, 10, kRegionRectangle, kDistributionLinear);
    // The burst makes room for all of its particles in one call, and no spare places are left
    // behind.
    ParticleEmitter_Burst(system, emitter, type, 500);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 500);
    EXPECT_EQ(ParticleSystem_Get(system)->Capacity(), 500);
}

TEST_F(ParticleEmitters, ANegativeBurstMakesOneParticleWithChanceOneInN) {
    ParticleEmitter_SetRegion(system, emitter, 0, 10, 0, 10, kRegionRectangle, kDistributionLinear);
    int32_t made = 0;
    for (int32_t k = 0; k < 2000; ++k) {
        const int32_t before = ParticleSystem_CountParticles(system);
        // A negative number -n means one particle with chance 1 in n. For -4 over 2000 bursts
        // about 2000 / 4 = 500 are expected with a standard deviation near 19, so the margin of 80
        // is about four deviations wide.
        ParticleEmitter_Burst(system, emitter, type, -4);
        const int32_t added = ParticleSystem_CountParticles(system) - before;
        ASSERT_TRUE(added == 0 || added == 1);
        made += added;
    }
    EXPECT_NEAR(made, 500, 80);
    // Zero is neither a count nor a chance and adds nothing.
    ParticleEmitter_Burst(system, emitter, type, 0);
    EXPECT_EQ(ParticleSystem_CountParticles(system), made);
}

TEST_F(ParticleEmitters, RegionShapesKeepPointsInsideTheirShape) {
    struct Case {
        int32_t shape, distribution;
        // In this square the ellipse is a circle of radius 0.5 around (0.5, 0.5), hence the bound
        // 0.25 on the squared distance. The diamond bounds the sum of the two distances by 0.5,
        // and the line is the diagonal u = v. The small allowances absorb rounding of the stored
        // positions.
        bool (*inside)(double u, double v);  // u, v: the point in the region's 0..1 square
    };
    const Case cases[] = {
        {kRegionRectangle, kDistributionLinear, [](double u, double v) { return u >= 0 && u <= 1 && v >= 0 && v <= 1; }},
        {kRegionEllipse, kDistributionLinear,
         [](double u, double v) { return (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5) <= 0.25 + 1e-6; }},
        {kRegionDiamond, kDistributionLinear,
         [](double u, double v) { return std::fabs(u - 0.5) + std::fabs(v - 0.5) <= 0.5 + 1e-6; }},
        {kRegionLine, kDistributionLinear, [](double u, double v) { return std::fabs(u - v) < 1e-5; }},
        {kRegionEllipse, kDistributionInverseGaussian,
         [](double u, double v) { return (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5) <= 0.25 + 1e-6; }},
        {kRegionLine, kDistributionGaussian, [](double u, double v) { return std::fabs(u - v) < 1e-5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", distribution " << c.distribution);
        // The check below reads particles 0 to 399, so those of the previous case have to go
        // first.
        ParticleSystem_ClearParticles(system);
        // The two axes differ in both offset and width, so mixing them up would put points outside
        // the shape.
        ParticleEmitter_SetRegion(system, emitter, 100, 300, 50, 100, c.shape, c.distribution);
        ParticleEmitter_Burst(system, emitter, type, 400);
        ASSERT_EQ(ParticleSystem_CountParticles(system), 400);
        bool cornersOnly = true;
        for (int32_t k = 0; k < 400; ++k) {
            // Maps a position back to the unit square: x = 150, y = 75 gives u = 50 / 200 = 0.25
            // and v = 25 / 50 = 0.5.
            const double u = (At(system, k).x - 100) / 200.0, v = (At(system, k).y - 50) / 50.0;
            ASSERT_TRUE(c.inside(u, v)) << u << ", " << v;
            // Being inside the shape is not enough, as points piled up in the corners could pass
            // too. One point with u or v between 0.15 and 0.85 is enough to rule that out.
            if (std::fabs(u - 0.5) < 0.35 || std::fabs(v - 0.5) < 0.35) cornersOnly = false;
        }
        EXPECT_FALSE(cornersOnly);
    }
}

TEST_F(ParticleEmitters, GaussianDrawsGatherAtTheMiddleAndInverseOnesAtTheEnds) {
    struct Case {
        int32_t distribution;
        double low, high;  // bounds of the share of draws in the middle half
    };
    // A linear draw lands in the middle half with probability 0.5. For the Gaussian, 1.5
    // deviations each way hold about 0.87 of the draws, and the inverse one leaves about the
    // remaining 0.13 there. With 4000 draws the shares stay well within these bounds.
    const Case cases[] = {
        {kDistributionLinear, 0.45, 0.55},
        {kDistributionGaussian, 0.8, 0.9},  // the middle half spans 1.5 standard deviations each way
        {kDistributionInverseGaussian, 0.1, 0.2},
    };
    for (const Case& c : cases) {
        int32_t middle = 0;
        for (int32_t k = 0; k < 4000; ++k) {
            const float x = Particle_RandomInRange(10, 20, c.distribution);
            ASSERT_GE(x, 10);
            ASSERT_LE(x, 20);
            if (x > 12.5f && x < 17.5f) ++middle;
        }
        EXPECT_GT(middle / 4000.0, c.low) << c.distribution;
        EXPECT_LT(middle / 4000.0, c.high) << c.distribution;
    }
    Random_SetSeed(77);
    // Remembers the first number after this seed. If either call below used up a draw, the next
    // number after reseeding would differ from it.
    const uint32_t first = Random_Next();
    Random_SetSeed(77);
    EXPECT_EQ(Particle_RandomInRange(5, 5, kDistributionGaussian), 5);
    // A range whose end lies below its start counts as having no width and gives the start.
    EXPECT_EQ(Particle_RandomInRange(5, 1, kDistributionLinear), 5);
    EXPECT_EQ(Random_Next(), first) << "a range without width draws nothing";
}

TEST_F(ParticleEmitters, StreamsEmitEveryUpdateAfterTheParticlesAge) {
    ParticleEmitter_SetRegion(system, emitter, 0, 0, 0, 0, kRegionRectangle, kDistributionLinear);
    ParticleEmitter_Stream(system, emitter, type, 3);
    const int32_t second = ParticleEmitter_Create(system);
    ParticleEmitter_Stream(system, second, type, -1);  // chance 1 in 1: one every update
    // Each update adds three particles from the first stream and one from the second, so the count
    // is 4 times the step.
    for (int32_t step = 1; step <= 4; ++step) {
        ParticleSystem_Update(system);
        EXPECT_EQ(ParticleSystem_CountParticles(system), 4 * step);
    }
    EXPECT_EQ(At(system, 0).age, 3) << "made in the first update, aged by the three after it";
    EXPECT_EQ(At(system, 15).age, 0);
    // A stream number of 0 stops the first stream and destroying the emitter stops the second. The
    // last update therefore only ages the 16 particles already there.
    ParticleEmitter_Stream(system, emitter, type, 0);
    ParticleEmitter_Destroy(system, second);
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_CountParticles(system), 16);
}
